#pragma once

#include <QMetaType>

// Why a file of the instrument did not reach the work folder. The host names the reason at the
// download's end; a transfer the instrument or the host broke off has none of these.
enum class TransferFault {
    None,
    Damaged,              // what arrived is not the file sent: wrong checksum or size, a gap
    WorkFolderFull,       // the work folder's disk has no room for the file
    WorkFolderUnwritable, // the work folder can't be written for another reason
};

Q_DECLARE_METATYPE(TransferFault)
