// cartela-tool chart: the code chart of a table written as PDF and SVG, read back cell by
// cell, and refused with a clear message where it cannot be written.

#include "chart/code_chart_files.h"
#include "chart/code_chart_painter.h"
#include "chart/code_chart.h"
#include "dialogs/code_chart_commands.h"
#include "platform/language_file.h"
#include "resources/resource_ids.h"
#include "tests/tool/tool_process.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/common/pdf_cells.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/resource.h>

namespace {

const QString kTool = QStringLiteral(CARTELA_TOOL);
// The tool's language library is looked for beside the tool. Both constants are set up in the
// order of their definition, so this one has to follow kTool.
const QString kLanguageLibrary = QFileInfo(kTool).dir().filePath("cartela.eng");

const FixtureCodePage kLatin{"Latin (37)", "CP037", 37, 819};
// Carries the same code page and base numbers as kLatin, so both are measured against the same
// reference; what differs is the table stored for them.
const FixtureCodePage kFaults{"Faults (37)", "CPFAULT", 37, 819};

struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the tool; with `fileSizeLimit`, the files it writes may not grow past it (ulimit -f).
Run runTool(const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY, const QString& folder = QString()) {
    const ToolProcess run =
        RunToolProcess(kTool, arguments, {}, fileSizeLimit == RLIM_INFINITY ? 0 : fileSizeLimit, folder);
    return {run.status, QString::fromLocal8Bit(run.out), QString::fromLocal8Bit(run.err)};
}

// The chart the editor's document makes of the same table today.
chart::CodeChart expectedChart(const char* name, bool ebcdicToAnsi) {
    MessageRecorder messages;
    auto document = StartDocument();
    // Gives an empty chart when the document does not start or open the code page; QVERIFY is no
    // choice here, since its plain return fits void functions.
    if (!document || !document->OpenCodePage(name, false))
        return {};
    // The command picks the direction shown, and the chart is made of the table shown, so it must
    // come first. The date is passed in because the tool's chart bears the day it was made.
    document->OnCommand(ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
    return ChartOfShownTable(*document, QDate::currentDate());
}

// Where a point of the PDF page (points from the sheet's top left) lies in the painter's
// coordinates of the chart file.
QPointF pdfToChart(QPointF point) {
    // The painter's origin is the corner inside the margins, so these come off before scaling. A
    // point is 1/72 inch: at a resolution of 144, for example, 10 points inside the margin become
    // 20 units.
    const QMarginsF margins = chart::ChartPageLayout().margins(QPageLayout::Point);
    const double scale = chart::kChartPdfResolution / 72.0;
    return QPointF((point.x() - margins.left()) * scale, (point.y() - margins.top()) * scale);
}

// Returns the text elements in document order and the title through `title`. A file that does not
// open gives an empty list and leaves `title` as it was.
QStringList svgTexts(const QString& path, QString& title) {
    QFile file(path);
    QStringList texts;
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
        else if (xml.name() == QLatin1String("title"))
            title = xml.readElementText();
    }
    // The loop also ends on malformed XML. Replacing the texts by the parser's message makes the
    // comparison fail with the reason in view, not with a list cut short.
    if (xml.hasError())
        texts = QStringList{QStringLiteral("XML error: ") + xml.errorString()};
    return texts;
}

} // namespace

class TestToolChart : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureInstallation> m_fixture;
    std::unique_ptr<QTemporaryDir> m_folder;

private Q_SLOTS:
    void initTestCase() {
        // The tool's texts, for the chart expected here.
        QVERIFY(language::Load(kLanguageLibrary));
    }
    void cleanupTestCase() { language::Unload(); }

    // Runs before each test and each data row, so a test finds an empty output folder and a fresh
    // installation. The refusal test relies on that emptiness when it lists the folder.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        m_fixture = std::make_unique<FixtureInstallation>();
        m_fixture->WriteRelations(FixtureInstallation::RelationsText({kLatin, kFaults}));
        m_fixture->StorePair("CP037", DemoPair("CP037"));
        m_fixture->StorePair("CPFAULT", DemoPair("CPFAULT"));
    }
    void cleanup() {
        m_fixture.reset();
        m_folder.reset();
    }

    void pdfHoldsEveryCellWithItsCharacter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<int>("differences");
        QTest::newRow("as the standard, e2a") << "Latin (37)" << true << 0;
        QTest::newRow("as the standard, a2e") << "Latin (37)" << false << 0;
        QTest::newRow("faults, a2e") << "Faults (37)" << false << 4;
    }

    void pdfHoldsEveryCellWithItsCharacter() {
        QFETCH(QString, name);
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(int, differences);
        const QString path = m_folder->filePath("chart.pdf");
        const Run run = runTool({"chart", name, path, "--direction", ebcdicToAnsi ? "e2a" : "a2e"});
        // Compared before the status, so that a failure shows the tool's own message.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(path), qPrintable(run.out));

        const chart::CodeChart expected = expectedChart(name.toLocal8Bit().constData(), ebcdicToAnsi);
        QCOMPARE(expected.differences, differences);
        const std::vector<PdfWord> words = ReadPdfWords(path);
        QVERIFY2(!words.empty(), "pdftotext read no words");
        // The layout is computed here from the page and line height for the PDF format, which
        // gives the place of each cell. WordsByCell then sorts the words into cells by position,
        // with pdfToChart bringing the PDF's points into the layout's coordinates.
        const QRectF page = chart::ChartFilePage(chart::ChartFileFormat::Pdf);
        const chart::ChartLayout layout = chart::LayoutCodeChart(page, chart::ChartLineHeight(page));
        const std::array<QStringList, 256> cells = WordsByCell(words, layout, pdfToChart);
        for (int code = 0; code < 256; ++code)
            QVERIFY2(cells[static_cast<std::size_t>(code)] ==
                         ExpectedCellWords(expected.cells[static_cast<std::size_t>(code)]),
                     qPrintable(QString::asprintf("cell %02X: ", code) + cells[static_cast<std::size_t>(code)].join(' ')));
        // Words are joined with blanks so that phrases of several words, such as "code page 37",
        // can be found.
        QString text;
        for (const PdfWord& word : words)
            text += word.text + ' ';
        QVERIFY2(text.contains(name), qPrintable(text.left(200)));
        QVERIFY(text.contains("code page 37") && text.contains("819") &&
                text.contains(QDate::currentDate().toString(Qt::ISODate)));
    }

    void theInstallationFolderMayBeGiven() {
        // Run from elsewhere, the command still draws: it is found after -C FOLDER.
        const QString path = m_folder->filePath("chart.pdf");
        const Run run = runTool({"-C", m_fixture->Root() + "/install", "chart", "Latin (37)", path}, RLIM_INFINITY,
                                m_folder->path());
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(ReadPdfWords(path).empty(), false);
    }

    void svgHoldsTheSameChart() {
        // The ending is in capitals: the format has to be chosen whatever the case of the file
        // name.
        const QString path = m_folder->filePath("chart.SVG");
        const Run run = runTool({"chart", "Faults (37)", path, "--direction", "a2e"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QString title;
        const QStringList texts = svgTexts(path, title);
        const chart::CodeChart expected = expectedChart("Faults (37)", false);
        QCOMPARE(title, expected.heading);
        // Each cell's texts in the order drawn, after the heading, details and labels.
        QStringList cellTexts;
        for (const chart::ChartCell& cell : expected.cells)
            cellTexts << ExpectedCellWords(cell);
        // Two texts for heading and details, then 32 labels; the first cell's text follows at
        // index 34.
        const qsizetype cellsFrom = 2 + 32;
        QVERIFY2(texts.size() > cellsFrom + cellTexts.size(), qPrintable(texts.join('|').left(300)));
        QCOMPARE(texts.mid(0, 2), (QStringList{expected.heading, expected.details}));
        // The cells are compared as one flat list, so a text too many or too few in one cell
        // shifts what follows and fails.
        QCOMPARE(texts.mid(cellsFrom, cellTexts.size()), cellTexts);
        // The legend, wrapped into lines.
        QCOMPARE(texts.mid(cellsFrom + cellTexts.size()).join(' '), expected.legend);
    }

    void refusalsNameTheFileAndTheReason_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no format") << "chart.png" << "Latin (37)" << 2 << "chart.png: the file name must end in .pdf or .svg";
        // The message ends at the colon: the row fixes the file named and leaves the wording of
        // the reason open.
        QTest::newRow("no folder") << "missing/chart.pdf" << "Latin (37)" << 2 << "missing/chart.pdf: ";
        QTest::newRow("unknown code page") << "chart.pdf" << "Nowhere (1)" << 2 << "Nowhere (1)";
    }

    void refusalsNameTheFileAndTheReason() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QString path = m_folder->filePath(file);
        const Run run = runTool({"chart", name, path});
        QCOMPARE(run.status, status);
        QVERIFY2(run.err.startsWith("cartela-tool") && run.err.contains(message), qPrintable(run.err));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(run.out, QString());
        // Neither a chart nor the folder "missing" may have been made by a refused run.
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void aFailedWriteLeavesTheOldFile() {
        const QString path = m_folder->filePath("kept.pdf");
        {
            // The block closes the file, which writes the buffered bytes to disk before the tool
            // starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old chart");
        }
        // The chart is larger than the disk lets the tool write.
        const Run run = runTool({"chart", "Latin (37)", path}, 4096);
        // The limit is 4096 bytes. Status 2 with the path in the message means that the tool
        // noticed the failed write and reported it.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(path), qPrintable(run.err));
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("old chart"));
    }
};

QTEST_GUILESS_MAIN(TestToolChart)
#include "test_tool_chart.moc"
