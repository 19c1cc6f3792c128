#pragma once

#include <QString>

// The program's one installed translation. Installing another replaces it, so switching the
// language back and forth never leaves an older translation answering first.
class ApplicationTranslator
{
public:
    // The translation file beside the program: language/en.qm for English, language/cn.qm otherwise.
    static QString filePath(bool english);

    // Loads the file and, on success, installs it in place of the current one. On failure the
    // current translation stays and false is returned.
    static bool install(const QString& qmFile);

    // Removes the installed translation (the program ends, or a test starts afresh).
    static void remove();
};
