#pragma once

#include <QString>

// Script texts of the page functions that the web views call.
namespace PageCalls {

// "setSize(<indented JSON of {height, width}>)".
QString setSize(int width, int height);

// "init(<json>)" with the JSON text parsed and written anew, so that a text from an instrument file can
// only ever be data in the page, never script. Throws std::invalid_argument when it is not JSON.
QString init(const QString& json);

} // namespace PageCalls
