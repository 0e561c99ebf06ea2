#pragma once
// The grid that draws a translation table: 17 x 17 cells, of which row 0 and column 0
// are label cells. It offers the operations and events the table view relies on:
// one current cell that receives text writes, sizes in twips, one font for all cells,
// click, double click and mouse move.
//
// The cells are a model's: the grid starts with a GridCellModel of its own, which keeps the
// texts written into it, and shows whatever model it is given instead (the table view's
// model shows the document's table).

#include <QTableView>

class GridCellModel;

class CGridCtrl : public QTableView {
    Q_OBJECT
    // The form template sets the counts.
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)

public:
    explicit CGridCtrl(QWidget* parent = nullptr);

    /// Shows `model`, which must be a GridCellModel or derive from one for the label look;
    /// the grid's own model goes. The current cell is (1, 1) again.
    void setModel(QAbstractItemModel* model) override;

    int rowCount() const;
    int columnCount() const;
    /// Sets the counts of a GridCellModel; ignored for other models.
    void setRowCount(int rows);
    void setColumnCount(int columns);

    /// The model index of cell (row, column).
    QModelIndex Cell(int row, int column) const;

    /// Writes the text of the current cell, where the model keeps texts; a model that shows
    /// a document takes none.
    void SetCellText(const QString& text);
    /// The text the current cell shows.
    QString GetCellText() const;

    // The font applies to every cell, labels included.
    void SetFontName(const QString& name);
    void SetFontSize(float points);
    void SetFontBold(bool on);
    void SetFontItalic(bool on);
    void SetFontStrikethrough(bool on);
    void SetFontUnderline(bool on);

    /// Counts include the label row and column.
    short GetRowCount() const;
    short GetColumnCount() const;

    // Setting a row or column makes that cell current at once; numbers outside the grid
    // are ignored.
    short GetCurrentRow() const;
    void SetCurrentRow(short row);
    short GetCurrentColumn() const;
    void SetCurrentColumn(short column);

    /// Sizes in twips, turned into pixels at the display's resolution; the one-pixel grid
    /// line comes on top, so 240 twips at 96 dpi give a 16-pixel row in a 17-pixel pitch.
    void SetRowHeight(short row, long twips);
    void SetColumnWidth(short column, long twips);

    /// Turns twips into pixels at this resolution instead of the display's; 0 for the display's.
    void SetDotsPerInch(int horizontal, int vertical);

    /// Pixels of `twips` at `dotsPerInch`, rounded to the nearest pixel.
    static int TwipsToPixels(long twips, int dotsPerInch);

Q_SIGNALS:
    // Sent after the clicked cell has become current; label cells count as cells.
    void Click();
    void DblClick();
    /// Button mask (1 left, 2 right, 4 middle), shift mask (1 shift, 2 control, 4 alt),
    /// and the position in pixels from the control's top-left corner.
    void MouseMove(short button, short shift, int x, int y);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    GridCellModel* cells() const;
    void setCurrentCell(int row, int column);
    void ensureCurrentCell();
    void restyleCells();
    bool makeCurrentAt(const QPoint& viewportPos);
    bool mouseTakenElsewhere() const;

    int dpiX() const { return m_dpiX > 0 ? m_dpiX : logicalDpiX(); }
    int dpiY() const { return m_dpiY > 0 ? m_dpiY : logicalDpiY(); }

    bool m_pressed = false;
    int m_dpiX = 0;
    int m_dpiY = 0;
};
