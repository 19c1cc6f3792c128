#pragma once

#include <QString>

// The settings file translations/serverAddress.ini, opened by that path relative to the working
// directory on every read and write. A missing file or key reads as 0 or empty text.
class AppSettings
{
public:
    static QString filePath();

    // "/Language/language": 0 Chinese, any other value English.
    static int language();
    static void setLanguage(int language);

    // "/ip/first" and "/port/open": a server address and port, only read.
    static QString serverAddress();
    static int serverPort();

    // "/magnification/magnification": the factor applied to received recordings.
    static int magnification();
    static void setMagnification(int magnification);

    static constexpr const char* LanguageKey = "/Language/language";
    static constexpr const char* ServerAddressKey = "/ip/first";
    static constexpr const char* ServerPortKey = "/port/open";
    static constexpr const char* MagnificationKey = "/magnification/magnification";
};
