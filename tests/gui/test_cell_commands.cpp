// The grid's context menu and its cell commands: the cell clicked becomes the selected one,
// the other table's cell of its entry, its description, the standard's entry put in place,
// and hex values in two digits on the clipboard.

#include "tests/gui/started_window.h"

#include "mainwindow/cell_commands.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

/// A point inside the data cell of `code`, in the grid's coordinates.
QPoint cellPoint(const StartedWindow& w, int code) {
    const QRect cell = w.Grid()->visualRect(w.Grid()->Cell((code >> 4) + 1, (code & 15) + 1));
    return w.Grid()->viewport()->mapTo(w.Grid(), cell.center());
}

} // namespace

class TestCellCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    void gridMenuOpensOnTheCellClicked() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x00);
        QStringList texts;
        QTimer::singleShot(0, [&] {
            if (QMenu* menu = w.view->Commands()->OpenMenu()) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator())
                        texts << action->text() + (action->isEnabled() ? "" : " (off)");
                menu->close();
            }
        });
        Q_EMIT w.Grid()->customContextMenuRequested(cellPoint(w, 0x41));
        QCOMPARE(w.view->SelectedCode(), 0x41);
        QStringList expected;
        for (int id : CellCommands::MenuCommands())
            if (id != 0)
                expected << w.frame->Action(id)->text();
        QCOMPARE(texts.size(), expected.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(texts[i].startsWith(expected[i]), qPrintable(texts[i]));
        // A label cell opens no menu and selects nothing else.
        texts.clear();
        QTimer::singleShot(0, [&] {
            if (QMenu* menu = w.view->Commands()->OpenMenu()) {
                texts << "opened";
                menu->close();
            }
        });
        const QRect label = w.Grid()->visualRect(w.Grid()->Cell(0, 3));
        Q_EMIT w.Grid()->customContextMenuRequested(w.Grid()->viewport()->mapTo(w.Grid(), label.center()));
        QCOMPARE(w.view->SelectedCode(), 0x41);
        QCOMPARE(texts, QStringList{"opened"});  // on the cell still selected
    }

    void otherTableAtTheEntry_data() {
        QTest::addColumn<int>("direction");  // the table shown first
        QTest::addColumn<int>("code");
        QTest::newRow("EBCDIC to ANSI") << res::ID_SHOW_EBCDIC_TO_ANSI << 0x41;
        QTest::newRow("ANSI to EBCDIC") << res::ID_SHOW_ANSI_TO_EBCDIC << 0x71;
        QTest::newRow("the last code") << res::ID_SHOW_EBCDIC_TO_ANSI << 0xFF;
    }

    void otherTableAtTheEntry() {
        QFETCH(int, direction);
        QFETCH(int, code);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.frame->OnCommand(direction);
        w.Select(code);
        const unsigned entry = w.document->ShownEntry(code);
        QVERIFY(w.frame->OnCommand(res::ID_GO_TO_OTHER_TABLE));
        QCOMPARE(w.document->ShowsEbcdicToAnsi(), direction != res::ID_SHOW_EBCDIC_TO_ANSI);
        QCOMPARE(w.view->SelectedCode(), int(entry));
        // The test pair round-trips: the other table leads back to the code.
        QCOMPARE(w.document->ShownEntry(int(entry)), unsigned(code));
        QVERIFY(w.view->Caption()->text().startsWith(language::String(
            direction == res::ID_SHOW_EBCDIC_TO_ANSI ? res::IDS_DIRECTION_ANSI_TO_EBCDIC : res::IDS_DIRECTION_EBCDIC_TO_ANSI)));
    }

    void describeShowsWhatTheStatusBarSays() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0xC1);
        const QString status = w.frame->CellDescriptionText();
        QVERIFY(!status.isEmpty());
        QVERIFY(w.frame->OnCommand(res::ID_DESCRIBE_CHARACTER));
        QCOMPARE(w.messages.Messages().size(), std::size_t(1));
        QCOMPARE(QString::fromLocal8Bit(w.messages.Messages().front().text.c_str()), status);
    }

    void standardEntryGoesInAsOneEdit() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // Beta (273) on 819: EBCDIC C1 is 'A', ANSI 41; the test pair has F1 there.
        w.Select(0xC1);
        QCOMPARE(w.document->ShownEntry(0xC1), 0xF1u);
        QVERIFY(w.frame->Action(res::ID_APPLY_STANDARD_HERE)->isEnabled());
        QVERIFY(w.frame->OnCommand(res::ID_APPLY_STANDARD_HERE));
        QCOMPARE(w.document->ShownEntry(0xC1), 0x41u);
        QCOMPARE(w.view->SelectedCode(), 0xC1);
        QCOMPARE(w.CellText(13, 2), QString("41"));
        QCOMPARE(w.frame->History()->Stack().count(), 1);
        QVERIFY(w.document->IsModified());
        // Nothing left to apply there.
        QVERIFY(!w.frame->Action(res::ID_APPLY_STANDARD_HERE)->isEnabled());
        w.frame->OnCommand(res::ID_EDIT_UNDO);
        QCOMPARE(w.document->ShownEntry(0xC1), 0xF1u);
        QVERIFY(!w.document->IsModified());
    }

    void clipboardHoldsTwoDigits_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("typed");  // typed into the cell first; empty for none
        QTest::addColumn<QString>("copied");
        QTest::newRow("an entry below 10") << 0xD5 << "" << "05";
        QTest::newRow("one digit typed") << 0x10 << "A" << "0A";
        QTest::newRow("two digits") << 0x10 << "" << "40";
    }

    void clipboardHoldsTwoDigits() {
        QFETCH(int, code);
        QFETCH(QString, typed);
        QFETCH(QString, copied);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(code);
        if (!typed.isEmpty()) {
            w.view->Editor()->selectAll();
            QTest::keyClicks(w.view->Editor(), typed);
            w.view->Editor()->deselect();
        }
        QApplication::clipboard()->clear();
        QVERIFY(w.frame->OnCommand(res::ID_EDIT_COPY));
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QCOMPARE(w.frame->CodePairText().right(2), copied);
    }
};

QTEST_MAIN(TestCellCommands)
#include "test_cell_commands.moc"
