/*
 * Holds the grid's cells as two counts, a sparse hash of the texts written into single cells and a
 * pair of label colours. A request for text is answered from the hash; other roles get a look
 * worked out from the cell's position alone. Changes to counts, texts and colours go out through
 * the model's own signals, so an attached view follows them.
 */
#include "ui/grid_cell_model.h"

#include <QBrush>

#include <algorithm>

GridCellModel::GridCellModel(int rows, int columns, QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::max(rows, 0)), m_columns(std::max(columns, 0)) {}

// A cell has no children, so a valid parent yields 0, as table models must answer.
int GridCellModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int GridCellModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant GridCellModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const auto text = m_texts.constFind(key(index.row(), index.column()));
        return text != m_texts.constEnd() ? QVariant(*text) : QVariant();
    }
    return sharedLook(index, role);
}

bool GridCellModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    // A value with no string form is kept as an empty string, so the cell then has an entry of its
    // own.
    m_texts.insert(key(index.row(), index.column()), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags GridCellModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant GridCellModel::sharedLook(const QModelIndex& index, int role) const {
    const bool label = IsLabelCell(index.row(), index.column());
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
        return QBrush(label ? m_face : QColor(Qt::white));
    case Qt::ForegroundRole:
        return QBrush(label ? m_faceText : QColor(Qt::black));
    default:
        return {};
    }
}

void GridCellModel::SetRowCount(int rows) {
    rows = std::max(rows, 0);
    if (rows > m_rows) {
        // The range is inclusive: growing from 17 to 20 rows announces 17 to 19, shrinking from 17
        // to 5 announces 5 to 16.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        // Must follow the new count, which it compares against. Without it, a grid that shrank and
        // grew again would show the old texts.
        dropTextsOutside();
        endRemoveRows();
    }
}

void GridCellModel::SetColumnCount(int columns) {
    columns = std::max(columns, 0);
    if (columns > m_columns) {
        beginInsertColumns({}, m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns({}, columns, m_columns - 1);
        m_columns = columns;
        dropTextsOutside();
        endRemoveColumns();
    }
}

void GridCellModel::SetLabelColours(const QColor& face, const QColor& text) {
    if (face == m_face && text == m_faceText)
        return;
    m_face = face;
    m_faceText = text;
    if (m_rows > 0 && m_columns > 0) {
        const QList<int> roles{Qt::BackgroundRole, Qt::ForegroundRole};
        // Row 0, then column 0; data cells keep their colours and need no repaint.
        Q_EMIT dataChanged(index(0, 0), index(0, m_columns - 1), roles);
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, 0), roles);
    }
}

void GridCellModel::dropTextsOutside() {
    for (auto it = m_texts.begin(); it != m_texts.end();) {
        // Undoes key(): row 3, column 5 is stored as 0x00030005, the row in the upper 16 bits.
        if (int(it.key() >> 16) >= m_rows || int(it.key() & 0xFFFF) >= m_columns)
            it = m_texts.erase(it);
        else
            ++it;
    }
}
