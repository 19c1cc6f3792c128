#pragma once

#include <QString>

// The host names serial ports the way the instrument tables store them: "COM" + number.
// This is the one place that decides which Linux device such a name means; the serial channel
// then opens a plain name as $VELMORA_SERIAL_DIR/<name> (/dev/<name> when the variable is not
// set) and a "/dev/..." name as it stands:
//   1. "COM<n>" itself when $VELMORA_SERIAL_DIR/COM<n> exists (a device node or a symlink to one,
//      such as a pseudo-terminal or /dev/serial/by-id/...): a user points any COM number at any
//      adapter with one symlink;
//   2. otherwise the first of /dev/ttyUSB<n-1>, /dev/ttyACM<n-1>, /dev/ttyS<n-1> that exists;
//   3. otherwise /dev/ttyUSB<n-1>, which then fails to open with a clear line in the log.
// A name that is not "COM<n>" is returned unchanged (the channel refuses anything but plain names).
namespace SerialPortName {

QString resolve(const QString& comName);

// For the user: the name and the device file it leads to, "COM1 → /dev/ttyUSB0".
QString describe(const QString& comName);

} // namespace SerialPortName
