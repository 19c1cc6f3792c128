#pragma once

#include "plugininterface.h"

// The chooser plug-in's own interface: the plug-in interface with its page.
class IChose : public IPlugin
{
public:
    IView* GetView() override = 0;
};
