#pragma once

#include <QString>

// Script texts of the page functions that the web views call.
namespace PageCalls {

// "setSize(<indented JSON of {height, width}>)".
QString setSize(int width, int height);

// "init(<json>)" with the JSON text parsed and written anew, so that a text from an instrument file can
// only ever be data in the page, never script. Throws std::invalid_argument when it is not JSON.
// The instant data's texts are those of the interface language: under English its English title and
// measuring point ("titleEn", "measurePointEn") stand in "title" and "measurePoint", under Chinese its
// Chinese title ("titleZh"); a text the data lacks in that language stays as decoded.
QString init(const QString& json, bool english = false);

} // namespace PageCalls
