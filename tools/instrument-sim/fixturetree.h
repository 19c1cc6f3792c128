#pragma once

#include <QJsonObject>
#include <QString>

// Model groups the simulator can play.
enum class SimGroup { KVR7730, KVR8870, KVR7740, KVR3380 };

SimGroup groupOfModel(const QString& model);

// Writes a plausible instrument tree under dir for the model: records measurement files
// spread over folders (perFolder each), one instant-data file per folder and a short WAV
// recording in every fifth folder. KVR8870 keeps its folders under ms/, the file groups under
// data/; the KVR7730 gets kvr7730.json with its record slots. Returns false on a write error.
struct TreePlan
{
    QString model;
    QString serial;
    int records = 10;
    int perFolder = 1;
    QString language = QStringLiteral("mixed"); // "zh", "en" or "mixed"
    quint32 seed = 1;
    int soundBytes = 0; // size of each recording (at least its header); 0: half a second
};

bool generateTree(const QString& dir, const TreePlan& plan, QString* error = nullptr);

// The KVR7730 data of a tree (records, template, time list); built-in defaults when absent.
QJsonObject load7730(const QString& dir, const QString& serial);
