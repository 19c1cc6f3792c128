#pragma once

#include "baseview.h"

// The plain view the plug-in pages, charts, player and web-view dialog derive from.
class ChildView : public BaseView
{
    Q_OBJECT

public:
    explicit ChildView(QWidget* parent = nullptr);
};
