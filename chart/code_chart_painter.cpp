/*
 * Paints a chart from top to bottom: heading, details, labelled grid, legend. PaintCodeChart
 * derives the line height from the page, has LayoutCodeChart place the parts, and then fits fonts
 * into those rectangles, so text adapts to the layout and never moves it. Sizes within the grid
 * are shares of the cell side, which lets the same code serve any resolution. The painter's state
 * is saved at the start and restored at the end, so the caller gets it back unchanged.
 */
#include "chart/code_chart_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace chart {

namespace {

// Fifty lines to a page: an A4 page gets lines of about 5 mm, cells of about 11 mm.
constexpr double kLinesPerPage = 50.0;
// Length of the corner triangle's two legs as a share of the cell side: 30 units in a cell of 100.
constexpr double kCornerShare = 0.3;

QFont sized(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // The size is cut to whole pixels and held at 1 or more, because Qt rejects a pixel size of
    // zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    font.setBold(bold);
    return font;
}

QString hex(unsigned value) { return QString::asprintf("%02X", value & 0xFF); }

// One line of text within `rect`: smaller as far as half its size when it is too wide, then
// cut in the middle, so that a long name keeps its number at the end.
void drawLine(QPainter& painter, const QRectF& rect, const QString& text, double pixels, bool bold) {
    QFont font = sized(pixels, bold);
    // Tries 1, 0.9, 0.81 and so on down to about 0.53 of the size. If even that is too wide, the
    // last font stays and elidedText below shortens the text.
    for (double size = pixels; size > pixels / 2; size *= 0.9) {
        font = sized(size, bold);
        // Measured for the painter's own device, since the same font can have other widths at
        // another resolution.
        if (QFontMetricsF(font, painter.device()).horizontalAdvance(text) <= rect.width())
            break;
    }
    painter.setFont(font);
    const QString shown = QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideMiddle, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// The three texts have separate bands of the cell's height: the entry from 0.04 to 0.36, the
// character from 0.36 to 0.74, the standard's entry from 0.74 to 0.96. Enlarging one band means
// moving the others.
void paintCell(QPainter& painter, const ChartCell& cell, const QRectF& r) {
    const double side = r.height();
    if (cell.differs) {
        painter.fillRect(r, QColor(0xFF, 0xE2, 0xA8));
        QPainterPath corner;
        corner.moveTo(r.topLeft());
        corner.lineTo(r.left() + side * kCornerShare, r.top());
        corner.lineTo(r.left(), r.top() + side * kCornerShare);
        corner.closeSubpath();
        painter.fillPath(corner, Qt::black);
    }
    painter.setPen(QPen(Qt::black, cell.differs ? side * 0.07 : side * 0.015));
    // A pen is centred on its line, so the thick frame is inset by half its width and stays inside
    // the cell: in a cell of 100 the pen is 7 wide and the inset 3.5.
    painter.drawRect(cell.differs ? r.adjusted(side * 0.035, side * 0.035, -side * 0.035, -side * 0.035) : r);

    painter.setFont(sized(side * 0.26, true));
    painter.drawText(QRectF(r.left(), r.top() + side * 0.04, r.width(), side * 0.32), Qt::AlignCenter, hex(cell.entry));
    if (!cell.character.isEmpty()) {
        // A short name has several letters and gets a smaller font than a single character.
        painter.setFont(sized(side * (cell.characterIsName ? 0.2 : 0.34)));
        painter.drawText(QRectF(r.left(), r.top() + side * 0.36, r.width(), side * 0.38), Qt::AlignCenter,
                         cell.character);
    }
    if (cell.differs && cell.standardEntry >= 0) {
        painter.setFont(sized(side * 0.18));
        painter.drawText(QRectF(r.left(), r.top() + side * 0.74, r.width(), side * 0.22), Qt::AlignCenter,
                         QStringLiteral("\u2260") + hex(static_cast<unsigned>(cell.standardEntry)));
    }
}

} // namespace

double ChartLineHeight(const QRectF& page) { return page.height() / kLinesPerPage; }

ChartLayout PaintCodeChart(QPainter& painter, const CodeChart& chart, const QRectF& page) {
    const double line = ChartLineHeight(page);
    const ChartLayout layout = LayoutCodeChart(page, line);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::black);
    drawLine(painter, layout.heading, chart.heading, line * 1.0, true);
    drawLine(painter, layout.details, chart.details, line * 0.7, false);

    const double side = layout.cellSide;
    // A page without room gives a side of 0: the grid is left out, while the heading and the
    // legend are still painted.
    if (side > 0) {
        painter.setFont(sized(side * 0.3, true));
        for (int i = 0; i < 16; ++i) {
            painter.fillRect(layout.columnLabels[static_cast<std::size_t>(i)], QColor(0xE8, 0xE8, 0xE8));
            painter.fillRect(layout.rowLabels[static_cast<std::size_t>(i)], QColor(0xE8, 0xE8, 0xE8));
            painter.drawText(layout.columnLabels[static_cast<std::size_t>(i)], Qt::AlignCenter,
                             QString::asprintf("_%X", i));
            painter.drawText(layout.rowLabels[static_cast<std::size_t>(i)], Qt::AlignCenter,
                             QString::asprintf("%X_", i));
        }
        for (const ChartCell& cell : chart.cells) {
            // paintCell changes the pen and the font; restoring them after each cell keeps one
            // cell's thick frame from reaching the next.
            painter.save();
            paintCell(painter, cell, layout.cells[static_cast<std::size_t>(cell.code)]);
            painter.restore();
        }
    }
    painter.setPen(Qt::black);
    // The legend wraps; smaller when it needs more than its lines, and never past them.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QFont legendFont = sized(line * 0.7);
    // Shrinks by the same steps as drawLine, but tests the height of the wrapped text. The flags
    // must match those of the drawText call, or the measured wrapping would not be the one drawn.
    for (double size = line * 0.7; size > line * 0.35; size *= 0.9) {
        legendFont = sized(size);
        if (QFontMetricsF(legendFont, painter.device()).boundingRect(layout.legend, flags, chart.legend).height() <=
            layout.legend.height())
            break;
    }
    painter.setFont(legendFont);
    // Cuts off what is still too tall at the smallest size tried; the final restore lifts the clip
    // again.
    painter.setClipRect(layout.legend);
    painter.drawText(layout.legend, flags, chart.legend);
    painter.restore();
    return layout;
}

} // namespace chart
