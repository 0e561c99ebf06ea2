// A main window that resizes: the cells take the room, long texts are cut with the whole
// text in a tip, and place, size, toggles and direction come back at the next start.

#include "tests/gui/started_window.h"

#include "mainwindow/elided_label.h"
#include "mainwindow/window_settings.h"
#include "resources/resource_ids.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>

namespace {

/// Resizes the main window and lets its layout follow at once.
void resizeFrame(StartedWindow& w, QSize size) {
    // Activating the layout and then handling the queued events lets callers read the sizes of
    // child widgets right after the call, without waiting for the event loop.
    w.frame->resize(size);
    w.frame->layout()->activate();
    QCoreApplication::processEvents();
}

/// The [Window] section of the window's profile, as lines to start another window with.
std::string windowSection(const StartedWindow& w) {
    // An unreadable profile and one without the section both give an empty string, which
    // settingsComeBack checks for before it starts a second window.
    QFile profile(QString::fromStdString(w.fixture.ProfilePath()));
    if (!profile.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLocal8Bit(profile.readAll());
    // The text is taken from the section's header to the end of the file, so a section that
    // followed it would come along.
    const qsizetype at = text.indexOf("[Window]");
    return at < 0 ? std::string() : text.mid(at).toStdString();
}

const std::string kLongName(120, 'L');

} // namespace

// The window tests each build their own StartedWindow as a local object.
// badSettingsAreNamedAndLeftOut needs no window: it calls ReadWindowSettings and
// WriteWindowSettings on a file of its own.
class TestWindowSize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The texts must be loaded before any test runs, as settingsComeBack compares the caption with
    // them. If this check fails, Qt Test does not run the test functions.
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    void grownWindowGivesTheCellsTheRoom() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // These measures have to be taken before the first resize, because they are the base for
        // all later comparisons.
        const QSize fitted = w.frame->size();
        const int cellWidth = w.view->CellWidth();
        const int cellHeight = w.view->CellHeight();
        // Not the size of a widget but two distances: the width is the room right of the grid, the
        // height the room below it.
        const QSize roomRight(w.view->width() - w.Grid()->geometry().right(), w.view->height() - w.Grid()->geometry().bottom());

        // Never below the fitted size.
        resizeFrame(w, fitted - QSize(100, 100));
        // QWidget::resize stays within the minimum size, so asking for 100 pixels less each way
        // must change nothing.
        QCOMPARE(w.frame->size(), fitted);

        resizeFrame(w, QSize(1200, 900));
        QCOMPARE(w.frame->size(), QSize(1200, 900));
        QVERIFY(w.view->CellWidth() > cellWidth + 20);
        QVERIFY(w.view->CellHeight() > cellHeight + 10);
        // Every cell is as large as the others, and the room beside and below the grid stays.
        for (int i = 0; i < 17; ++i) {
            // Codes start at index 1, so there are 17 columns and rows: 16 for the half bytes and
            // index 0 before them. A column or row is one pixel larger than the cell size the view
            // reports.
            QCOMPARE(w.Grid()->columnWidth(i), w.view->CellWidth() + 1);
            QCOMPARE(w.Grid()->rowHeight(i), w.view->CellHeight() + 1);
        }
        QVERIFY(w.view->width() - w.Grid()->geometry().right() >= roomRight.width());
        // Equal columns can leave up to 16 pixels that do not divide by 17. With 33 pixels more,
        // each column gets 1 and 16 are left over, so the room may grow, but by less than 17.
        QVERIFY(w.view->width() - w.Grid()->geometry().right() < roomRight.width() + 17);
        QVERIFY(w.view->height() - w.Grid()->geometry().bottom() >= roomRight.height());
        // The grid's own geometry is relative to its parent. It is mapped to the frame so that it
        // can be compared with the status bar, whose geometry is in the frame's coordinates.
        const QRect gridInFrame(w.Grid()->mapTo(w.frame.get(), QPoint(0, 0)), w.Grid()->size());
        QVERIFY(gridInFrame.bottom() < w.frame->statusBar()->geometry().top());
        // The editor lies on its cell, one selected before the resize included.
        const auto editorOnCell = [&w](int code) {
            // The high half byte gives the row and the low one the column, both moved by 1: 0x5A
            // lies in row 6, column 11.
            const QRect cell = w.Grid()->visualRect(w.Grid()->Cell((code >> 4) + 1, (code & 15) + 1));
            // visualRect answers in viewport coordinates, hence the mapping to the view before the
            // comparison with the editor's geometry. The editor is one pixel smaller each way than
            // the cell's rectangle.
            const QRect inside(w.Grid()->viewport()->mapTo(w.view, cell.topLeft()), cell.size() - QSize(1, 1));
            return w.view->Editor()->geometry() == inside;
        };
        // The first and the last code are opposite corners of the grid; an error in the cell size
        // that adds up over the columns would show at 0xFF.
        for (int code : {0x00, 0xFF}) {
            w.Select(code);
            QVERIFY2(editorOnCell(code), qPrintable(QString::number(code)));
        }
        // The cell is selected before the window grows and not selected again, so only the resize
        // itself can have moved the editor.
        resizeFrame(w, QSize(1000, 800));
        w.Select(0x5A);
        resizeFrame(w, QSize(1200, 900));
        QVERIFY(editorOnCell(0x5A));
        QCOMPARE(w.view->EditRow(), 6);
        // Smaller again, the cells go back to their fitted size.
        resizeFrame(w, fitted);
        // This also shows that grown cells do not raise the window's minimum size; otherwise the
        // frame could not shrink to the fitted size again.
        QCOMPARE(w.view->CellWidth(), cellWidth);
        QCOMPARE(w.view->CellHeight(), cellHeight);
        QVERIFY(w.frame->windowFlags() & Qt::WindowMaximizeButtonHint);
    }

    void longTextsAreCutWithTheWholeTextInATip() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // A long name as the properties give it before it is saved.
        installation::CodePageProperties properties = *w.document->OpenProperties();
        // Only the copy changes here; the document gets the name through SetOpenProperties.
        properties.name = kLongName;
        w.document->SetOpenProperties(properties);
        const QString whole = w.view->Caption()->toolTip();
        // Only the end is compared, because the caption starts with the text for the direction.
        QVERIFY2(whole.endsWith(QString::fromStdString(kLongName) + " (273)"), qPrintable(whole));
        // U+2026 is the ellipsis that marks a cut text.
        QVERIFY(w.view->Caption()->text().endsWith(QChar(0x2026)));
        QVERIFY(w.view->Caption()->text().size() < whole.size());

        const QString description = QString("The description of the selected cell, ") + QString(80, 'd');
        w.frame->ShowCellDescription(description);
        // The search takes the first label directly in the status bar, whatever its name. The cast
        // gives null if that is not an ElidedLabel, and the next check then stops the test before
        // the pointer is used.
        auto* pane = qobject_cast<ElidedLabel*>(w.frame->statusBar()->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly));
        QVERIFY(pane);
        // The pane keeps the whole description in text() and gives the cut one as ShownText(),
        // whereas the caption's text() is itself the cut text.
        QCOMPARE(pane->text(), description);
        QVERIFY(pane->ShownText().endsWith(QChar(0x2026)));
        QCOMPARE(pane->toolTip(), description);

        // Wide enough, both show whole, without a tip.
        resizeFrame(w, QSize(1600, 900));
        QVERIFY2(w.view->Caption()->text().endsWith(QString::fromStdString(kLongName) + " (273)"),
                 qPrintable(w.view->Caption()->text()));
        // Qt shows no tip for an empty text, so the tip has to be cleared once the caption fits,
        // not just left as it was.
        QCOMPARE(w.view->Caption()->toolTip(), QString());
        QCOMPARE(pane->ShownText(), description);
        QCOMPARE(pane->toolTip(), QString());
        // The toolbar's list grows with the window; each entry carries its whole name.
        const QComboBox* list = w.ToolBar()->findChild<QComboBox*>();
        QVERIFY(list->width() > 180);
        QCOMPARE(list->itemData(0, Qt::ToolTipRole).toString(), list->itemText(0));
    }

    // Across the three rows each of the four switches is tried both on and off.
    void settingsComeBack_data() {
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<bool>("characters");
        QTest::addColumn<bool>("differences");
        QTest::addColumn<bool>("ansiToEbcdic");
        QTest::newRow("resized, as started") << false << false << true << false;
        QTest::newRow("characters, ANSI to EBCDIC") << false << true << true << true;
        QTest::newRow("maximised, no differences") << true << false << false << false;
    }

    void settingsComeBack() {
        QFETCH(bool, maximized);
        QFETCH(bool, characters);
        QFETCH(bool, differences);
        QFETCH(bool, ansiToEbcdic);
        // Only the section's text and the place leave the inner block. The first window is
        // destroyed at its end, before the second one starts.
        std::string section;
        QRect place;
        {
            StartedWindow first;
            QVERIFY(first.Ready());
            resizeFrame(first, QSize(700, 560));
            first.frame->move(23, 17);
            // Taken after the move and before maximising, so it is the place the window has to
            // return to when it is no longer maximised.
            place = first.frame->geometry();
            // The command toggles, so it is sent only if the window does not yet have the wanted
            // state; sent regardless, it could switch the wanted state off.
            if (characters != first.view->CellLook().ShowsCharacters())
                first.frame->OnCommand(res::ID_VIEW_CHARACTERS);
            if (differences != first.view->CellLook().ShowsDifferences())
                first.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
            if (ansiToEbcdic)
                first.frame->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
            if (maximized)
                first.frame->showMaximized();
            // The profile is read only after the window has agreed to close, and while the first
            // window's fixture still exists to give the path.
            QVERIFY(first.frame->close());
            section = windowSection(first);
        }
        // Without this check the second window would start with its defaults, and the row
        // "resized, as started" could hide part of the loss.
        QVERIFY2(!section.empty(), "the window kept nothing");
        StartedWindow second(std::nullopt, {"Beta (273)"}, {}, section);
        QVERIFY(second.Ready());
        QCOMPARE(second.frame->isMaximized(), maximized);
        // While maximised, geometry() gives the maximised rectangle; normalGeometry() gives the
        // one to go back to.
        const QRect normal = maximized ? second.frame->normalGeometry() : second.frame->geometry();
        QCOMPARE(normal, place);
        QCOMPARE(second.view->CellLook().ShowsCharacters(), characters);
        QCOMPARE(second.view->CellLook().ShowsDifferences(), differences);
        // The document reports the opposite direction to the one the column names, hence the
        // negation.
        QCOMPARE(second.document->ShowsEbcdicToAnsi(), !ansiToEbcdic);
        QVERIFY(second.view->Caption()->text().startsWith(
            language::String(ansiToEbcdic ? res::IDS_DIRECTION_ANSI_TO_EBCDIC : res::IDS_DIRECTION_EBCDIC_TO_ANSI)));
        // What the first window wrote must be read without any message.
        QCOMPARE(second.messages.Ids(), std::vector<int>());
    }

    void placeOffEveryScreenIsNotTaken() {
        StartedWindow w(std::nullopt, {"Beta (273)"}, {}, "[Window]\r\nGeometry=-30000 -30000 700 560\r\n");
        QVERIFY(w.Ready());
        QVERIFY(w.frame->screen()->availableGeometry().intersects(w.frame->geometry()));
        // The size 700 x 560 would be valid by itself, but it is dropped along with the place: the
        // window starts at its minimum size.
        QCOMPARE(w.frame->size(), w.frame->minimumSize());
    }

    void badSettingsAreNamedAndLeftOut_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("problem");
        QTest::newRow("three numbers") << "Geometry=1 2 3" << "[Window] Geometry=1 2 3: not four whole numbers";
        QTest::newRow("letters") << "Geometry=a b c d" << "Geometry=a b c d: not four whole numbers";
        // These are four whole numbers, so the line passes the check on the count and fails only
        // on the width of 0.
        QTest::newRow("no width") << "Geometry=10 10 0 300" << "width and height must be from 1 to 100000";
        QTest::newRow("a switch of 2") << "Characters=2" << "[Window] Characters=2: not 0 or 1";
        QTest::newRow("maximised yes") << "Maximized=yes" << "[Window] Maximized=yes: not 0 or 1";
        QTest::newRow("a direction") << "Direction=ebcdic" << "[Window] Direction=ebcdic: not e2a or a2e";
    }

    void badSettingsAreNamedAndLeftOut() {
        QFETCH(QString, line);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const std::string path = (dir.path() + "/cartela.ini").toStdString();
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bad line stands between another section and a good key, so the test can see that
        // neither is lost because of it.
        file.write(("[MRU]\r\nfile1=Beta (273)\r\n[Window]\r\n" + line + "\r\nDifferences=0\r\n").toLatin1());
        file.close();
        QString problems;
        const WindowSettings settings = ReadWindowSettings(path, problems);
        QVERIFY2(problems.startsWith(QString::fromStdString(path) + ": "), qPrintable(problems));
        QVERIFY2(problems.contains(problem), qPrintable(problems));
        // One newline means one reported problem: the good Differences line adds none.
        QCOMPARE(problems.count('\n'), 1);
        // Whichever key was bad, its setting stays empty, as do those of the keys the file does
        // not hold.
        QVERIFY(!settings.geometry && !settings.characters && !settings.ebcdicToAnsi && !settings.maximized);
        // The good value beside it is taken.
        QCOMPARE(settings.differences, std::optional<bool>(false));
        // Written back, the section holds what the window has; the recent list stays.
        QVERIFY(WriteWindowSettings(path, settings));
        // The cached profile is dropped so that the next reads see what was really written to the
        // file.
        DropProfileCache(path.c_str());
        QString again;
        ReadWindowSettings(path, again);
        // Reading again without a problem shows that the bad line did not survive the writing.
        QCOMPARE(again, QString());
        char recent[64] = {};
        GetPrivateProfileStringA("MRU", "file1", "", recent, sizeof recent, path.c_str());
        QCOMPARE(QString(recent), QString("Beta (273)"));
    }
};

// Widgets need a QApplication, which this macro creates when the GUI module is in use; the moc
// include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestWindowSize)
#include "test_window_size.moc"
