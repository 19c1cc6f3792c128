#pragma once

#include <QByteArray>
#include <QJsonDocument>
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
// A reply that carries raw bytes after its JSON head: "<N>" + JSON + NUL + stuffed bytes + "</N>".
QByteArray dataReply(const QString& name, int seq, const QJsonObject& fields, const QByteArray& data);
// Parses one payload; false (with the reason) when it is no JSON object. The bytes a data reply
// carries go to data (empty for a plain frame); without data a frame that carries some is refused.
bool parse(const QByteArray& payload, QJsonObject& object, QString* error = nullptr,
           QByteArray* data = nullptr);
// Parses JSON text from the instrument. A document that repeats a member name inside one object
// is refused before Qt's parser sees it (Qt 5 leaks the first value of such a member).
bool parseJson(const QByteArray& text, QJsonDocument& document, QString* error = nullptr);
// True when some object of the JSON text names a member twice.
bool repeatsMemberName(const QByteArray& text);

// Raw bytes inside a frame: every '<' and every escape byte becomes the escape byte followed by
// the byte XOR 0x20, so no frame marker can occur; unstuff is false on a dangling escape.
QByteArray stuff(const QByteArray& bytes);
bool unstuff(const QByteArray& stuffed, QByteArray& bytes);
// The payload of a whole frame ("<N>...</N>"); empty when the bytes are no single frame.
QByteArray payloadOf(const QByteArray& frameBytes);

} // namespace Wire
