/*
 * Turns a table view into a fixed, non-scrolling grid whose label row and column are ordinary
 * cells. Callers size it in twips, which become pixels here, and read or move one current cell.
 * Mouse input first passes a check for a grab held by another widget, then makes a cell current
 * and leaves as click, double-click or move signals. Texts, counts and label colours live in the
 * model; count and colour changes reach it only if it is a GridCellModel.
 */
#include "ui/grid_ctrl.h"

#include "ui/grid_cell_model.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kDefaultCount = 17;
// Sizes before the view lays the grid out: 16 x 30 pixels at 96 dpi.
constexpr long kDefaultRowTwips = 240;
constexpr long kDefaultColumnTwips = 450;

} // namespace

CGridCtrl::CGridCtrl(QWidget* parent) : QTableView(parent) {
    // The label row and column are ordinary cells, so the view's sizes and positions
    // count them like any other; Qt's own headers stay out of the way.
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        header->hide();
        // Lets a row or column shrink to a single pixel; a style's own minimum would otherwise
        // widen narrow ones.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
    }
    // The extra pixel holds the grid line, which the view draws inside the section: 450 twips at
    // 96 dpi give 30 pixels of cell and a section of 31.
    horizontalHeader()->setDefaultSectionSize(TwipsToPixels(kDefaultColumnTwips, logicalDpiX()) + 1);
    verticalHeader()->setDefaultSectionSize(TwipsToPixels(kDefaultRowTwips, logicalDpiY()) + 1);

    // The view places its editor over a cell by arithmetic: nothing may scroll, and the
    // border is exactly one pixel on every side.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoScroll(false);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);

    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);

    // Typing goes to the view's own editor; selection is the current cell alone.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This restrains only the user's input; setCurrentCell works on the selection model directly
    // and still selects.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setDragEnabled(false);

    // Without tracking, moves would arrive only while a button is held, and MouseMove could not
    // report button 0.
    viewport()->setMouseTracking(true);

    // The grid as parent marks the model as its own, which lets setModel delete it when another
    // takes its place.
    setModel(new GridCellModel(kDefaultCount, kDefaultCount, this));
}

// The old model and selection model are noted first and deleted only after the base class has
// switched, so the view does not work on freed objects. A model with another parent is left to its
// owner.
void CGridCtrl::setModel(QAbstractItemModel* model) {
    QAbstractItemModel* own = QTableView::model();
    QItemSelectionModel* oldSelection = selectionModel();
    QTableView::setModel(model);
    // The view makes a selection model for every model and leaves the old one behind.
    if (oldSelection && oldSelection != selectionModel())
        delete oldSelection;
    if (own && own != model && own->parent() == this)
        delete own;
    if (!model)
        return;
    // A model may arrive without rows or columns, where no cell can be current. The first
    // insertion that gives it both makes one current.
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { ensureCurrentCell(); });
    connect(model, &QAbstractItemModel::columnsInserted, this, [this] { ensureCurrentCell(); });
    // A new GridCellModel has no label colours until the grid hands it those of its palette.
    restyleCells();
    ensureCurrentCell();
}

int CGridCtrl::rowCount() const { return model() ? model()->rowCount() : 0; }

int CGridCtrl::columnCount() const { return model() ? model()->columnCount() : 0; }

// Has no effect when the model is not a GridCellModel; such a model decides its own counts.
void CGridCtrl::setRowCount(int rows) {
    if (GridCellModel* own = cells())
        own->SetRowCount(rows);
}

void CGridCtrl::setColumnCount(int columns) {
    if (GridCellModel* own = cells())
        own->SetColumnCount(columns);
}

QModelIndex CGridCtrl::Cell(int row, int column) const {
    return model() ? model()->index(row, column) : QModelIndex();
}

void CGridCtrl::SetCellText(const QString& text) {
    if (model())
        model()->setData(currentIndex(), text, Qt::DisplayRole);
}

QString CGridCtrl::GetCellText() const { return currentIndex().data(Qt::DisplayRole).toString(); }

void CGridCtrl::SetFontName(const QString& name) {
    // The font setters change one property on a copy of the current font, so the others stay as
    // they were.
    QFont f = font();
    f.setFamilies({name});
    setFont(f);
}

void CGridCtrl::SetFontSize(float points) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(points > 0.0f))
        return;
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
}

void CGridCtrl::SetFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFont(f);
}

void CGridCtrl::SetFontItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

void CGridCtrl::SetFontStrikethrough(bool on) {
    QFont f = font();
    f.setStrikeOut(on);
    setFont(f);
}

void CGridCtrl::SetFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

short CGridCtrl::GetRowCount() const { return static_cast<short>(rowCount()); }

short CGridCtrl::GetColumnCount() const { return static_cast<short>(columnCount()); }

// Gives -1 when there is no current cell.
short CGridCtrl::GetCurrentRow() const { return static_cast<short>(currentIndex().row()); }

void CGridCtrl::SetCurrentRow(short row) {
    if (row < 0 || row >= rowCount())
        return;
    // Keeps the current column, or takes column 0 when no cell is current yet.
    setCurrentCell(row, std::max(currentIndex().column(), 0));
}

short CGridCtrl::GetCurrentColumn() const { return static_cast<short>(currentIndex().column()); }

void CGridCtrl::SetCurrentColumn(short column) {
    if (column < 0 || column >= columnCount())
        return;
    setCurrentCell(std::max(currentIndex().row(), 0), column);
}

void CGridCtrl::SetRowHeight(short row, long twips) {
    if (row < 0 || row >= rowCount())
        return;
    setRowHeight(row, TwipsToPixels(twips, dpiY()) + 1);
}

void CGridCtrl::SetColumnWidth(short column, long twips) {
    if (column < 0 || column >= columnCount())
        return;
    setColumnWidth(column, TwipsToPixels(twips, dpiX()) + 1);
}

// Only stores the values. Rows and columns already sized keep their pixels until their sizes are
// set again.
void CGridCtrl::SetDotsPerInch(int horizontal, int vertical) {
    m_dpiX = horizontal;
    m_dpiY = vertical;
}

int CGridCtrl::TwipsToPixels(long twips, int dotsPerInch) {
    if (twips <= 0 || dotsPerInch <= 0)
        return 0;
    // 1440 twips make an inch, and adding 720, half of that, rounds to the nearest pixel: 250
    // twips at 96 dpi are 24000 / 1440, or 16.67, and give 17. The product is formed in 64 bits
    // because long may have only 32.
    const long long scaled = static_cast<long long>(twips) * dotsPerInch;
    return static_cast<int>((scaled + 720) / 1440);
}

bool CGridCtrl::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Whoever holds the mouse gets its input; the grid sees none of it.
        if (mouseTakenElsewhere()) {
            // Forgets a press the grid saw before the grab, so that a release arriving after the
            // grab ends raises no Click.
            m_pressed = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

// The grid keeps every mouse button event to itself; only the left button clicks.
void CGridCtrl::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Stays false when the press misses the cells, and the release then raises no Click. The cell
    // is made current here, before Click is sent.
    if (event->button() == Qt::LeftButton)
        m_pressed = makeCurrentAt(event->position().toPoint());
}

void CGridCtrl::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // Cleared before the signal, so a slot that runs its own event loop finds no press still
    // pending. The release position is not checked: releasing over another cell still clicks.
    m_pressed = false;
    Q_EMIT Click();
}

void CGridCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    // The release that ends a double click is not another click.
    m_pressed = false;
    // A full double click thus gives Click from the first release, then DblClick here, and nothing
    // from the second release.
    if (makeCurrentAt(event->position().toPoint()))
        Q_EMIT DblClick();
}

void CGridCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Both masks add up bits: left and middle held with Ctrl down give button 5 and shift 2.
    short button = 0;
    if (event->buttons() & Qt::LeftButton)
        button |= 1;
    if (event->buttons() & Qt::RightButton)
        button |= 2;
    if (event->buttons() & Qt::MiddleButton)
        button |= 4;
    short shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    // The event counts from the viewport, the signal from the grid's outer corner. With the
    // one-pixel frame, viewport point (0, 0) is sent as (1, 1).
    const QPoint pos = viewport()->mapTo(this, event->position().toPoint());
    event->accept();
    Q_EMIT MouseMove(button, shift, pos.x(), pos.y());
}

void CGridCtrl::keyPressEvent(QKeyEvent* event) {
    // Moving between cells is the view's command; the key goes on to the parent.
    QWidget::keyPressEvent(event);
}

// Ignoring the event passes it on to the parent and keeps the grid from scrolling.
void CGridCtrl::wheelEvent(QWheelEvent* event) { event->ignore(); }

void CGridCtrl::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    // The label colours are copies in the model, so they must be handed over again when the
    // palette or style changes.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyleCells();
}

GridCellModel* CGridCtrl::cells() const { return qobject_cast<GridCellModel*>(model()); }

void CGridCtrl::setCurrentCell(int row, int column) {
    // Current and selected, as a cell made current by the program always was.
    if (selectionModel())
        selectionModel()->setCurrentIndex(Cell(row, column), QItemSelectionModel::ClearAndSelect);
}

void CGridCtrl::ensureCurrentCell() {
    // Prefers cell (1, 1), the first one past the labels. With a single row or column it falls
    // back to 0 there: 1 row and 5 columns give (0, 1). A current cell that already exists is left
    // alone.
    if ((currentIndex().row() < 0 || currentIndex().column() < 0) && rowCount() > 0 && columnCount() > 0)
        setCurrentCell(std::min(1, rowCount() - 1), std::min(1, columnCount() - 1));
}

void CGridCtrl::restyleCells() {
    if (GridCellModel* own = cells())
        own->SetLabelColours(palette().color(QPalette::Button), palette().color(QPalette::ButtonText));
}

// False when the point lies on no cell, and the current cell then stays. Label cells count as
// hits.
bool CGridCtrl::makeCurrentAt(const QPoint& viewportPos) {
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return false;
    setCurrentCell(index.row(), index.column());
    return true;
}

bool CGridCtrl::mouseTakenElsewhere() const {
    const QWidget* grabber = QWidget::mouseGrabber();
    // A grab by the grid itself or by its viewport does not count as elsewhere.
    return grabber != nullptr && grabber != this && grabber != viewport();
}
