#!/bin/sh
# Opens the USB link of a KVR8870 as a local TCP port and starts the instrument's USB service.
# Usage: openTcpConnect.sh [port]   (default 12580)
# The program treats the link as open only when the output holds both
# "Broadcast completed: result=0" and "usbStart".
# The bridge is Android's adb: the instrument's port is forwarded to 127.0.0.1:<port>.
port="${1:-12580}"
case "$port" in
    ''|*[!0-9]*) echo "openTcpConnect: invalid port '$port'"; exit 2 ;;
esac
if ! command -v adb >/dev/null 2>&1; then
    echo "openTcpConnect: no USB bridge installed (adb not found); install the 'adb' package to reach a KVR8870 over USB"
    exit 1
fi
adb start-server 2>&1 || { echo "openTcpConnect: adb server did not start"; exit 1; }
if ! adb get-state >/dev/null 2>&1; then
    echo "openTcpConnect: no instrument attached over USB"
    exit 1
fi
adb forward "tcp:$port" "tcp:$port" 2>&1 || { echo "openTcpConnect: port forward failed"; exit 1; }
adb shell am broadcast -a com.velmora.usbStart 2>&1 && echo "usbStart"
