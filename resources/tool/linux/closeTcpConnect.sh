#!/bin/sh
# Closes the USB link opened by openTcpConnect.sh.
# Usage: closeTcpConnect.sh [port]   (default 12580)
# Success markers: "Broadcast completed: result=0" and "usbStop".
port="${1:-12580}"
case "$port" in
    ''|*[!0-9]*) echo "closeTcpConnect: invalid port '$port'"; exit 2 ;;
esac
if ! command -v adb >/dev/null 2>&1; then
    echo "closeTcpConnect: no USB bridge installed (adb not found)"
    exit 1
fi
adb shell am broadcast -a com.velmora.usbStop 2>&1 && echo "usbStop"
adb forward --remove "tcp:$port" 2>&1
exit 0
