#pragma once
// A code chart as a file: a PDF page (A4) or an SVG drawing of the same size, written
// whole or not at all.

#include "chart/code_chart.h"
#include "installation/result.h"

#include <QPageLayout>

#include <optional>
#include <string>

namespace chart {

enum class ChartFileFormat { Pdf, Svg };

/// The format the file name's extension names (.pdf, .svg, in any letter case).
std::optional<ChartFileFormat> ChartFormatFromFileName(const std::string& path);

/// The sheet of a chart file (A4, 15 mm margins) and the resolution of its PDF.
const QPageLayout& ChartPageLayout();
inline constexpr int kChartPdfResolution = 1200;

/// The page a chart file is drawn on, in the painter's coordinates of that format.
QRectF ChartFilePage(ChartFileFormat format);

/// Writes `chart` to `path` in `format`, replacing the file atomically. On failure the
/// problem (message 709) names the file and the reason, and a file there stays as it was.
installation::Result WriteCodeChart(const CodeChart& chart, const std::string& path, ChartFileFormat format);

} // namespace chart
