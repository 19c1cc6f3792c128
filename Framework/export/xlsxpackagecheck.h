#pragma once

#include <QString>
#include <QVector>

// Reads a finished workbook package back before it is put in place. libxlsxwriter keeps every
// part in a temporary file first and does not report failed writes to those files, so a full
// temporary folder gives a package with empty or cut parts that workbook_close calls complete.
//
// A package is whole when its zip directory reads, every part inflates to its stated size and
// checksum, every XML part is well-formed, the parts of a workbook are there and each sheet holds
// as many cells as were written to it.
class XlsxPackageCheck
{
public:
    // Unreadable: the file could not be opened or read at all; Incomplete: it reads, but is not a
    // whole package.
    enum class Verdict { Whole, Unreadable, Incomplete };
    struct Result
    {
        Verdict verdict = Verdict::Whole;
        QString problem;  // what is wrong (for the log)
        bool isWhole() const { return verdict == Verdict::Whole; }
    };

    // cellsPerSheet: the cells written to sheet 1, 2, ...
    static Result check(const QString& fileName, const QVector<qint64>& cellsPerSheet);
};
