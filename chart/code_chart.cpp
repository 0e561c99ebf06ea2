/*
 * Turns a 256-entry table into finished texts and cells, so that a painter needs no lookups of its
 * own. MakeCodeChart reads the reference and the keys of the code page at the source's position,
 * then fills the cells in code order while counting differences. The legend comes last because it
 * reports that total.
 */
#include "chart/code_chart.h"

#include "installation/code_page_reference.h"
#include "installation/installation.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/character_names.h"

namespace chart {

namespace {

QString text(int id) {
    const std::string loaded = LoadString(id);
    return QString::fromUtf8(loaded.data(), static_cast<qsizetype>(loaded.size()));
}

QString local(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString legendText(const CodePageReference& reference, int differences) {
    const QString name = local(reference.name);
    // Without a pair there is nothing to compare, so this case must come before the counts: a zero
    // would otherwise read as full agreement.
    if (!reference.pair)
        return text(res::IDS_CHART_NO_STANDARD).arg(local(reference.missing.empty() ? reference.name : reference.missing));
    if (differences == 0)
        return text(res::IDS_CHART_NO_DIFFERENCES).arg(name);
    // The chained calls fill the lowest-numbered marker first, so both texts take the count before
    // the name.
    return text(differences == 1 ? res::IDS_CHART_ONE_DIFFERENCE : res::IDS_CHART_DIFFERENCES).arg(differences).arg(name);
}

} // namespace

CodeChart MakeCodeChart(const ChartSource& source, QDate date) {
    CodeChart chart;
    if (source.position < 1 || !source.installation)
        return chart;
    const bool ebcdicToAnsi = source.ebcdicToAnsi;
    const CodePageReference reference = ReadCodePageReference(*source.installation, source.position);
    const installation::ReferenceKeys keys = source.installation->ReadReferenceKeys(source.position);
    // The EBCDIC-to-ANSI table holds ANSI codes, the other one EBCDIC codes.
    const auto& entrySide = ebcdicToAnsi ? reference.ansiCharacters : reference.ebcdicCharacters;
    const standards::TableDirection direction =
        ebcdicToAnsi ? standards::TableDirection::EbcdicToAnsi : standards::TableDirection::AnsiToEbcdic;

    for (int code = 0; code < 256; ++code) {
        ChartCell& cell = chart.cells[static_cast<std::size_t>(code)];
        cell.code = code;
        cell.entry = source.table[static_cast<std::size_t>(code)];
        if (entrySide) {
            // Looked up by the entry, not by the code: when EBCDIC code C1 holds entry 41, the
            // cell shows ANSI character 41, "A".
            const standards::CellCharacter shown = standards::CellCharacterOf((*entrySide)[cell.entry]);
            cell.character = QString::fromUtf8(shown.text.data(), static_cast<qsizetype>(shown.text.size()));
            cell.characterIsName = shown.isName;
        }
        // Independent of the characters above: a chart can have either without the other. Without
        // a pair, standardEntry stays -1 and differs stays false.
        if (reference.pair) {
            cell.standardEntry = (*reference.pair)[standards::PairIndex(direction, code)];
            cell.differs = cell.standardEntry != static_cast<int>(cell.entry);
            chart.differences += cell.differs ? 1 : 0;
        }
    }
    chart.hasStandard = reference.pair.has_value();
    // Both names go in with one call, so a "%2" inside the display name is not taken for a marker.
    chart.heading = text(res::IDS_CHART_HEADING).arg(local(source.displayName), local(source.directionLabel));
    chart.details = text(res::IDS_CHART_DETAILS)
                        .arg(local(keys.codePageNumber), local(keys.baseCharSet), date.toString(Qt::ISODate));
    chart.legend = legendText(reference, chart.differences);
    return chart;
}

} // namespace chart
