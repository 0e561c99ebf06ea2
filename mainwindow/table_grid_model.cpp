/*
 * Feeds the grid from a copy of the shown table's entries and direction, not from the document at
 * paint time. RefreshCell and RefreshAll take the copy and announce the change, so a document edit
 * shows after one of them has run. Row 0 and column 0 are labels; the other cells get their text,
 * font, tool tip and marks from the cell look, and whatever that leaves open from the shared look.
 */
#include "mainwindow/table_grid_model.h"

#include "document/grid_cells.h"
#include "document/pccartela_doc.h"

#include <cmath>

namespace {
// The shown table is 16 entries wide.
constexpr int kRowLength = 16;
} // namespace

TableGridModel::TableGridModel(const PCCartelaDoc& document, int rows, int columns, QObject* parent)
    : GridCellModel(rows, columns, parent), m_document(document) {
    // -1 marks an entry not taken yet; such a cell shows no entry and gets the shared look.
    m_entries.fill(-1);
}

int TableGridModel::Dimension() const {
    // 256 entries give 16, and no open table gives 0, which makes CodeAt return -1 for every cell.
    return static_cast<int>(std::sqrt(static_cast<double>(m_document.ShownTableSize())));
}

int TableGridModel::CodeAt(int row, int column) const {
    const int n = Dimension();
    if (row < 1 || column < 1 || row > n || column > n)
        return -1;
    const int code = cellCode(row, column);
    return code < m_document.ShownTableSize() ? code : -1;
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int row = index.row();
    const int column = index.column();
    if (IsLabelCell(row, column)) {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return sharedLook(index, role);
        // The labels come with the first table shown.
        if (row == 0 && column >= 1 && column <= m_labels)
            return QString::asprintf("%X", column - 1);
        // Row 11 is labelled A0 and column 11 is labelled A, so the two labels add up to the
        // cell's code, here AA.
        if (column == 0 && row >= 1 && row <= m_labels)
            return QString::asprintf("%X0", row - 1);
        return {};
    }
    // The range test comes first because the grid may be larger than the table, and the code
    // indexes m_entries.
    const int code = row <= kRowLength && column <= kRowLength ? cellCode(row, column) : -1;
    const QVariant cell = code >= 0 && m_entries[code] >= 0 ? dataCell(code, role) : QVariant();
    return cell.isValid() ? cell : sharedLook(index, role);
}

QVariant TableGridModel::dataCell(int code, int role) const {
    const bool ebcdicToAnsi = m_ebcdicToAnsi;
    const auto entry = static_cast<unsigned>(m_entries[code]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_look.Text(ebcdicToAnsi, entry);
    case Qt::FontRole:
        return m_look.Font(ebcdicToAnsi, entry, m_gridFont);
    case Qt::ToolTipRole:
        return m_look.ToolTip(ebcdicToAnsi, code, entry);
    case TableCellLook::kDiffersRole:
        return m_look.Differs(ebcdicToAnsi, code, entry) ? QVariant(true) : QVariant();
    case TableCellLook::kFoundRole:
        // Worked out from the entry each time, so the marks follow every edit.
        return m_findQuery && EntryMatches(ebcdicToAnsi, m_look.Reference(), *m_findQuery, entry) ? QVariant(true)
                                                                                                  : QVariant();
    default:
        return {};
    }
}

// Refuses every write, so the grid can't change an entry behind the document's back.
bool TableGridModel::setData(const QModelIndex&, const QVariant&, int) { return false; }

void TableGridModel::SetGridFont(const QFont& font) {
    m_gridFont = font;
}

void TableGridModel::takeEntry(int code) {
    // A code outside the shown table keeps its earlier entry, so the cells don't go blank when no
    // table is open.
    if (code >= 0 && code < kTableBytes && code < m_document.ShownTableSize())
        m_entries[code] = static_cast<int>(m_document.ShownEntry(code));
}

void TableGridModel::RefreshCell(int row, int column) {
    if (row < 1 || column < 1 || row > kRowLength || column > kRowLength)
        return;
    // The direction applies to all cells but one entry is taken here, so a switch of direction
    // needs RefreshAll.
    m_ebcdicToAnsi = m_document.ShowsEbcdicToAnsi();
    takeEntry(cellCode(row, column));
    const QModelIndex cell = index(row, column);
    if (cell.isValid())
        Q_EMIT dataChanged(cell, cell);
}

void TableGridModel::RefreshAll() {
    m_ebcdicToAnsi = m_document.ShowsEbcdicToAnsi();
    // Without an open table the labels stay as they were, like the entries.
    if (const int n = Dimension(); n > 0)
        m_labels = n;
    for (int code = 0; code < kTableBytes; ++code)
        takeEntry(code);
    // An empty grid has no valid corner cells to announce.
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}
