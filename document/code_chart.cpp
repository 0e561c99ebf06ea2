/*
 * Builds the contents of a printable 16 by 16 chart of the shown table and works out where its
 * parts go on a page. MakeCodeChart reads the document and its reference into 256 cells, counts
 * the differences and then writes the legend from that count. LayoutCodeChart needs only a page
 * and a line height, and CellAt searches its rectangles; cells and rectangles share the code as
 * index.
 */
#include "document/code_chart.h"

#include "document/code_page_reference.h"
#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/character_names.h"

#include <algorithm>

namespace chart {

namespace {

QString text(int id) {
    const std::string loaded = LoadString(id);
    return QString::fromUtf8(loaded.data(), static_cast<qsizetype>(loaded.size()));
}

// For names that come as bytes in the system's local encoding, whereas text() reads the string
// table as UTF-8.
QString local(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString legendText(const CodePageReference& reference, int differences) {
    const QString name = local(reference.name);
    // Without a standard pair the legend names what is missing, or the reference itself when that
    // is not given.
    if (!reference.pair)
        return text(res::IDS_CHART_NO_STANDARD).arg(local(reference.missing.empty() ? reference.name : reference.missing));
    if (differences == 0)
        return text(res::IDS_CHART_NO_DIFFERENCES).arg(name);
    // The number goes in first and the name last, so a percent sign in the name is not taken for a
    // placeholder.
    return text(differences == 1 ? res::IDS_CHART_ONE_DIFFERENCE : res::IDS_CHART_DIFFERENCES).arg(differences).arg(name);
}

} // namespace

CodeChart MakeCodeChart(PCCartelaDoc& document, QDate date) {
    CodeChart chart;
    // With no table shown the chart stays as constructed, and no reference is read.
    if (document.ShownTableSize() == 0)
        return chart;
    const bool ebcdicToAnsi = document.ShowsEbcdicToAnsi();
    const int position = document.CurrentIndex();
    const CodePageReference reference = ReadCodePageReference(document, position);
    const installation::ReferenceKeys keys = document.GetInstallation().ReadReferenceKeys(position);
    // The EBCDIC-to-ANSI table holds ANSI codes, the other one EBCDIC codes.
    const auto& entrySide = ebcdicToAnsi ? reference.ansiCharacters : reference.ebcdicCharacters;
    const standards::TableDirection direction =
        ebcdicToAnsi ? standards::TableDirection::EbcdicToAnsi : standards::TableDirection::AnsiToEbcdic;

    for (int code = 0; code < 256; ++code) {
        ChartCell& cell = chart.cells[static_cast<std::size_t>(code)];
        cell.code = code;
        // The mask keeps the entry within 0 to 255, as it serves as an index below.
        cell.entry = document.ShownEntry(code) & 0xFF;
        if (entrySide) {
            const standards::CellCharacter shown = standards::CellCharacterOf((*entrySide)[cell.entry]);
            cell.character = QString::fromUtf8(shown.text.data(), static_cast<qsizetype>(shown.text.size()));
            cell.characterIsName = shown.isName;
        }
        if (reference.pair) {
            // The pair holds both directions, so the place depends on the direction as well as on
            // the code.
            cell.standardEntry = (*reference.pair)[standards::PairIndex(direction, code)];
            cell.differs = cell.standardEntry != static_cast<int>(cell.entry);
            chart.differences += cell.differs ? 1 : 0;
        }
    }
    // Tells a table without differences from one that had nothing to compare with, since both
    // leave the count at 0.
    chart.hasStandard = reference.pair.has_value();
    chart.heading = text(res::IDS_CHART_HEADING).arg(local(document.CurrentName()), local(document.DirectionLabel()));
    chart.details = text(res::IDS_CHART_DETAILS)
                        .arg(local(keys.codePageNumber), local(keys.baseCharSet), date.toString(Qt::ISODate));
    chart.legend = legendText(reference, chart.differences);
    return chart;
}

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
    // Seventeen squares a side: sixteen cells and one for the labels. A page too small for the
    // text gives side 0 instead of a negative size.
    const double side = std::max(0.0, room / 17.0);
    layout.cellSide = side;
    // Centres the grid. On a page of 210 by 245 at the origin with lines of 10, gridTop is 35,
    // room is 170 and side 10, so gridLeft is 20.
    const double gridLeft = page.left() + (page.width() - side * 17) / 2;
    layout.grid = QRectF(gridLeft, gridTop, side * 17, side * 17);
    for (int i = 0; i < 16; ++i) {
        layout.columnLabels[static_cast<std::size_t>(i)] = QRectF(gridLeft + side * (i + 1), gridTop, side, side);
        layout.rowLabels[static_cast<std::size_t>(i)] = QRectF(gridLeft, gridTop + side * (i + 1), side, side);
    }
    // The low hex digit picks the column and the high one the row, each moved by one for the
    // labels. On that page code 0x41 is at x 20 + 10 * 2 = 40 and y 35 + 10 * 5 = 85.
    for (int code = 0; code < 256; ++code)
        layout.cells[static_cast<std::size_t>(code)] =
            QRectF(gridLeft + side * (code % 16 + 1), gridTop + side * (code / 16 + 1), side, side);
    // Follows the grid and not the page's bottom edge, so a narrow page leaves its spare height
    // below the legend.
    layout.legend = QRectF(page.left(), layout.grid.bottom() + line, page.width(), legendHeight);
    return layout;
}

int CellAt(const ChartLayout& layout, const QPointF& point) {
    // QRectF counts its edges as inside, so a point held by two touching cells gives the lower
    // code. Cells of side 0 contain no point.
    for (int code = 0; code < 256; ++code)
        if (layout.cells[static_cast<std::size_t>(code)].contains(point))
            return code;
    return -1;
}

} // namespace chart
