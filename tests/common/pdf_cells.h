#pragma once
// Reads a code chart back from a PDF file: the words pdftotext finds on it, sorted into the
// chart's cells by where they stand.

#include "chart/code_chart.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <functional>

struct PdfWord {
    QRectF box;  ///< in points from the page's top left
    QString text;
};

/// The words of the PDF's first page; empty when pdftotext could not read it.
inline std::vector<PdfWord> ReadPdfWords(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto match = word.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        QString text = m.captured(5);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        words.push_back({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                         text});
    }
    return words;
}

/// The words of each cell, top to bottom: `toLayout` maps a point of the page (in points)
/// to the chart's layout coordinates.
inline std::array<QStringList, 256> WordsByCell(const std::vector<PdfWord>& words, const chart::ChartLayout& layout,
                                                const std::function<QPointF(QPointF)>& toLayout) {
    std::array<std::vector<std::pair<double, QString>>, 256> found;
    for (const PdfWord& word : words) {
        const int code = chart::CellAt(layout, toLayout(word.box.center()));
        if (code >= 0)
            found[static_cast<std::size_t>(code)].emplace_back(word.box.center().y(), word.text);
    }
    // Top to bottom, whatever order pdftotext reads them in.
    std::array<QStringList, 256> cells;
    for (std::size_t code = 0; code < found.size(); ++code) {
        std::stable_sort(found[code].begin(), found[code].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [y, text] : found[code])
            cells[code] << text;
    }
    return cells;
}

/// What a cell of `chart` must read: its entry in hex, its character, and for a difference
/// the standard's entry.
inline QStringList ExpectedCellWords(const chart::ChartCell& cell) {
    QStringList expected{QString::asprintf("%02X", cell.entry)};
    if (!cell.character.isEmpty())
        expected << cell.character;
    if (cell.differs)
        expected << QStringLiteral("\u2260") + QString::asprintf("%02X", static_cast<unsigned>(cell.standardEntry));
    return expected;
}
