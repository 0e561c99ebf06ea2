// The grid the table view draws on: current cell, sizes in twips, clicks, mouse moves.

#include "ui/grid_cell_model.h"
#include "ui/grid_ctrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// The sizes the table view gives every row and column: 16 x 30 pixels at any resolution
// whose scale is a multiple of a quarter.
void layOutAsTheView(CGridCtrl& grid) {
    // A scale of 1.0 stands for 96 dpi. At 120 dpi it is 1.25, so a row gets 240 / 1.25 = 192
    // twips and a column 450 / 1.25 = 360, which come back as 16 and 30 pixels.
    const float sx = float(grid.logicalDpiX()) / 96.0f;
    const float sy = float(grid.logicalDpiY()) / 96.0f;
    // Truncation can lose part of a twip. At 108 dpi the scale is 1.125 and 213.33 becomes 213,
    // which reaches 16 pixels only if the grid rounds to nearest.
    const long rowTwips = static_cast<long>(std::trunc(240.0f / sy));
    const long columnTwips = static_cast<long>(std::trunc(450.0f / sx));
    for (short r = 0; r < grid.GetRowCount(); ++r)
        grid.SetRowHeight(r, rowTwips);
    for (short c = 0; c < grid.GetColumnCount(); ++c)
        grid.SetColumnWidth(c, columnTwips);
}

// The point is in viewport coordinates, so mouse events that use it must go to grid.viewport() and
// not to the grid. It depends on the present sizes and scroll position, so lay the grid out first.
QPoint cellCentre(const CGridCtrl& grid, int row, int column) {
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// A missing cell gives a visible marker instead of an empty string. A test that expects an empty
// cell therefore fails when the cell does not exist at all.
QString cellText(const CGridCtrl& grid, int row, int column) {
    const QModelIndex cell = grid.Cell(row, column);
    return cell.isValid() ? cell.data().toString() : QStringLiteral("<no cell>");
}

// A cell without a background brush yields the default brush, whose colour is black, so it cannot
// pass for a white data cell.
QColor background(const CGridCtrl& grid, int row, int column) {
    return grid.Cell(row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. Each test builds its own grid, so no state passes from one to the next.
class TestGridCtrl : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textGoesToTheCurrentCell();
    void labelCellsAreOrdinaryCells();
    void countsFollowTheTemplate();
    void twipsToPixels_data();
    void twipsToPixels();
    void sizesUseTheDisplayResolution();
    void laidOutGridFitsWithoutScrolling();
    void clickMakesTheCellCurrentFirst_data();
    void clickMakesTheCellCurrentFirst();
    void otherButtonsAreNoClick();
    void grabbedMouseKeepsClicksAway();
    void mouseMoveReportsControlPixels_data();
    void mouseMoveReportsControlPixels();
    void fontAppliesToTheWholeGrid();
    void labelLookFollowsPaletteAndModel();
};

void TestGridCtrl::textGoesToTheCurrentCell() {
    CGridCtrl grid;
    QCOMPARE(grid.GetRowCount(), short(17));
    QCOMPARE(grid.GetColumnCount(), short(17));

    // The view's order: row, column, row again, then the text.
    grid.SetCurrentRow(3);
    // Row and column are set by separate calls, and the repeated row call must not disturb the
    // column chosen in between.
    grid.SetCurrentColumn(5);
    grid.SetCurrentRow(3);
    grid.SetCellText(QStringLiteral("A0"));
    QCOMPARE(grid.GetCurrentRow(), short(3));
    QCOMPARE(grid.GetCurrentColumn(), short(5));
    QCOMPARE(cellText(grid, 3, 5), QStringLiteral("A0"));

    // Setting only the row keeps the column: the next write lands in the new row.
    grid.SetCurrentRow(16);
    // Column 5 is still current from the first write, so this text belongs in (16, 5) and the text
    // in (3, 5) must stay.
    grid.SetCellText(QStringLiteral("FF"));
    QCOMPARE(cellText(grid, 16, 5), QStringLiteral("FF"));
    QCOMPARE(cellText(grid, 3, 5), QStringLiteral("A0"));

    // Numbers outside the grid leave the current cell where it was.
    grid.SetCurrentRow(17);
    // Row 17 is one past the last index, 16, and column -1 is one before the first. Each setter
    // has to check its own range, because the other coordinate is valid at that moment.
    grid.SetCurrentColumn(-1);
    QCOMPARE(grid.GetCurrentRow(), short(16));
    QCOMPARE(grid.GetCurrentColumn(), short(5));

    // No other cell was written.
    int written = 0;
    // All 289 cells are visited. Only (3, 5) and (16, 5) may hold text, and a missing cell would
    // count as written because of the marker cellText returns.
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c)
            written += cellText(grid, r, c).isEmpty() ? 0 : 1;
    QCOMPARE(written, 2);
}

void TestGridCtrl::labelCellsAreOrdinaryCells() {
    CGridCtrl grid;
    QVERIFY(grid.horizontalHeader()->isHidden());
    QVERIFY(grid.verticalHeader()->isHidden());

    grid.SetCurrentRow(0);
    grid.SetCurrentColumn(11);
    grid.SetCellText(QStringLiteral("A"));
    // The column is changed before the row, so (0, 0) is current for a moment. Nothing may be
    // written there, since only SetCellText stores text.
    grid.SetCurrentColumn(0);
    grid.SetCurrentRow(16);
    grid.SetCellText(QStringLiteral("F0"));
    QCOMPARE(cellText(grid, 0, 11), QStringLiteral("A"));
    QCOMPARE(cellText(grid, 16, 0), QStringLiteral("F0"));

    // Labels look like labels, data cells are white; nothing can be typed into either.
    const QColor labelFace = grid.palette().color(QPalette::Button);
    // QPoint serves here as a pair of row and column: x is the row, y the column. The three cells
    // are the corner, a column label and a row label.
    for (const QPoint& cell : {QPoint(0, 0), QPoint(0, 11), QPoint(16, 0)}) {
        QCOMPARE(background(grid, cell.x(), cell.y()), labelFace);
    }
    // (1, 1) and (16, 16) are the opposite corners of the data area, so an area that is off by one
    // at either end shows up here.
    QCOMPARE(background(grid, 1, 1), QColor(Qt::white));
    QCOMPARE(background(grid, 16, 16), QColor(Qt::white));
    for (const QPoint& cell : {QPoint(0, 11), QPoint(5, 5)}) {
        const QModelIndex item = grid.Cell(cell.x(), cell.y());
        QVERIFY(!(item.flags() & Qt::ItemIsEditable));
        // The alignment role arrives as an int in a QVariant and is turned back into flags before
        // it is compared.
        QCOMPARE(Qt::Alignment(item.data(Qt::TextAlignmentRole).toInt()), Qt::Alignment(Qt::AlignCenter));
    }
    // Editing is blocked twice: the items lack the editable flag, and the view has no trigger that
    // would open an editor.
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
}

void TestGridCtrl::countsFollowTheTemplate() {
    // A template sets the counts through the properties; cells come and go with them.
    CGridCtrl grid;
    // setProperty returns false for a name the class does not declare and merely adds a dynamic
    // property, so the result has to be checked as well as the count.
    QVERIFY(grid.setProperty("rowCount", 5));
    QVERIFY(grid.setProperty("columnCount", 4));
    QCOMPARE(grid.GetRowCount(), short(5));
    QCOMPARE(grid.GetColumnCount(), short(4));
    QVERIFY(grid.setProperty("rowCount", 17));
    QVERIFY(grid.setProperty("columnCount", 17));
    // The grid shrank to 5 x 4 and grew again, so (16, 16) is a newly made cell. It must accept
    // text and have the same look as a cell from the constructor.
    grid.SetCurrentRow(16);
    grid.SetCurrentColumn(16);
    grid.SetCellText(QStringLiteral("7F"));
    QCOMPARE(cellText(grid, 16, 16), QStringLiteral("7F"));
    QCOMPARE(background(grid, 16, 16), QColor(Qt::white));
    QCOMPARE(background(grid, 0, 16), grid.palette().color(QPalette::Button));
}

// Pixels are twips * dpi / 1440, rounded to nearest. For a column at 96 dpi that is 450 * 96 /
// 1440 = 30; for the row at 108 dpi, 213 * 108 / 1440 = 15.975, which plain truncation would turn
// into 15.
void TestGridCtrl::twipsToPixels_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("row at 96 dpi") << 240 << 96 << 16;
    QTest::newRow("column at 96 dpi") << 450 << 96 << 30;
    QTest::newRow("row at 120 dpi") << 192 << 120 << 16;
    QTest::newRow("column at 120 dpi") << 360 << 120 << 30;
    QTest::newRow("row at 144 dpi") << 160 << 144 << 16;
    QTest::newRow("row at 108 dpi, rounded up") << 213 << 108 << 16;
    QTest::newRow("one inch") << 1440 << 96 << 96;
    QTest::newRow("nothing") << 0 << 96 << 0;
}

void TestGridCtrl::twipsToPixels() {
    QFETCH(int, twips);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(CGridCtrl::TwipsToPixels(twips, dpi), pixels);
}

void TestGridCtrl::sizesUseTheDisplayResolution() {
    CGridCtrl grid;
    const int dpiX = grid.logicalDpiX();
    const int dpiY = grid.logicalDpiY();
    // One inch is the resolution itself; the grid line comes on top.
    grid.SetRowHeight(2, 1440);
    grid.SetColumnWidth(3, 1440);
    // 1440 twips convert to exactly the dpi value, whatever the screen. The extra pixel is the
    // grid line, which Qt counts as part of the section size.
    QCOMPARE(grid.rowHeight(2), dpiY + 1);
    QCOMPARE(grid.columnWidth(3), dpiX + 1);

    // The view's sizes give 16 x 30-pixel cells whatever the resolution.
    layOutAsTheView(grid);
    for (int r = 0; r < 17; ++r)
        QCOMPARE(grid.rowHeight(r), 17);
    for (int c = 0; c < 17; ++c)
        QCOMPARE(grid.columnWidth(c), 31);
}

void TestGridCtrl::laidOutGridFitsWithoutScrolling() {
    CGridCtrl grid;
    layOutAsTheView(grid);
    // The size is an exact fit: 17 columns of 31 pixels make 527 and 17 rows of 17 make 289, plus
    // a one-pixel frame on each side. One pixel less would bring up scroll bars.
    grid.resize(529, 291);
    grid.show();
    // The viewport size and scroll ranges settle when the grid is shown, so they are read only
    // after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QCOMPARE(grid.frameWidth(), 1);
    QCOMPARE(grid.viewport()->size(), QSize(527, 289));
    QCOMPARE(grid.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(grid.verticalScrollBar()->maximum(), 0);
    const QRect last = grid.visualRect(grid.model()->index(16, 16));
    QVERIFY(grid.viewport()->rect().contains(last));
    // The last row starts at 16 * 17 = 272 and is 16 pixels high without its line, so it ends at
    // 287. The last column starts at 496 and ends at 525 in the same way.
    QCOMPARE(last.bottom(), 289 - 2);  // the last pixel row is the grid line
    QCOMPARE(last.right(), 527 - 2);

    // Making the far corner current moves nothing.
    grid.SetCurrentRow(16);
    grid.SetCurrentColumn(16);
    // A view scrolls to a cell that becomes current, so row 0 and column 0 must still start at
    // pixel 0.
    QCOMPARE(grid.rowViewportPosition(0), 0);
    QCOMPARE(grid.columnViewportPosition(0), 0);
}

void TestGridCtrl::clickMakesTheCellCurrentFirst_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("data cell (5, 2)") << 5 << 2;
    QTest::newRow("last data cell") << 16 << 16;
    QTest::newRow("column label") << 0 << 3;
    QTest::newRow("row label") << 4 << 0;
    QTest::newRow("corner") << 0 << 0;
}

void TestGridCtrl::clickMakesTheCellCurrentFirst() {
    QFETCH(int, row);
    QFETCH(int, column);
    CGridCtrl grid;
    layOutAsTheView(grid);
    grid.resize(529, 291);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // No data row uses (8, 8), so a click that fails to move the current cell cannot pass
    // unnoticed.
    grid.SetCurrentRow(8);
    grid.SetCurrentColumn(8);

    // (-1, -1) is never a current cell, so it also reveals a handler that did not run.
    QPoint atClick(-1, -1);
    QPoint atDoubleClick(-1, -1);
    // The lambda runs while the signal is being emitted and records the cell a listener would see.
    // Reading the cell after the click could not tell whether it was set before or after the
    // signal.
    connect(&grid, &CGridCtrl::Click, &grid,
            [&] { atClick = QPoint(grid.GetCurrentRow(), grid.GetCurrentColumn()); });
    connect(&grid, &CGridCtrl::DblClick, &grid,
            [&] { atDoubleClick = QPoint(grid.GetCurrentRow(), grid.GetCurrentColumn()); });
    QSignalSpy clicks(&grid, &CGridCtrl::Click);
    QSignalSpy doubleClicks(&grid, &CGridCtrl::DblClick);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(atClick, QPoint(row, column));
    QCOMPARE(doubleClicks.count(), 0);

    // The current cell is moved away again, so the double click has to select the cell itself and
    // cannot rely on the earlier click.
    grid.SetCurrentRow(8);
    grid.SetCurrentColumn(8);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(atDoubleClick, QPoint(row, column));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, column));
    QCOMPARE(clicks.count(), 1);  // the release ending a double click is no click
}

void TestGridCtrl::otherButtonsAreNoClick() {
    CGridCtrl grid;
    layOutAsTheView(grid);
    grid.resize(529, 291);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy clicks(&grid, &CGridCtrl::Click);
    QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cellCentre(grid, 3, 3));
    QTest::mouseClick(grid.viewport(), Qt::MiddleButton, {}, cellCentre(grid, 3, 3));
    QCOMPARE(clicks.count(), 0);
    // (1, 1), the first data cell, is where a new grid starts, so these checks show that the other
    // buttons did not move the current cell either.
    QCOMPARE(grid.GetCurrentRow(), short(1));
    QCOMPARE(grid.GetCurrentColumn(), short(1));
}

void TestGridCtrl::grabbedMouseKeepsClicksAway() {
    QWidget view;
    view.resize(600, 400);
    // The view owns the grid through the parent link, so the test does not delete it.
    auto* grid = new CGridCtrl(&view);
    layOutAsTheView(*grid);
    grid->setGeometry(10, 30, 529, 291);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy clicks(grid, &CGridCtrl::Click);
    QSignalSpy doubleClicks(grid, &CGridCtrl::DblClick);
    QSignalSpy moves(grid, &CGridCtrl::MouseMove);

    // The view takes the mouse while it is over a label cell.
    view.grabMouse();
    QCOMPARE(QWidget::mouseGrabber(), &view);
    // QTest hands these events straight to the viewport, past Qt's own routing to the grabbing
    // widget. The zero counts below therefore need the grid itself to ignore the mouse while
    // another widget holds it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(*grid, 0, 4));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(*grid, 0, 4));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), grid->viewport()->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers at once, so the spies can be read on the next line without running the
    // event loop.
    QCoreApplication::sendEvent(grid->viewport(), &move);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(doubleClicks.count(), 0);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(grid->GetCurrentRow(), short(1));
    QCOMPARE(grid->GetCurrentColumn(), short(1));

    // Released, the grid hears the mouse again.
    view.releaseMouse();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(*grid, 0, 4));
    // A count of exactly 1 also shows that the clicks made during the grab were dropped and not
    // kept for later.
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(grid->GetCurrentRow(), short(0));
    QCOMPARE(grid->GetCurrentColumn(), short(4));
}

// Both results are sums of bits. Left is 1, right 2 and middle 4; shift is 1, control 2 and alt 4,
// so middle with left gives 5 and alt with shift gives 5. (526, 288) is the last pixel of the 527
// x 289 viewport.
void TestGridCtrl::mouseMoveReportsControlPixels_data() {
    QTest::addColumn<QPoint>("viewportPos");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");
    QTest::newRow("no button") << QPoint(0, 0) << int(Qt::NoButton) << int(Qt::NoModifier) << 0 << 0;
    QTest::newRow("left, shift") << QPoint(20, 10) << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 1 << 1;
    QTest::newRow("right, control")
        << QPoint(300, 200) << int(Qt::RightButton) << int(Qt::ControlModifier) << 2 << 2;
    QTest::newRow("middle and left, alt and shift")
        << QPoint(526, 288) << int(Qt::MiddleButton | Qt::LeftButton)
        << int(Qt::AltModifier | Qt::ShiftModifier) << 5 << 5;
}

void TestGridCtrl::mouseMoveReportsControlPixels() {
    QFETCH(QPoint, viewportPos);
    QFETCH(int, buttons);
    QFETCH(int, modifiers);
    QFETCH(int, button);
    QFETCH(int, shift);
    CGridCtrl grid;
    layOutAsTheView(grid);
    grid.resize(529, 291);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy moves(&grid, &CGridCtrl::MouseMove);

    // A move event names no changed button. The buttons held down go in the next argument, and
    // that is what the grid has to report.
    QMouseEvent move(QEvent::MouseMove, QPointF(viewportPos), grid.viewport()->mapToGlobal(QPointF(viewportPos)),
                     Qt::NoButton, Qt::MouseButtons(buttons), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(grid.viewport(), &move);
    QCOMPARE(moves.count(), 1);
    const QList<QVariant> arguments = moves.takeFirst();
    QCOMPARE(arguments.at(0).value<short>(), short(button));
    QCOMPARE(arguments.at(1).value<short>(), short(shift));
    // From the control's own corner: the one-pixel border comes first.
    QCOMPARE(arguments.at(2).toInt(), viewportPos.x() + 1);
    QCOMPARE(arguments.at(3).toInt(), viewportPos.y() + 1);
    // Moving with the button down changes no cell.
    QCOMPARE(grid.GetCurrentRow(), short(1));
    QCOMPARE(grid.GetCurrentColumn(), short(1));
}

void TestGridCtrl::fontAppliesToTheWholeGrid() {
    CGridCtrl grid;
    grid.SetFontName(QStringLiteral("DejaVu Sans"));
    grid.SetFontSize(8.0f);
    grid.SetFontBold(true);
    grid.SetFontItalic(true);
    grid.SetFontItalic(false);
    grid.SetFontStrikethrough(false);
    grid.SetFontUnderline(true);
    // The font is read once after all the setters, so a setter that resets what an earlier one
    // chose is caught. Italic is switched on and off again to cover both directions.
    const QFont font = grid.font();
    // families() returns what was requested, so the check does not depend on the font being
    // installed. value(0) gives an empty string if the list is empty.
    QCOMPARE(font.families().value(0), QStringLiteral("DejaVu Sans"));
    QCOMPARE(font.pointSizeF(), 8.0);
    QVERIFY(font.bold());
    QVERIFY(!font.italic());
    QVERIFY(!font.strikeOut());
    QVERIFY(font.underline());
    // No cell has a font of its own, labels included, so the grid's font is what they show.
    for (const QPoint& cell : {QPoint(0, 5), QPoint(7, 0), QPoint(7, 5)})
        QVERIFY(!grid.Cell(cell.x(), cell.y()).data(Qt::FontRole).isValid());
}

void TestGridCtrl::labelLookFollowsPaletteAndModel() {
    CGridCtrl grid;
    // The palette is changed after the grid was built, so label colours fixed at construction
    // would fail here. Data cells must stay white.
    QPalette red = grid.palette();
    red.setColor(QPalette::Button, QColor(0xC0, 0x20, 0x20));
    red.setColor(QPalette::ButtonText, QColor(0x10, 0x10, 0x60));
    grid.setPalette(red);
    QCOMPARE(background(grid, 0, 7), QColor(0xC0, 0x20, 0x20));
    QCOMPARE(grid.Cell(9, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0x10, 0x10, 0x60));
    QCOMPARE(background(grid, 9, 7), QColor(Qt::white));

    // A model given later takes the grid's label colours and starts at the first data cell;
    // texts go to it, not to the model it replaced.
    grid.SetCurrentRow(6);
    // This text goes to (6, 1): the row was just set and the column is still the starting one. The
    // same cell is read again once the model has been replaced.
    grid.SetCellText(QStringLiteral("old"));
    // setModel does not take ownership, so the grid is made the parent and deletes the model with
    // itself.
    auto* cells = new GridCellModel(17, 17, &grid);
    grid.setModel(cells);
    QCOMPARE(background(grid, 16, 0), QColor(0xC0, 0x20, 0x20));
    QCOMPARE(grid.GetCurrentRow(), short(1));
    QCOMPARE(grid.GetCurrentColumn(), short(1));
    QCOMPARE(cellText(grid, 6, 1), QString());
    grid.SetCellText(QStringLiteral("4A"));
    // The text is read from the new model directly, which proves where it was stored. GetCellText
    // must then return the same text through the grid.
    QCOMPARE(cells->index(1, 1).data().toString(), QStringLiteral("4A"));
    QCOMPARE(grid.GetCellText(), QStringLiteral("4A"));
}

// QTEST_MAIN creates the QApplication that widgets need. The moc output is included below because
// the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestGridCtrl)
#include "test_grid_ctrl.moc"
