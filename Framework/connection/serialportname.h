#pragma once

#include <QString>

// The host names serial ports the way the instrument tables store them: "COM" + number.
// This is the one place that turns such a name into a Linux device path:
//   1. $VELMORA_SERIAL_DIR/COM<n> when it exists (a device node or a symlink to one, such as a
//      pseudo-terminal or /dev/serial/by-id/...), so a user can point any COM number at any adapter;
//   2. otherwise the first existing of /dev/ttyUSB<n-1>, /dev/ttyACM<n-1>, /dev/ttyS<n-1>;
//   3. otherwise /dev/ttyUSB<n-1>, which then fails to open with a clear error in the log.
// A name that is not "COM<n>" (already a path, say) is returned unchanged.
namespace SerialPortName {

QString resolve(const QString& comName);

} // namespace SerialPortName
