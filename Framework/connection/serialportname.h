#pragma once

#include <QString>

// The host names serial ports the way the instrument tables store them: "COM" + number.
// This is the one place that decides which Linux device such a name means; the serial channel
// then opens $VELMORA_SERIAL_DIR/<name>, or /dev/<name> when the variable is not set:
//   1. "COM<n>" itself when $VELMORA_SERIAL_DIR/COM<n> exists (a device node or a symlink to one,
//      such as a pseudo-terminal or /dev/serial/by-id/...): a user points any COM number at any
//      adapter with one symlink;
//   2. otherwise the first of ttyUSB<n-1>, ttyACM<n-1>, ttyS<n-1> that exists under /dev;
//   3. otherwise ttyUSB<n-1>, which then fails to open with a clear line in the log.
// A name that is not "COM<n>" is returned unchanged (the channel refuses anything but plain names).
namespace SerialPortName {

QString resolve(const QString& comName);

} // namespace SerialPortName
