#pragma once

// Makes ":/images/connect.png" available unless another library of the process already provides it.
void ensureDeviceBarResources();
