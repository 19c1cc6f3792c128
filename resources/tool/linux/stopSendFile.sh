#!/bin/sh
# Asks a KVR8870 on the USB link to stop sending the file it is transferring.
# Success markers: "Broadcast completed: result=0" and "usbStopSend".
if ! command -v adb >/dev/null 2>&1; then
    echo "stopSendFile: no USB bridge installed (adb not found)"
    exit 1
fi
adb shell am broadcast -a com.velmora.usbStopSend 2>&1 && echo "usbStopSend"
