#pragma once
// Draws a code chart: the one drawing behind the printer, the PDF and SVG files and the
// command line.

#include "chart/code_chart.h"

class QPainter;

namespace chart {

/// The height of a text line on a page of that height: the layout depends on the page alone,
/// never on the fonts at hand, so that a chart read back can be measured.
double ChartLineHeight(const QRectF& page);

/// Paints `chart` into `page` (the painter's coordinates) and returns where each part went.
/// Cells that differ from the standard are framed, marked with a corner triangle and show
/// the standard's entry: the mark never rests on colour alone.
ChartLayout PaintCodeChart(QPainter& painter, const CodeChart& chart, const QRectF& page);

} // namespace chart
