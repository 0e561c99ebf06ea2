#pragma once
// The code chart of the open table: what it says (the 256 entries with their characters,
// the code page's name, number, base set and date, the entries that differ from the
// standard) and where each part goes on a page. Painting is left to the caller, so that the
// printer, the PDF and SVG files and the command line draw the same chart.

#include <QDate>
#include <QRectF>
#include <QString>

#include "platform/table_sizes.h"

#include <array>
#include <string>

namespace installation {
class Installation;
}

namespace chart {

struct ChartCell {
    int code = 0;
    unsigned entry = 0;
    /// The entry's character as a cell shows it (itself or a short name); empty when the
    /// character set of the entry's side is unknown or leaves the byte without a character.
    QString character;
    bool characterIsName = false;
    /// The standard's entry of this code differs from the table's.
    bool differs = false;
    /// The standard's entry; -1 without a standard.
    int standardEntry = -1;
};

struct CodeChart {
    QString heading;     ///< display name and direction
    QString details;     ///< host code page number, base character set, date
    QString legend;      ///< what the marks mean and how many entries differ
    std::array<ChartCell, 256> cells{};
    int differences = 0;
    bool hasStandard = false;
};

/// The table a chart is made of, and where its code page's keys and standard are read.
struct ChartSource {
    const installation::Installation* installation = nullptr;
    /// The code page's position in the listing; 0 when none is open.
    int position = 0;
    bool ebcdicToAnsi = true;
    std::array<unsigned char, kTableBytes> table{};
    std::string displayName;
    /// The direction as the window's heading names it.
    std::string directionLabel;
};

/// The chart of `source`'s table, dated `date`; an empty chart (no heading, every entry 0)
/// when no code page is open.
CodeChart MakeCodeChart(const ChartSource& source, QDate date);

/// Where the parts of a chart go within `page`: two heading lines, the 17 x 17 grid of
/// labels and cells (square, as large as the page allows, centred), the legend below.
struct ChartLayout {
    QRectF heading;
    QRectF details;
    QRectF grid;
    std::array<QRectF, 16> columnLabels{};
    std::array<QRectF, 16> rowLabels{};
    /// Cell of code c at index c: row c / 16, column c % 16.
    std::array<QRectF, 256> cells{};
    QRectF legend;
    double cellSide = 0;
};

/// The layout for text lines `lineHeight` high; an empty grid when the page leaves no room.
ChartLayout LayoutCodeChart(const QRectF& page, double lineHeight);

/// The cell whose rectangle holds `point`; -1 outside every cell.
int CellAt(const ChartLayout& layout, const QPointF& point);

} // namespace chart
