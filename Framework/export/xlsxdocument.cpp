#include "xlsxdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

const QString kForbiddenSheetCharacters = QStringLiteral("[]:*?/\\");

// A text cut to at most max characters (code points), never inside a surrogate pair.
QString cutToCharacters(const QString& text, int max)
{
    if (text.size() <= max)
        return text;
    int characters = 0;
    int units = 0;
    while (units < text.size() && characters < max) {
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
        ++characters;
    }
    return text.left(units);
}

int characterCount(const QString& text)
{
    return text.toUcs4().size();
}

} // namespace

XlsxDocument::XlsxDocument()
{
    Sheet first;
    first.name = QStringLiteral("Sheet1");
    m_sheets.append(first);
}

QStringList XlsxDocument::sheetNames() const
{
    QStringList names;
    for (const Sheet& sheet : m_sheets)
        names << sheet.name;
    return names;
}

QString XlsxDocument::currentSheetName() const
{
    return current().name;
}

int XlsxDocument::indexOf(const QString& name) const
{
    for (int i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].name == name)
            return i;
    }
    return -1;
}

QString XlsxDocument::sheetNameProblem(const QString& name, const QString& ignoredName) const
{
    if (name.isEmpty())
        return QStringLiteral("empty sheet name");
    if (characterCount(name) > MaxSheetNameLength)
        return QStringLiteral("sheet name longer than 31 characters");
    for (const QChar c : name) {
        if (kForbiddenSheetCharacters.contains(c))
            return QStringLiteral("sheet name holds one of []:*?/\\");
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("sheet name starts or ends with an apostrophe");
    for (const Sheet& sheet : m_sheets) {
        if (sheet.name != ignoredName && sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("sheet name already used");
    }
    return QString();
}

QString XlsxDocument::usableSheetName(const QString& name) const
{
    QString base;
    for (const QChar c : name)
        base += kForbiddenSheetCharacters.contains(c) ? QChar(QLatin1Char('_')) : c;
    while (base.startsWith(QLatin1Char('\'')))
        base.remove(0, 1);
    while (base.endsWith(QLatin1Char('\'')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Sheet");
    base = cutToCharacters(base, MaxSheetNameLength);
    QString candidate = base;
    for (int n = 2; !sheetNameProblem(candidate).isEmpty(); ++n) {
        const QString tail = QStringLiteral("(%1)").arg(n);
        candidate = cutToCharacters(base, MaxSheetNameLength - tail.size()) + tail;
    }
    return candidate;
}

bool XlsxDocument::renameSheet(const QString& oldName, const QString& newName)
{
    const int index = indexOf(oldName);
    if (index < 0 || !sheetNameProblem(newName, oldName).isEmpty())
        return false;
    m_sheets[index].name = newName;
    return true;
}

bool XlsxDocument::addSheet(const QString& name)
{
    if (!sheetNameProblem(name).isEmpty())
        return false;
    Sheet sheet;
    sheet.name = name;
    m_sheets.append(sheet);
    return true;
}

bool XlsxDocument::selectSheet(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    m_current = index;
    return true;
}

bool XlsxDocument::setRowHeight(int row, double height)
{
    if (row < 1 || row > MaxRows)
        return false;
    current().rowHeights.insert(row, height);
    return true;
}

bool XlsxDocument::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (firstColumn < 1 || lastColumn < firstColumn || lastColumn > MaxColumns)
        return false;
    current().widths.append({ firstColumn, lastColumn, width });
    return true;
}

std::string& XlsxDocument::cellAt(int row, int column)
{
    Sheet& sheet = current();
    if (sheet.rows.size() < size_t(row))
        sheet.rows.resize(size_t(row));
    std::vector<std::string>& cells = sheet.rows[size_t(row - 1)];
    if (cells.size() < size_t(column))
        cells.resize(size_t(column));
    CellRange& used = sheet.used;
    if (!used.isValid()) {
        used = { row, row, column, column };
    } else {
        used.firstRow = qMin(used.firstRow, row);
        used.lastRow = qMax(used.lastRow, row);
        used.firstColumn = qMin(used.firstColumn, column);
        used.lastColumn = qMax(used.lastColumn, column);
    }
    return cells[size_t(column - 1)];
}

bool XlsxDocument::write(int row, int column, const QString& text)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        return false;
    cellAt(row, column) = (text.size() > MaxCellTextLength ? cutToCharacters(text, MaxCellTextLength) : text).toStdString();
    return true;
}

bool XlsxDocument::writeUtf8(int row, int column, std::string text)
{
    if (row < 1 || row > MaxRows || column < 1 || column > MaxColumns)
        return false;
    // Fewer bytes than the limit means fewer characters too; only longer texts need counting.
    if (text.size() > size_t(MaxCellTextLength))
        return write(row, column, QString::fromStdString(text));
    cellAt(row, column) = std::move(text);
    return true;
}

QString XlsxDocument::read(int row, int column) const
{
    const Sheet& sheet = current();
    if (row < 1 || column < 1 || size_t(row) > sheet.rows.size())
        return QString();
    const std::vector<std::string>& cells = sheet.rows[size_t(row - 1)];
    return size_t(column) > cells.size() ? QString() : QString::fromStdString(cells[size_t(column - 1)]);
}

XlsxDocument::CellRange XlsxDocument::dimension() const
{
    return current().used;
}

bool XlsxDocument::saveAs(const QString& path) const
{
    m_lastError.clear();
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("no file name");
        return false;
    }
    const QFileInfo target(path);
    if (target.isDir()) {
        m_lastError = QStringLiteral("the path is a folder");
        return false;
    }
    // A name of our own beside the destination: same file system, so the final rename is atomic.
    QTemporaryFile part(QDir(target.absolutePath()).filePath(target.fileName() + QStringLiteral(".part-XXXXXX")));
    if (!part.open()) {
        m_lastError = part.errorString();
        return false;
    }
    part.close();
    const QString partName = part.fileName();
    if (!writeFile(partName))
        return false;
    if (std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        m_lastError = QStringLiteral("cannot put the workbook in place");
        return false;
    }
    part.setAutoRemove(false);  // it is the workbook now
    return true;
}

bool XlsxDocument::writeFile(const QString& fileName) const
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray encodedName = QFile::encodeName(fileName);
    lxw_workbook* workbook = workbook_new_opt(encodedName.constData(), &options);
    if (!workbook) {
        m_lastError = QStringLiteral("cannot create the workbook");
        return false;
    }
    lxw_format* centred = workbook_add_format(workbook);
    format_set_align(centred, LXW_ALIGN_CENTER);

    bool ok = true;
    for (const Sheet& sheet : m_sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
        if (!worksheet) {
            m_lastError = QStringLiteral("sheet name refused: ") + sheet.name;
            ok = false;
            break;
        }
        for (const ColumnWidth& range : sheet.widths)
            worksheet_set_column(worksheet, lxw_col_t(range.first - 1), lxw_col_t(range.last - 1), range.width, nullptr);
        // Constant memory mode takes the rows in order, each row's height before its cells.
        auto height = sheet.rowHeights.constBegin();
        const size_t rowCount = sheet.rows.size();
        for (size_t r = 0; r < rowCount || height != sheet.rowHeights.constEnd(); ++r) {
            if (height != sheet.rowHeights.constEnd() && size_t(height.key() - 1) == r) {
                worksheet_set_row(worksheet, lxw_row_t(r), height.value(), nullptr);
                ++height;
            }
            if (r >= rowCount)
                continue;
            const std::vector<std::string>& cells = sheet.rows[r];
            for (size_t c = 0; c < cells.size(); ++c) {
                if (!cells[c].empty())
                    worksheet_write_string(worksheet, lxw_row_t(r), lxw_col_t(c), cells[c].c_str(), centred);
            }
        }
    }
    const lxw_error closed = workbook_close(workbook);
    if (ok && closed != LXW_NO_ERROR) {
        m_lastError = QString::fromUtf8(lxw_strerror(closed));
        ok = false;
    }
    return ok;
}
