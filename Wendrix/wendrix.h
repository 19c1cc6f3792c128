#pragma once

#include "wendrix_global.h"

// The library's own class; the work is done by formWavFileProcess.
class WENDRIX_EXPORT Wendrix
{
public:
    Wendrix();
};
