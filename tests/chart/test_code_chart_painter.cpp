// The chart as drawn: nothing outside its page whatever the names, and the marks of the
// entries that differ from the standard readable without colour.

#include "chart/code_chart_files.h"
#include "chart/code_chart_painter.h"
#include "tests/common/pdf_cells.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A chart whose cells show their code; every `step`-th differs from the standard.
chart::CodeChart sampleChart(const QString& name, const QString& legend, int step) {
    // The cells are plain numbers, so a test can work out which ones are marked: with `step` 7 the
    // codes 0, 7, 14 up to 252 differ, 37 in all.
    chart::CodeChart chart;
    chart.heading = name + QStringLiteral(": EBCDIC to ANSI");
    chart.details = QStringLiteral("Host code page 37, base character set 819, printed 2027-01-04");
    chart.legend = legend;
    for (int code = 0; code < 256; ++code) {
        chart::ChartCell& cell = chart.cells[static_cast<std::size_t>(code)];
        cell.code = code;
        cell.entry = static_cast<unsigned>(code);
        // Codes 0x21 to 0x7E show themselves and the others an x, the blank among them, so no cell
        // is left without ink.
        cell.character = QString(QChar(code >= 0x21 && code < 0x7F ? code : 'x'));
        // The test for a positive step comes first because a remainder by 0 is undefined. A step
        // of 0 marks nothing, and any positive step marks code 0.
        cell.differs = step > 0 && code % step == 0;
        // The remainder keeps the standard's entry within a byte: with `step` 5 code 255 differs,
        // and its standard entry is 0, not 256.
        cell.standardEntry = cell.differs ? (code + 1) % 256 : code;
        // Counted along with the flags, so the total cannot disagree with the cells.
        chart.differences += cell.differs ? 1 : 0;
    }
    chart.hasStandard = true;
    return chart;
}

// qGray runs from 0 for black to 255 for white. Below 96 only strong ink counts, so a pale fill
// reads as paper.
bool dark(QRgb pixel) { return qGray(pixel) < 96; }

} // namespace

class TestCodeChartPainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingIsDrawnOutsideThePage_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("legend");
        // Nine times 25 characters and the four of the number make 229; sampleChart then adds the
        // direction behind them.
        const QString longName = QString(QStringLiteral("Very long code page name ")).repeated(9) + "(37)";
        const QString longLegend = QString(QStringLiteral("Entries differ from the standard Some Long Name (37). ")).repeated(8);
        QTest::newRow("portrait, short texts") << QSize(600, 850) << "Latin (37)" << "1 entry differs.";
        QTest::newRow("portrait, 240-character name") << QSize(600, 850) << longName << "1 entry differs.";
        QTest::newRow("portrait, long legend") << QSize(600, 850) << "Latin (37)" << longLegend;
        QTest::newRow("landscape, both long") << QSize(850, 600) << longName << longLegend;
    }

    void nothingIsDrawnOutsideThePage() {
        QFETCH(QSize, size);
        QFETCH(QString, name);
        QFETCH(QString, legend);
        // The page sits inside a margin that must stay white.
        const int margin = 40;
        // The image is 80 pixels wider and higher than the page: 680 by 930 for a page of 600 by
        // 850.
        QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
        image.fill(Qt::white);
        // The page starts at (40, 40) and not at the origin, so a painter that ignored the
        // rectangle's position would leave ink in the margin.
        const QRectF page(margin, margin, size.width(), size.height());
        QPainter painter(&image);
        const chart::ChartLayout layout = chart::PaintCodeChart(painter, sampleChart(name, legend, 7), page);
        painter.end();
        // An empty drawing would leave the margin white too, so the cells must have a size first.
        QVERIFY(layout.cellSide > 0);
        int outside = 0;
        // One pixel of tolerance is left for lines along the page's edge: across a page from 40 to
        // 640, ink at 39 passes and ink at 38 counts. Even a pale tint counts, because the
        // comparison is with pure white.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!page.adjusted(-1, -1, 1, 1).contains(QPointF(x, y)) && image.pixel(x, y) != qRgb(255, 255, 255))
                    ++outside;
        QCOMPARE(outside, 0);
        // The heading is drawn, and its end (the number) is on the page.
        int headingInk = 0;
        for (int y = int(layout.heading.top()); y < int(layout.heading.bottom()); ++y)
            for (int x = int(layout.heading.left()); x < int(layout.heading.right()); ++x)
                headingInk += dark(image.pixel(x, y)) ? 1 : 0;
        QVERIFY(headingInk > 0);
    }

    void longTextsKeepTheirEnds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("legend");
        const QString longName = QString(QStringLiteral("Very long code page name ")).repeated(9) + "(37)";
        const QString longLegend =
            QString(QStringLiteral("Entries differ from the standard Some Long Name (37). ")).repeated(8) + "Final.";
        // Each row stretches one text and keeps the other short, while both endings are checked in
        // both rows.
        QTest::newRow("240-character name") << longName << "Final.";
        QTest::newRow("legend of eight sentences") << "Latin (37)" << longLegend;
    }

    void longTextsKeepTheirEnds() {
        QFETCH(QString, name);
        QFETCH(QString, legend);
        QTemporaryDir folder;
        // The folder and the file in it go when `folder` leaves scope, so the PDF is read back
        // within this test.
        const std::string path = QFile::encodeName(folder.filePath("chart.pdf")).toStdString();
        QVERIFY(chart::WriteCodeChart(sampleChart(name, legend, 7), path, chart::ChartFileFormat::Pdf).done);
        QString text;
        // Words are joined by single blanks so that a phrase of several words can be searched for.
        // If pdftotext cannot be run the list is empty, and the checks below fail.
        for (const PdfWord& word : ReadPdfWords(QString::fromStdString(path)))
            text += word.text + QLatin1Char(' ');
        // A name too long for the line is cut in its middle: its number and the direction stay.
        QVERIFY2(text.contains("(37): EBCDIC to ANSI"), qPrintable(text.left(300)));
        QVERIFY2(text.contains("Final."), qPrintable(text.right(300)));
    }

    void differencesAreMarkedByShapeNotColourAlone() {
        QImage image(QSize(600, 850), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const chart::ChartLayout layout =
            chart::PaintCodeChart(painter, sampleChart("Latin (37)", "legend", 5), QRectF(0, 0, 600, 850));
        painter.end();
        // Gray only: a corner of solid ink and a thicker frame, where colour is gone.
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        // With `step` 5 the codes 0 and 5 differ while 1 and 2 do not, so each mark is tested both
        // present and absent.
        for (int code : {0, 5, 1, 2}) {
            const QRectF cell = layout.cells[static_cast<std::size_t>(code)];
            const bool differs = code % 5 == 0;
            // 8 percent in from the corner lies past an ordinary frame but within the corner mark:
            // in a cell 30 pixels wide that is 2.4, rounded to pixel 2.
            const QPoint corner = (cell.topLeft() + QPointF(cell.width() * 0.08, cell.height() * 0.08)).toPoint();
            // QImage::pixel gives an RGB value for a grayscale image as well, so `dark` needs no
            // second form.
            QCOMPARE(dark(gray.pixel(corner)), differs);
            // The frame: ink a little inside the left edge, halfway down.
            const QPoint frame = (QPointF(cell.left() + cell.width() * 0.035, cell.center().y())).toPoint();
            QCOMPARE(dark(gray.pixel(frame)), differs);
        }
    }
};

// The macro's main creates the application object that drawing text needs. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCodeChartPainter)
#include "test_code_chart_painter.moc"
