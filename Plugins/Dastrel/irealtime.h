#pragma once

#include "plugininterface.h"

// The real-time plug-in's own interface: the plug-in interface with its page.
class IRealTime : public IPlugin
{
public:
    IView* GetView() override = 0;
};
