#include "chart/code_chart_painter.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace chart {

namespace {

// Fifty lines to a page: an A4 page gets lines of about 5 mm, cells of about 11 mm.
constexpr double kLinesPerPage = 50.0;
constexpr double kCornerShare = 0.3;

QFont sized(double pixels, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(pixels)));
    font.setBold(bold);
    return font;
}

QString hex(unsigned value) { return QString::asprintf("%02X", value & 0xFF); }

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
    painter.drawRect(cell.differs ? r.adjusted(side * 0.035, side * 0.035, -side * 0.035, -side * 0.035) : r);

    painter.setFont(sized(side * 0.26, true));
    painter.drawText(QRectF(r.left(), r.top() + side * 0.04, r.width(), side * 0.32), Qt::AlignCenter, hex(cell.entry));
    if (!cell.character.isEmpty()) {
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
    painter.setFont(sized(line * 1.0, true));
    painter.drawText(layout.heading, Qt::AlignLeft | Qt::AlignVCenter, chart.heading);
    painter.setFont(sized(line * 0.7));
    painter.drawText(layout.details, Qt::AlignLeft | Qt::AlignVCenter, chart.details);

    const double side = layout.cellSide;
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
            painter.save();
            paintCell(painter, cell, layout.cells[static_cast<std::size_t>(cell.code)]);
            painter.restore();
        }
    }
    painter.setPen(Qt::black);
    painter.setFont(sized(line * 0.7));
    painter.drawText(layout.legend, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, chart.legend);
    painter.restore();
    return layout;
}

} // namespace chart
