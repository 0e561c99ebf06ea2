/*
 * Draws a chart into memory as PDF or SVG and only then hands the finished bytes to the atomic
 * file writer, so a drawing that fails never reaches the path. Both formats take their sheet from
 * ChartPageLayout and their drawing area from ChartFilePage, and both use the same PaintCodeChart.
 * The caller chooses the format, for which ChartFormatFromFileName can read the extension.
 */
#include "chart/code_chart_files.h"

#include "chart/code_chart_painter.h"
#include "platform/atomic_file.h"
#include "resources/resource_ids.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cctype>

namespace chart {

namespace {

// Only the text is lowered, so the suffix must be given in lower case: "CHART.PDF" matches ".pdf".
// A text shorter than the suffix is refused first, which keeps the index below from wrapping.
bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

} // namespace

const QPageLayout& ChartPageLayout() {
    static const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                    QPageLayout::Millimeter);
    return layout;
}

std::optional<ChartFileFormat> ChartFormatFromFileName(const std::string& path) {
    if (endsWith(path, ".pdf"))
        return ChartFileFormat::Pdf;
    if (endsWith(path, ".svg"))
        return ChartFileFormat::Svg;
    return std::nullopt;
}

// The PDF painter's origin is already at the margin corner, so its rectangle starts at 0,0 and is
// measured in pixels at kChartPdfResolution. The SVG painter covers the whole sheet, so its
// rectangle keeps the margin offset, about 43 points for 15 mm.
QRectF ChartFilePage(ChartFileFormat format) {
    if (format == ChartFileFormat::Pdf) {
        const QRect paint = ChartPageLayout().paintRectPixels(kChartPdfResolution);
        return QRectF(0, 0, paint.width(), paint.height());
    }
    return ChartPageLayout().paintRectPoints().toRectF();
}

installation::Result WriteCodeChart(const CodeChart& chart, const std::string& path, ChartFileFormat format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    if (format == ChartFileFormat::Pdf) {
        QPdfWriter writer(&buffer);
        writer.setResolution(kChartPdfResolution);
        writer.setPageLayout(ChartPageLayout());
        writer.setTitle(chart.heading);
        writer.setCreator(QStringLiteral("Cartela"));
        QPainter painter;
        painted = painter.begin(&writer);
        if (painted) {
            PaintCodeChart(painter, chart, ChartFilePage(format));
            painted = painter.end();
        }
    } else {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        const QRectF sheet = ChartPageLayout().fullRectPoints();
        generator.setSize(sheet.size().toSize());
        // With the view box in points and 72 dots per inch, one painter unit is one point, the
        // unit ChartFilePage returns for SVG.
        generator.setViewBox(sheet);
        generator.setResolution(72);
        generator.setTitle(chart.heading);
        QPainter painter;
        painted = painter.begin(&generator);
        if (painted) {
            // The same margins as on paper.
            PaintCodeChart(painter, chart, ChartFilePage(format));
            painted = painter.end();
        }
    }
    buffer.close();
    // A failed begin or end, or an empty buffer, returns here, before the target file is touched.
    if (!painted || bytes.isEmpty())
        return installation::Result::Failed(res::IDS_CHART_EXPORT_FAILED, path + ": the chart could not be drawn");
    std::string reason;
    if (!WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason))
        return installation::Result::Failed(res::IDS_CHART_EXPORT_FAILED, path + ": " + reason);
    return installation::Result::Done();
}

} // namespace chart
