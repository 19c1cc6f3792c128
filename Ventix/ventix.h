#pragma once

#include <QString>

// The class that names the widget library. The main window fills the server address and port
// from the settings file when both are set.
class Ventix
{
public:
    Ventix();

    static QString ipServerx;
    static int portServerx;
};
