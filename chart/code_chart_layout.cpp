// The layout of a code chart: plain geometry, apart from the rest of the chart so that the
// printing module takes it without the document.

#include "chart/code_chart.h"

#include <algorithm>

namespace chart {

ChartLayout LayoutCodeChart(const QRectF& page, double lineHeight) {
    ChartLayout layout;
    const double line = std::max(0.0, lineHeight);
    // The heading a little larger than the other lines, a line's gap before the grid.
    layout.heading = QRectF(page.left(), page.top(), page.width(), line * 1.5);
    layout.details = QRectF(page.left(), layout.heading.bottom(), page.width(), line);
    const double gridTop = layout.details.bottom() + line;
    // The legend takes up to three lines: long names wrap.
    const double legendHeight = line * 3;
    const double room = std::min(page.width(), page.bottom() - legendHeight - line - gridTop);
    const double side = std::max(0.0, room / 17.0);
    layout.cellSide = side;
    const double gridLeft = page.left() + (page.width() - side * 17) / 2;
    layout.grid = QRectF(gridLeft, gridTop, side * 17, side * 17);
    for (int i = 0; i < 16; ++i) {
        layout.columnLabels[static_cast<std::size_t>(i)] = QRectF(gridLeft + side * (i + 1), gridTop, side, side);
        layout.rowLabels[static_cast<std::size_t>(i)] = QRectF(gridLeft, gridTop + side * (i + 1), side, side);
    }
    for (int code = 0; code < 256; ++code)
        layout.cells[static_cast<std::size_t>(code)] =
            QRectF(gridLeft + side * (code % 16 + 1), gridTop + side * (code / 16 + 1), side, side);
    layout.legend = QRectF(page.left(), layout.grid.bottom() + line, page.width(), legendHeight);
    return layout;
}

int CellAt(const ChartLayout& layout, const QPointF& point) {
    for (int code = 0; code < 256; ++code)
        if (layout.cells[static_cast<std::size_t>(code)].contains(point))
            return code;
    return -1;
}

} // namespace chart
