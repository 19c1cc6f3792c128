#pragma once

#include "plugininterface.h"

// The measurement plug-in's own interface: the plug-in interface with its page.
class IMeasure : public IPlugin
{
public:
    ~IMeasure() override = default;
    IView* GetView() override = 0;
};

#define IMeasure_iid "IMeasure"
Q_DECLARE_INTERFACE(IMeasure, IMeasure_iid)
