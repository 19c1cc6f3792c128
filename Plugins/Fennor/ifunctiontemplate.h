#pragma once

#include "plugininterface.h"

// The function-template plug-in's own interface: the plug-in interface with its page.
class IFunctionTemplate : public IPlugin
{
public:
    IView* GetView() override = 0;
};
