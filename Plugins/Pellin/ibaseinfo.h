#pragma once

#include "plugininterface.h"

// The base-information plug-in's own interface: the plug-in interface with its page.
class IBaseInfo : public IPlugin
{
public:
    IView* GetView() override = 0;
};
