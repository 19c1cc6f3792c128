#pragma once

#include "rtmasklayer.h"

// Binds the program-wide mask to mainWindow as the program does: hidden until a named dialog
// shows, large enough to cover any screen, following the program's dialogs by object name.
inline RtMaskLayer* bindMaskTo(QWidget* mainWindow)
{
    RtMaskLayer* mask = RtMaskLayer::Instance();
    mask->SetMainWidget(mainWindow);
    mask->setGeometry(0, 0, 4096, 2160);
    mask->hide();
    mask->SetDialogNames({"RTDeviceStatusClassWindow", "dataListChoiseBox", "myMessageDialog",
                          "myProgressBox", "myRecordingFileProcessDialog"});
    return mask;
}
