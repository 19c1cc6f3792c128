#pragma once

#include <QString>

// The folder the program works in (settings, database, work folder, logs), whatever folder it
// was started from: $VELMORA_HOME when set, else $XDG_DATA_HOME/Velmora, else
// ~/.local/share/Velmora.
namespace DataFolder {

QString path();
// Creates the folder when missing and makes it the current folder; false (with the reason in
// *error) when it can be neither created nor entered.
bool enter(QString* error);

} // namespace DataFolder
