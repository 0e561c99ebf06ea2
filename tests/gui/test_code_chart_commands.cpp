// File > Print and File > Export Code Chart in the main window: the chart printed through
// Qt's PDF printer and read back cell by cell, the files of both formats, and the messages
// for a file or printer that cannot be written.

#include "chart/code_chart_files.h"
#include "chart/code_chart_painter.h"
#include "dialogs/code_chart_commands.h"
#include "resources/resource_ids.h"
#include "tests/common/pdf_cells.h"
#include "tests/gui/started_window.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

// The page the printer was set up with, as the chart is painted on it.
struct PrinterPage {
    // Dots per inch; divided by 72 it gives the printer's pixels per PDF point.
    int resolution = 0;
    // The printable area in printer pixels with its corner at 0,0, the same frame the expected
    // layout is computed in.
    QRectF paintPixels;
    // Where that area begins on the sheet, in points. Words read from the PDF are placed from the
    // sheet's corner, so this is subtracted first.
    QPointF paintOriginPoints;
};

// A file that cannot be opened gives an empty array, so comparing it with a signature fails for a
// missing file too.
QByteArray head(const QString& path, int size) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(size) : QByteArray();
}

} // namespace

// The two hooks installed in initTestCase stand in for the printer and file dialogs. A test steers
// them through m_output and m_chosen, triggers the menu action, then reads the file, the messages
// and the status bar.
class TestCodeChartCommands : public QObject {
    Q_OBJECT

    QString m_output;           // where the printer writes
    // No value means the chooser was cancelled.
    std::optional<QString> m_chosen;  // what the file chooser answers
    QString m_suggested;
    PrinterPage m_page;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(LoadLanguageForTests());
        // The hook answers from the members at the moment of the call, so a test sets m_output
        // before it triggers the action.
        SetChartPrinterSetup([this](QWidget*, QPrinter& printer) {
            // An empty path plays the user who cancels the print dialog.
            if (m_output.isEmpty())
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_output);
            // The page figures are read after the PDF format is set, because they belong to the
            // print engine that this format selects.
            m_page.resolution = printer.resolution();
            m_page.paintPixels = QRectF(0, 0, printer.width(), printer.height());
            m_page.paintOriginPoints = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
            return true;
        });
        SetChartFileChooser([this](QWidget*, const QString& suggested) {
            m_suggested = suggested;
            return m_chosen;
        });
    }

    // The hooks hold a pointer to this object and must not outlive it.
    void cleanupTestCase() {
        SetChartPrinterSetup(nullptr);
        SetChartFileChooser(nullptr);
    }

    // Runs before each data row as well, so a test that sets neither path starts with both dialogs
    // answering "cancel".
    void init() {
        m_output.clear();
        m_chosen.reset();
        m_suggested.clear();
    }

    void printedPdfHoldsEveryCell_data() {
        QTest::addColumn<int>("direction");
        QTest::newRow("EBCDIC to ANSI") << res::ID_SHOW_EBCDIC_TO_ANSI;
        QTest::newRow("ANSI to EBCDIC") << res::ID_SHOW_ANSI_TO_EBCDIC;
    }

    void printedPdfHoldsEveryCell() {
        QFETCH(int, direction);
        StartedWindow w;
        QVERIFY(w.Ready());
        QTemporaryDir folder;
        m_output = folder.filePath("printed.pdf");
        // The chart shows the table on screen, so the direction has to be switched before
        // printing.
        w.frame->OnCommand(direction);
        QAction* print = w.frame->Action(res::ID_PRINT_CHART);
        QVERIFY(print && print->isEnabled());
        print->trigger();
        QVERIFY(QFile::exists(m_output));
        QCOMPARE(w.messages.Ids(), std::vector<int>{});
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(m_output),
                 qPrintable(w.frame->statusBar()->currentMessage()));

        // The test pair differs from the standard nearly everywhere: each cell carries the
        // standard's entry as well.
        const chart::CodeChart expected = ChartOfShownTable(*w.document, QDate::currentDate());
        // Guards the test itself: with few differences the comparison below would hardly touch the
        // standard's entries.
        QVERIFY(expected.differences > 200);
        // Built from the page size noted by the printer hook, so the cell rectangles match those
        // the chart was painted in.
        const chart::ChartLayout layout =
            chart::LayoutCodeChart(m_page.paintPixels, chart::ChartLineHeight(m_page.paintPixels));
        // At 600 dots per inch this is 8.33 pixels for each point.
        const double scale = m_page.resolution / 72.0;
        const std::array<QStringList, 256> cells =
            WordsByCell(ReadPdfWords(m_output), layout, [this, scale](QPointF point) {
                // From sheet points to chart pixels: with an origin of 36 and a scale of 8.33, a
                // word at 108 points lies at (108 - 36) * 8.33 = 600 pixels.
                return (point - m_page.paintOriginPoints) * scale;
            });
        for (int code = 0; code < 256; ++code) {
            const chart::ChartCell& cell = expected.cells[static_cast<std::size_t>(code)];
            QCOMPARE(cell.entry, w.document->ShownEntry(code));
            // Compared with QVERIFY2 so that a failure names the cell and prints both word lists.
            QVERIFY2(cells[static_cast<std::size_t>(code)] == ExpectedCellWords(cell),
                     qPrintable(QString::asprintf("cell %02X: ", code) + cells[static_cast<std::size_t>(code)].join(' ') +
                                " instead of " + ExpectedCellWords(cell).join(' ')));
        }
    }

    void cancelledPrintingPrintsNothing() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.frame->Action(res::ID_PRINT_CHART)->trigger();  // the setup answers "cancel"
        QCOMPARE(w.messages.Ids(), std::vector<int>{});
        QCOMPARE(w.frame->statusBar()->currentMessage(), QString());
    }

    void aPrinterThatCannotStartIsReported() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QTemporaryDir folder;
        // The parent folder does not exist, so the printer cannot create its file.
        m_output = folder.filePath("no folder/printed.pdf");
        w.frame->Action(res::ID_PRINT_CHART)->trigger();
        QCOMPARE(w.messages.Ids(), std::vector<int>{res::IDS_PRINT_FAILED});
        QVERIFY(!QFile::exists(m_output));
    }

    void exportWritesTheFormatItsNameSays_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("pdf") << "chart.pdf" << QByteArray("%PDF");
        QTest::newRow("svg") << "chart.svg" << QByteArray("<?xml");
        // The extension is matched without regard to case.
        QTest::newRow("upper-case extension") << "CHART.SVG" << QByteArray("<?xml");
    }

    void exportWritesTheFormatItsNameSays() {
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        StartedWindow w;
        QVERIFY(w.Ready());
        QTemporaryDir folder;
        m_chosen = folder.filePath(file);
        w.frame->Action(res::ID_EXPORT_CHART)->trigger();
        QCOMPARE(w.messages.Ids(), std::vector<int>{});
        // Reads just as many bytes as the expected signature has, so the format is judged by
        // content and not by name.
        QCOMPARE(head(*m_chosen, start.size()), start);
        // The suggestion comes from the code page's name and ends in .pdf, whichever format is
        // then chosen.
        QVERIFY(m_suggested.endsWith("/Beta (273).pdf"));
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(*m_chosen),
                 qPrintable(w.frame->statusBar()->currentMessage()));
    }

    void exportRefusalsLeaveNoFile_data() {
        QTest::addColumn<QString>("file");
        // The folder exists here, so the extension alone causes the refusal.
        QTest::newRow("no format") << "chart.png";
        // The format is known here, so the missing folder alone causes the refusal.
        QTest::newRow("no folder") << "missing/chart.pdf";
    }

    void exportRefusalsLeaveNoFile() {
        QFETCH(QString, file);
        StartedWindow w;
        QVERIFY(w.Ready());
        QTemporaryDir folder;
        m_chosen = folder.filePath(file);
        std::string detail;
        // Takes the place of the window's message recorder during the export, to catch the detail
        // text along with the id.
        const MessageHandler previous = SetMessageHandler([&detail](int id, MessageIcon, MessageButtons) {
            detail = std::to_string(id) + " " + TakeMessageDetail();
            return MessageAnswer::Ok;
        });
        w.frame->Action(res::ID_EXPORT_CHART)->trigger();
        // Put back before the checks: a failing check returns at once, and the handler refers to
        // the local variable detail.
        SetMessageHandler(previous);
        // The detail begins with the full path and a colon; the reason after it is left open.
        QVERIFY2(QString::fromStdString(detail).startsWith(QString::number(res::IDS_CHART_EXPORT_FAILED) + " " + *m_chosen + ": "),
                 detail.c_str());
        QVERIFY(QDir(folder.path()).isEmpty());
        QCOMPARE(w.frame->statusBar()->currentMessage(), QString());
    }
};

QTEST_MAIN(TestCodeChartCommands)
#include "test_code_chart_commands.moc"
