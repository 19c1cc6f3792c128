#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The frame and envelope of docs/instrument-protocol.md, shared by the library and the
// simulated instrument.
namespace Wire {

inline constexpr char kHead[] = "<N>";
inline constexpr char kEnd[] = "</N>";

// "<N>" + compact JSON + "</N>"; every '<' of the JSON text is written as \u003c, so neither
// marker can occur inside a payload.
QByteArray frame(const QJsonObject& object);
// A command: {"cmd":name,"Class":code,"seq":n,"sn":serial,...args}; seq counts per process.
QByteArray command(const QString& name, const QString& classCode, const QString& serial,
                   const QJsonObject& args = QJsonObject());
// A reply: {"rsp":name,"seq":seq,...fields}.
QByteArray reply(const QString& name, int seq, const QJsonObject& fields = QJsonObject());
// Parses one payload; false (with the reason) when it is no JSON object.
bool parse(const QByteArray& payload, QJsonObject& object, QString* error = nullptr);
// The payload of a whole frame ("<N>...</N>"); empty when the bytes are no single frame.
QByteArray payloadOf(const QByteArray& frameBytes);

} // namespace Wire
