#pragma once

#include "inplaceoverwrite.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>
#include <vector>

// A workbook held in memory and written out with libxlsxwriter when it is saved. libxlsxwriter
// needs the file name up front, cannot rename a sheet once made and cannot read a cell back, so the
// exports work on this model and saveAs writes it in one go (rows in order, constant memory).
//
// Rows and columns count from 1. Every cell is a text cell in the document's one format,
// centred horizontally: a text that starts with "=" or "http" stays a text.
class XlsxDocument
{
public:
    // Excel's own limits: a sheet name of at most 31 characters, a cell of at most 32767.
    static constexpr int MaxSheetNameLength = 31;
    static constexpr int MaxCellTextLength = 32767;
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;

    struct CellRange
    {
        int firstRow = 0;
        int lastRow = 0;
        int firstColumn = 0;
        int lastColumn = 0;
        bool isValid() const { return firstRow > 0; }
    };

    // A new document with one empty sheet, "Sheet1", which is the current one.
    XlsxDocument();

    QStringList sheetNames() const;
    QString currentSheetName() const;
    // False when no sheet has oldName, or newName is not a usable sheet name (see sheetNameProblem).
    bool renameSheet(const QString& oldName, const QString& newName);
    // Adds a sheet after the others; the current sheet stays. False for a name that is not usable.
    bool addSheet(const QString& name);
    bool selectSheet(const QString& name);

    // Why name cannot be a sheet name of this document; empty when it can.
    QString sheetNameProblem(const QString& name, const QString& ignoredName = QString()) const;
    // name made usable: forbidden characters become "_", cut to 31 characters, and a number added
    // when the document already has it. An empty name becomes "Sheet".
    QString usableSheetName(const QString& name) const;

    // Current sheet. False when the row or column lies outside the sheet.
    bool setRowHeight(int row, double height);
    bool setColumnWidth(int firstColumn, int lastColumn, double width);
    // Writes text as a text cell; a text longer than 32767 characters is cut there.
    bool write(int row, int column, const QString& text);
    // The same for a text already in UTF-8, as workers prepare it for large sheets.
    bool writeUtf8(int row, int column, std::string text);
    // The text of a cell of the current sheet; empty for a cell never written.
    QString read(int row, int column) const;
    // The rows and columns that hold written cells of the current sheet.
    CellRange dimension() const;

    // Why a save failed, in the terms a user can act on.
    // TempFolderFull: the temporary folder has no room for what the save keeps there (the workbook
    // library's temporary files came out cut, or the workbook or the old one's copy did not fit).
    // ReadBackFailed: the finished workbook did not read back whole for another reason.
    // OldWorkbookDamaged: an in-place save failed and the old workbook could not be put back; its
    // copy is at keptCopy(). After every other failure the destination is as it was.
    enum class SaveFailure { None, NoFileName, PathIsFolder, FolderMissing, NoPermission, DiskFull, NameTooLong,
                             TempFolderFull, ReadBackFailed, OldWorkbookDamaged, Other };

    // Writes the workbook to path. The file is written beside its destination and put in place
    // only when complete, so a failed save leaves an existing file as it was. A symbolic link at
    // path is followed and its target written. The file gets the mode a plain save gives it: a
    // new file 0666 less the umask, a replaced file its old mode (and group, where allowed).
    // Where the folder cannot take a new file but the existing one may be read and written, the
    // complete workbook is copied over it in place (InPlaceOverwrite), the old one's content kept
    // in the temporary folder until the new one is known to be on disk.
    // Nothing is put in place before the finished package has been read back whole
    // (XlsxPackageCheck). False on failure.
    bool saveAs(const QString& path) const;
    // The folder the workbook library keeps its temporary files in (TMPDIR, else /tmp).
    static QString temporaryFolder();
    // What the last saveAs reported when it failed.
    QString lastError() const { return m_lastError; }
    SaveFailure lastFailure() const { return m_lastFailure; }
    // After OldWorkbookDamaged: the copy of the old workbook's content.
    QString keptCopy() const { return m_keptCopy; }
    // The calls an in-place save changes the file with (tests inject failures).
    void setInPlaceCalls(const InPlaceOverwrite::FileCalls& calls) { m_inPlaceCalls = calls; }
    // The failure an errno of a file operation in folder stands for.
    static SaveFailure failureOf(int error, const QString& folder);

private:
    struct ColumnWidth
    {
        int first;
        int last;
        double width;
    };
    struct Sheet
    {
        QString name;
        // [row - 1][column - 1] in UTF-8, as the file takes it; empty = no cell. Short texts
        // live inside the string, which keeps a sheet of millions of cells compact.
        std::vector<std::vector<std::string>> rows;
        QMap<int, double> rowHeights;
        QVector<ColumnWidth> widths;
        CellRange used;
    };

    int indexOf(const QString& name) const;
    std::string& cellAt(int row, int column);
    Sheet& current() { return m_sheets[m_current]; }
    const Sheet& current() const { return m_sheets[m_current]; }
    // Writes the workbook to fileName and reads it back. False with lastFailure() set: the
    // failed write's reason, TempFolderFull when the package came out incomplete while the
    // temporary folder is short of room, ReadBackFailed otherwise.
    bool writeFile(const QString& fileName) const;
    bool saveInPlace(const QString& target) const;
    // Whether the temporary folder (its free space or the file size limit) lacks room for the
    // library's temporary file of the largest sheet.
    bool temporaryFolderIsShort() const;
    // Why nothing could be made in the temporary folder.
    static SaveFailure temporaryFolderFailure();
    bool fail(SaveFailure failure, const QString& error) const;
    bool failWithErrno(int error, const QString& folder) const;

    QVector<Sheet> m_sheets;
    int m_current = 0;
    mutable QString m_lastError;
    mutable SaveFailure m_lastFailure = SaveFailure::None;
    mutable QString m_keptCopy;
    InPlaceOverwrite::FileCalls m_inPlaceCalls = InPlaceOverwrite::FileCalls::system();
};
