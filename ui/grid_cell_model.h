#pragma once
// The cells of the grid as a model: the counts, the look every cell shares (centred text;
// the label row and column in the button face colours, the data cells black on white) and
// texts written into single cells. The grid keeps one of these until it is given another
// model; the table view's model derives from it to show the document's table instead.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QString>

class GridCellModel : public QAbstractTableModel {
    Q_OBJECT
public:
    GridCellModel(int rows, int columns, QObject* parent = nullptr);

    /// Row 0 and column 0 are the label cells.
    static bool IsLabelCell(int row, int column) { return row == 0 || column == 0; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Keeps the display text of a cell; other roles are the shared look's.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    /// Nothing can be typed into a cell or select it: the grid's owner edits in its own way.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Cells come and go with the counts; the texts of the cells that stay are kept.
    void SetRowCount(int rows);
    void SetColumnCount(int columns);

    /// The label cells' colours, from the grid's palette.
    void SetLabelColours(const QColor& face, const QColor& text);

protected:
    /// The look every cell shares for `role`; an invalid variant for the other roles.
    QVariant sharedLook(const QModelIndex& index, int role) const;

private:
    static quint32 key(int row, int column) { return (quint32(row) << 16) | quint32(column); }
    void dropTextsOutside();

    int m_rows;
    int m_columns;
    QHash<quint32, QString> m_texts;
    QColor m_face;
    QColor m_faceText;
};
