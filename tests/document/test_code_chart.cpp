// The code chart of the open table: its cells, heading, details and legend taken from the
// document and the code page's standard, and where its parts go on a page.

#include "chart/code_chart.h"
#include "dialogs/code_chart_commands.h"
#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "standards/reference_pair.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

#include <map>

namespace {

// Checks the chart that ChartOfShownTable builds from an open document, and the geometry that
// chart::LayoutCodeChart gives for a page rectangle. The chart tests install a code page, store a
// 512-byte pair under its repository name, start a document and then ask for the chart, so the
// pair must be stored before the start. Stored pair, reference pair and change lists share one
// offset scheme: 0-255 is EBCDIC to ANSI, 256-511 ANSI to EBCDIC. The layout tests need no
// document and work on plain rectangles.
const FixtureCodePage kLatin{"Latin (37)", "CP037", 37, 819};
const FixtureCodePage kUnknown{"Unknown (9999)", "CP9999", 9999, 819};

// The reference pair as bytes in the form StorePair takes. The QByteArray constructor copies them,
// so the result does not depend on the local pair.
QByteArray standardPair() {
    const standards::TablePair pair = standards::BuildReferencePair("ibm-37", 819).reference->pair;
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

// Entries by (offset in the pair) changed away from the standard.
using Changes = std::map<int, int>;

} // namespace

// Lets QTest::addColumn and QFETCH carry the map. It stands at global scope because it specialises
// a Qt template, and it needs the alias because the comma in std::map<int, int> would split the
// macro's argument.
Q_DECLARE_METATYPE(Changes)

class TestCodeChart : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A placeholder that the code does not fill stays in the text, so "704[ibm-37|%2|%3]" shows
    // string 704 with only its first argument given.
    void initTestCase() {
        // Each string names its number and its arguments, so that a test sees which was used.
        SetStringLoader([](int id) { return std::to_string(id) + "[%1|%2|%3]"; });
    }

    void chartShowsTheTableAndItsDifferences_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<int>("legendId");
        QTest::newRow("e2a, as the standard") << true << Changes{} << res::IDS_CHART_NO_DIFFERENCES;
        QTest::newRow("e2a, one entry changed") << true << Changes{{0xC1, 0x42}} << res::IDS_CHART_ONE_DIFFERENCE;
        QTest::newRow("e2a, two changed") << true << Changes{{0xC1, 0x42}, {0x00, 0x7F}} << res::IDS_CHART_DIFFERENCES;
        // Offsets from 256 are the ANSI-to-EBCDIC table.
        QTest::newRow("a2e, two changed") << false << Changes{{256 + 0x41, 0xC2}, {256 + 0xFF, 0x00}}
                                          << res::IDS_CHART_DIFFERENCES;
        // Offset C1 lies in the first half of the pair, while this chart reads 256 to 511, so the
        // change must not be counted.
        QTest::newRow("a2e, the other table changed") << false << Changes{{0xC1, 0x42}} << res::IDS_CHART_NO_DIFFERENCES;
    }

    void chartShowsTheTableAndItsDifferences() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(Changes, changes);
        QFETCH(int, legendId);
        FixtureInstallation fixture;
        fixture.Install({kLatin});
        const QByteArray standard = standardPair();
        QByteArray stored = standard;
        // The cast keeps the bit pattern of values above 7F. Reading back goes through unsigned
        // char, since a signed char C2 would otherwise widen to FFFFFFC2.
        for (const auto& [offset, value] : changes)
            stored[offset] = static_cast<char>(value);
        fixture.StorePair("CP037", stored);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->OnCommand(ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);

        const chart::CodeChart chart = ChartOfShownTable(*document, QDate(2027, 1, 4));
        // Start of the shown half in the pair: ANSI 41 is read at 256 + 65 = 321.
        const int offset = ebcdicToAnsi ? 0 : 256;
        int differences = 0;
        for (int code = 0; code < 256; ++code) {
            const chart::ChartCell& cell = chart.cells[static_cast<std::size_t>(code)];
            QCOMPARE(cell.code, code);
            QCOMPARE(cell.entry, static_cast<unsigned>(static_cast<unsigned char>(stored[offset + code])));
            QCOMPARE(cell.standardEntry, static_cast<int>(static_cast<unsigned char>(standard[offset + code])));
            // The expectation comes from the row's change list, not from comparing bytes, so a row
            // must change an entry to a value other than the standard's.
            QCOMPARE(cell.differs, changes.count(offset + code) > 0);
            differences += cell.differs ? 1 : 0;
        }
        QCOMPARE(chart.differences, differences);
        QVERIFY(chart.hasStandard);
        // arg() replaces the lowest-numbered placeholder only: the label goes in for %1, and %3
        // stays as the mark of an unused argument.
        QCOMPARE(chart.heading, QString("700[Latin (37)|%1|%3]")
                                    .arg(QString::fromStdString(document->DirectionLabel())));
        // The date is passed in by the test, so the text does not depend on the day of the run.
        QCOMPARE(chart.details, QString("701[37|819|2027-01-04]"));
        const QString count = QString::number(differences);
        // Without differences the reference name is the first argument; otherwise the count comes
        // first and the name second. Two changes give "[2|ibm-37|%3]" after the string's number.
        QCOMPARE(chart.legend, legendId == res::IDS_CHART_NO_DIFFERENCES
                                   ? QString("704[ibm-37|%2|%3]")
                                   : QString("%1[%2|ibm-37|%3]").arg(legendId).arg(count));
        // The recorder was set up before the document started, so this covers the start and the
        // command as well as the chart.
        QCOMPARE(messages.Ids(), std::vector<int>{});
    }

    void cellsCarryTheCharactersOfTheEntrysSide_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("character");
        QTest::addColumn<bool>("isName");
        // EBCDIC C1 gives ANSI 41, whose character (ISO-8859-1) is 'A'.
        QTest::newRow("e2a letter") << true << 0xC1 << "A" << false;
        // EBCDIC 25 gives ANSI 0A, a control without a glyph, so the cell carries its name and
        // characterIsName is set.
        QTest::newRow("e2a control") << true << 0x25 << "LF" << true;
        QTest::newRow("e2a Latin-1") << true << 0x43 << QString::fromUtf8("ä") << false;
        // ANSI 5B '[' gives EBCDIC BA, whose character under ibm-37 is '['.
        QTest::newRow("a2e bracket") << false << 0x5B << "[" << false;
        // ANSI 20 gives EBCDIC 40, the space, which would be invisible in a cell and is therefore
        // named.
        QTest::newRow("a2e space") << false << 0x20 << "SP" << true;
    }

    void cellsCarryTheCharactersOfTheEntrysSide() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(int, code);
        QFETCH(QString, character);
        QFETCH(bool, isName);
        FixtureInstallation fixture;
        fixture.Install({kLatin});
        fixture.StorePair("CP037", standardPair());
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->OnCommand(ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
        // The cell is copied because the chart is a temporary that ends with this statement; a
        // reference into it would dangle.
        const chart::ChartCell cell = ChartOfShownTable(*document, QDate(2027, 1, 4)).cells[static_cast<std::size_t>(code)];
        QCOMPARE(cell.character, character);
        QCOMPARE(cell.characterIsName, isName);
    }

    // Code page 9999 has no reference pair, so there is nothing to differ from. Each standardEntry
    // is then -1, which no byte value can equal.
    void withoutAStandardNothingIsMarked() {
        FixtureInstallation fixture;
        fixture.Install({kUnknown});
        fixture.StorePair("CP9999", standardPair());
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const chart::CodeChart chart = ChartOfShownTable(*document, QDate(2027, 1, 4));
        QVERIFY(!chart.hasStandard);
        QCOMPARE(chart.differences, 0);
        for (const chart::ChartCell& cell : chart.cells) {
            QVERIFY(!cell.differs);
            QCOMPARE(cell.standardEntry, -1);
        }
        QCOMPARE(chart.legend, QString("705[ibm-9999|%2|%3]"));
        // The bytes still show, with the base set's characters.
        QCOMPARE(chart.cells[0xC1].entry, 0x41u);
        QCOMPARE(chart.cells[0xC1].character, QString("A"));
    }

    void layoutPutsEveryPartInItsPlace_data() {
        QTest::addColumn<QRectF>("page");
        QTest::addColumn<double>("lineHeight");
        QTest::addColumn<bool>("widthDecides");
        QTest::newRow("A4 portrait, points") << QRectF(42.5, 42.5, 510, 757) << 757 / 50.0 << true;
        QTest::newRow("A4 portrait, 1200 dpi") << QRectF(0, 0, 8503, 12614) << 12614 / 50.0 << true;
        // The height limits the grid here, so it stays narrower than the page.
        QTest::newRow("A4 landscape") << QRectF(0, 0, 757, 510) << 510 / 50.0 << false;
        // A negative left and a non-zero top show up any position computed from 0,0 instead of the
        // page's corner. The line height is 900 / 50 = 18.
        QTest::newRow("offset page") << QRectF(-300, 200, 400, 900) << 18.0 << true;
    }

    void layoutPutsEveryPartInItsPlace() {
        QFETCH(QRectF, page);
        QFETCH(double, lineHeight);
        QFETCH(bool, widthDecides);
        const chart::ChartLayout layout = chart::LayoutCodeChart(page, lineHeight);
        const double side = layout.cellSide;
        QVERIFY(side > 0);
        // The grid is as large as the page allows, centred, and takes the width on a tall page.
        QVERIFY(page.contains(layout.grid));
        QCOMPARE(qFuzzyCompare(layout.grid.width(), page.width()), widthDecides);
        QVERIFY(qAbs(layout.grid.center().x() - page.center().x()) < 1e-6 * page.width());
        // Top to bottom: heading, details, grid, legend, all within the page.
        QVERIFY(layout.heading.bottom() <= layout.details.top());
        QVERIFY(layout.details.bottom() < layout.grid.top());
        QVERIFY(layout.grid.bottom() < layout.legend.top());
        QVERIFY(page.contains(layout.heading) && page.contains(layout.legend));
        QVERIFY(layout.legend.height() >= 2 * lineHeight);
        // Cell edges are sums of doubles and may pass the grid's edge by a rounding error, so
        // containment is tested with a billionth of a cell side to spare.
        const double slack = side * 1e-9;
        const QRectF grid = layout.grid.adjusted(-slack, -slack, slack, slack);
        for (int code = 0; code < 256; ++code) {
            const QRectF cell = layout.cells[static_cast<std::size_t>(code)];
            QVERIFY(grid.contains(cell));
            QCOMPARE(cell.width(), side);
            QCOMPARE(cell.height(), side);
            // Row: the high digit, column: the low digit, beside the labels of both.
            QCOMPARE(cell.top(), layout.rowLabels[static_cast<std::size_t>(code / 16)].top());
            QCOMPARE(cell.left(), layout.columnLabels[static_cast<std::size_t>(code % 16)].left());
            if (code % 16 != 15)
                QCOMPARE(layout.cells[static_cast<std::size_t>(code + 1)].left(), cell.right());
            if (code < 240)
                QCOMPARE(layout.cells[static_cast<std::size_t>(code + 16)].top(), cell.bottom());
            // CellAt must invert the layout: the centre of each cell leads back to its code.
            QCOMPARE(chart::CellAt(layout, cell.center()), code);
        }
        // The grid includes its labels, so a point inside it need not lie on a cell; CellAt
        // answers -1 for a label.
        QCOMPARE(layout.rowLabels[0].left(), layout.grid.left());
        QCOMPARE(layout.columnLabels[0].top(), layout.grid.top());
        QCOMPARE(layout.rowLabels[0].top(), layout.columnLabels[0].bottom());
        QCOMPARE(chart::CellAt(layout, layout.rowLabels[3].center()), -1);
        QCOMPARE(chart::CellAt(layout, layout.heading.center()), -1);
    }

    // With a line height of 20 the legend alone needs at least 40 of the 60 units. The layout then
    // reports a cell side of 0, and CellAt finds nothing even for a point within the page.
    void aPageWithoutRoomGetsNoGrid() {
        const chart::ChartLayout layout = chart::LayoutCodeChart(QRectF(0, 0, 300, 60), 20);
        QCOMPARE(layout.cellSide, 0.0);
        QCOMPARE(chart::CellAt(layout, QPointF(150, 50)), -1);
    }
};

// Runs without a GUI application, as QRectF and QPointF belong to QtCore. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCodeChart)
#include "test_code_chart.moc"
