#pragma once
// The shown table of the document as the grid's model: the labels 0..F along the top and
// 00..F0 down the side, and each data cell's entry as the cell look has it (hex or the
// character, the font, the difference and find marks, the tool tip). The cells show the
// entries as they were at their last refresh: whoever changes the table says which cells
// to show afresh, so that a part of the grid painted again never shows another state of
// the table than the rest.

#include "platform/table_sizes.h"
#include "ui/grid_cell_model.h"
#include "ui/table_cell_look.h"
#include "mainwindow/table_find.h"

#include <QFont>

#include <array>
#include <optional>

class PCCartelaDoc;

class TableGridModel : public GridCellModel {
    Q_OBJECT
public:
    /// A model of `rows` x `columns` cells, as the grid's form has them.
    TableGridModel(const PCCartelaDoc& document, int rows, int columns, QObject* parent = nullptr);

    /// Cells along each side of the document's shown table: the square root of its size, 0
    /// while none is open.
    int Dimension() const;
    /// The code of data cell (row, column) in the document's shown table, -1 for a label cell
    /// or one outside the table.
    int CodeAt(int row, int column) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// The texts are the document's: nothing is written into the cells.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    TableCellLook& Look() { return m_look; }
    const TableCellLook& Look() const { return m_look; }
    /// The font of the hex texts, which the characters' fonts are made from.
    void SetGridFont(const QFont& font);
    /// The cells that match are marked found; none without a query.
    void SetFindQuery(std::optional<FindQuery> query) { m_findQuery = std::move(query); }
    const std::optional<FindQuery>& Query() const { return m_findQuery; }

    /// The data cell (row, column) shows the document's entry afresh.
    void RefreshCell(int row, int column);
    /// Every cell afresh, labels included: another code page, direction, reference or look.
    /// The cells stay where they are: no reset, which would lose the grid's current cell.
    void RefreshAll();

private:
    QVariant dataCell(int code, int role) const;
    /// Takes the document's entry of `code` when the shown table has it.
    void takeEntry(int code);

    const PCCartelaDoc& m_document;
    // The entries shown, -1 for a cell never filled; the labels run to m_labels.
    std::array<int, kTableBytes> m_entries;
    int m_labels = 0;
    bool m_ebcdicToAnsi = true;
    TableCellLook m_look;
    std::optional<FindQuery> m_findQuery;
    QFont m_gridFont;
};
