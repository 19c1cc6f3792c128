/*
 * Builds the BaseView and sets the same frameless window flags again.
 */
#include "childview.h"

ChildView::ChildView(QWidget* parent)
    : BaseView(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
}
