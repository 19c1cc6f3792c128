#pragma once

#include <QString>

// The program's installed translation. Installing another replaces it, so switching the
// language back and forth never leaves an older translation answering first.
class ApplicationTranslator
{
public:
    // The translation file beside the program: language/en.qm for English, language/cn.qm otherwise.
    static QString filePath(bool english);

    // Loads the file and, on success, installs it in place of the current one. On failure the
    // current translation stays and false is returned.
    static bool install(const QString& qmFile);

    // Puts the whole interface into the language: the program's translation (as install), and
    // with it Qt's own texts (standard buttons, file dialogs) from Qt's translation folder and
    // the default locale (calendar pop-ups, month and day names). False, with nothing changed,
    // when the program's translation does not load; Qt's own catalogue is optional.
    static bool switchTo(bool english);

    // Qt's catalogue for Chinese in Qt's translation folder ("qt_zh_CN.qm").
    static QString qtCataloguePath();

    // Removes the installed translations (the program ends, or a test starts afresh).
    static void remove();
};
