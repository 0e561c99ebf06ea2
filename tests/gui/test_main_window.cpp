// The main window on screen: grid content, caption, toolbar list, status pair, editing,
// moves, direction commands, layout figures and the settings change.

#include "app/pccartela_app.h"
#include "dialogs/pcdialog_launcher.h"
#include "dialogs/pcroundtrip_dialog.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/owner_window.h"
#include "tests/gui/started_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QAbstractButton>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include <sqlite3.h>
#include <unicode/uversion.h>

namespace {
// Entries and codes show with two digits everywhere: 0A, never A.
QString hex(unsigned value) { return QString::asprintf("%02X", value & 0xFF); }
// Decodes with the local 8-bit codec, as texts on the screen are QStrings while resources and code
// page names are bytes. Bytes that do not decode are lost here, so use it for shown text and
// compare names as std::string.
QString local(const std::string& text) { return QString::fromLocal8Bit(text.c_str()); }
// Inverse of the cell position. Row 0 and column 0 hold the labels, so data cells count from 1:
// (4, 6) gives 3 * 16 + 5 = 0x35. With no cell edited EditRow() is 0 and the result is negative,
// which matches no code.
int codeOf(const PCCartelaView& view) { return (view.EditRow() - 1) * 16 + view.EditColumn() - 1; }
}

// Drives a started main window through commands, keys and signals, and compares grid, editor,
// status pair and document with each other. The tests that need a window start their own, so they
// do not depend on each other's edits; the clipboard is shared by the whole process. Qt Test finds
// the slots through the meta-object and runs a slot once for each row of its "_data" partner. The
// expected numbers rest on the fixture's table pair: EBCDIC to ANSI adds 0x30 to the code modulo
// 256, and the other table takes 0x30 away.
class TestMainWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before the first test and runs none of them when it fails. Without the
    // language library the texts that the tests look up by id would have nothing to come from.
    void initTestCase() { QVERIFY2(LoadLanguageForTests(), "cartela.eng beside the test"); }

    // Reads the whole grid back as text: 16 by 16 entries, plus a label row and a label column at
    // index 0.
    void labelsAndCells() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QCOMPARE(w.view->GridDimension(), 16);
        for (int i = 1; i <= 16; ++i) {
            // The column labels are the low digit, the row labels the high one with its 0.
            QCOMPARE(w.CellText(0, i), QString::asprintf("%X", i - 1));
            QCOMPARE(w.CellText(i, 0), QString::asprintf("%X0", i - 1));
        }
        // The corner belongs to both label lines, so it must carry neither label.
        QCOMPARE(w.CellText(0, 0), QString());
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 16; ++c)
                QCOMPARE(w.CellText(r, c), hex(TestEntry((r - 1) * 16 + c - 1)));
        // Code 0 at (1, 1), 255 at (16, 16), 16 at (2, 1); always two digits.
        QCOMPARE(w.CellText(1, 1), QString("30"));
        // The last code shows the wrap: 0xFF + 0x30 is 0x12F, and its low byte is 2F.
        QCOMPARE(w.CellText(16, 16), QString("2F"));
        QCOMPARE(w.CellText(2, 1), QString("40"));
        QCOMPARE(w.CellText(14, 6), QString("05"));   // code 0xD5
        QCOMPARE(w.CellText(8, 1), QString("A0"));    // code 0x70
        // A start that finds its code page must not raise a message.
        QVERIFY(w.messages.Ids().empty());
    }

    // Right after the start the editor must already lie over code 0 with its text selected, so
    // that the first digit typed replaces the entry.
    void initialEditorCoversFirstCell() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QLineEdit* editor = w.view->Editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QString("30"));
        QCOMPARE(editor->selectedText(), QString("30"));
        // The editor is a child of the view and not of the grid, so its place is the grid's own
        // position plus an offset. A column takes 31 pixels, 30 and the line, and a row 17. Hence
        // 31 + 1 = 32 and 17 + 1 = 18, the last 1 being the frame.
        const QRect grid = w.Grid()->geometry();
        // Over the inside of cell (1, 1): past the grid's frame, label cell and grid line.
        QCOMPARE(editor->geometry(), QRect(grid.left() + 32, grid.top() + 18, 29, 15));
        // visualRect counts from the viewport, which begins inside the frame. The added point
        // makes up for that, so the same 32 and 18 come out of the grid's own figures.
        QCOMPARE(w.Grid()->visualRect(w.Grid()->Cell(1, 1)).topLeft() + QPoint(1, 1),
                 QPoint(32, 18));
        // Two hex digits are the longest entry. A third has no room unless text is selected and
        // gets replaced, which is why the ways into a cell select its text.
        QCOMPARE(editor->maxLength(), 2);
        QCOMPARE(w.frame->CodePairText(), QString("EBCDIC 00, ANSI 30"));
    }

    // Caption, list selection and grid must follow the document when the code page changes, even
    // when the change does not come from the toolbar.
    void captionAndToolbarList() {
        StartedWindow w;
        QVERIFY(w.Ready());
        const QString forward = local(LoadString(res::IDS_DIRECTION_EBCDIC_TO_ANSI));
        // If the string were missing, the caption and the expected text would both lack it and the
        // comparison below would still hold. So the text itself is checked first.
        QVERIFY(!forward.isEmpty());
        QCOMPARE(w.view->Caption()->text(), forward + " - Beta (273)");
        PCCodePageToolBar* bar = w.ToolBar();
        QCOMPARE(bar->CodePageListCount(), 3);
        // Sorted without regard to letter case.
        QCOMPARE(bar->CodePageAt(0), std::string("alpha (37)"));
        QCOMPARE(bar->CodePageAt(1), std::string("Beta (273)"));
        QCOMPARE(bar->CodePageAt(2), std::string("Gamma (500)"));
        QCOMPARE(bar->SelectedIndex(), 1);

        // Called on the document directly, past the list, so the new selection in the list can
        // come only from the document's change.
        w.document->SwitchToCodePage("Gamma (500)");
        QCOMPARE(w.view->Caption()->text(), forward + " - Gamma (500)");
        QCOMPARE(bar->SelectedIndex(), 2);
        // A pair holds the EBCDIC to ANSI table first and the other from index 256 on, so index 0
        // is the entry of code 0 in the table shown.
        QCOMPARE(w.CellText(1, 1), hex(static_cast<unsigned char>(FixtureInstallation::MakePair(3)[0])));

        // A refresh after the list was refilled selects the current entry again.
        w.frame->RefreshCodePageList();
        // Still three: filling the list again replaces the entries and does not append to them.
        QCOMPARE(bar->CodePageListCount(), 3);
        QCOMPARE(bar->SelectedIndex(), 2);
    }

    // Each row gives the names as handed over and the order in which they must be listed. The
    // order of the input matters, because names that differ only in letter case keep it.
    void codePageListOrder_data() {
        QTest::addColumn<std::vector<std::string>>("given");
        QTest::addColumn<std::vector<std::string>>("listed");
        // Traced: A and a compare equal and A was given first, so A leads. Ab is longer and
        // follows. Of b and B, b was given first. A sort that is not stable could swap either
        // pair.
        QTest::newRow("letter case ignored, equal texts as given")
            << std::vector<std::string>{"b", "A", "B", "a", "Ab"} << std::vector<std::string>{"A", "a", "Ab", "b", "B"};
        QTest::newRow("given sorted the other way")
            << std::vector<std::string>{"z", "y", "x"} << std::vector<std::string>{"x", "y", "z"};
        // The bytes go with the entry, whatever the shown text makes of them.
        QTest::newRow("bytes kept") << std::vector<std::string>{"\xC3\xA9t\xC3\xA9", "Delta", "\xFF odd"}
                                    << std::vector<std::string>{"Delta", "\xC3\xA9t\xC3\xA9", "\xFF odd"};
        QTest::newRow("empty") << std::vector<std::string>{} << std::vector<std::string>{};
    }

    // Needs no window: a bare toolbar with its list is enough to check the sorting and what a
    // refill leaves behind.
    void codePageListOrder() {
        QFETCH(std::vector<std::string>, given);
        QFETCH(std::vector<std::string>, listed);
        PCCodePageToolBar bar;
        bar.AddCodePageList();
        // The bar gets an old entry and an old selection first. The refill must drop both, or the
        // count would be one too high and the selected index would not be -1.
        bar.SetCodePages({"left over"});
        bar.SelectCodePage("left");
        bar.SetCodePages(given);
        std::vector<std::string> got;
        for (int i = 0; i < bar.CodePageListCount(); ++i)
            got.push_back(bar.CodePageAt(i));
        // Compared as bytes. The shown text is checked apart from this, since a byte like FF has
        // no character in UTF-8 and could not be got back from the item's text.
        QCOMPARE(got, listed);
        QCOMPARE(bar.SelectedIndex(), -1);
        for (int i = 0; i < bar.CodePageListCount(); ++i)
            QCOMPARE(bar.CodePageList()->itemText(i), local(listed[static_cast<std::size_t>(i)]));
    }

    // A selection made by the program and one made by the user both change the current entry of
    // the same combo box, but only the user's may open a code page. The signal spy tells the two
    // apart.
    void userPickOpensCodePage() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QComboBox* list = w.ToolBar()->CodePageList();
        QSignalSpy picks(w.ToolBar(), &PCCodePageToolBar::CodePagePicked);
        // Program selections never open anything.
        w.ToolBar()->SelectCodePage("gamma");
        w.ToolBar()->StepCodePageListUp();
        // A step through the list can leave the drop-down open. It is closed so that the Home key
        // below goes to the closed list.
        list->hidePopup();
        QCOMPARE(picks.count(), 0);
        QCOMPARE(w.document->CurrentName(), std::string("Beta (273)"));

        list->setFocus();
        // Selecting "gamma" and stepping up left the list on entry 1, so Home moves it to entry 0.
        // The pick needs an entry other than the current one to be a change at all.
        QTest::keyClick(list, Qt::Key_Home);  // the user's own key in the closed list
        QCOMPARE(picks.count(), 1);
        QCOMPARE(w.document->CurrentName(), std::string("alpha (37)"));
        QCOMPARE(list->currentIndex(), 0);
    }

    // Searching the list by letter must not switch the code page at the first match, because a
    // switch with a changed table asks the save question and can lose the edit.
    void typingInTheListOpensNothing() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // Keyboard focus takes effect only in an active window. Without this wait the focus check
        // on the list could fail for reasons outside the program.
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x10);
        QTest::keyClick(w.view->Editor(), Qt::Key_9);  // a change that question 503 would drop
        QComboBox* list = w.ToolBar()->CodePageList();
        QSignalSpy picks(w.ToolBar(), &PCCodePageToolBar::CodePagePicked);
        list->setFocus();
        QTRY_VERIFY(w.ToolBar()->CodePageListHasFocus());
        // G matches "Gamma (500)", entry 2 of the sorted list. Up to Enter nothing may be picked,
        // asked or dropped.
        QTest::keyClick(list, Qt::Key_G);
        QCOMPARE(picks.count(), 0);
        QCOMPARE(w.messages.Count(res::IDS_SAVE_CHANGES), 0);
        QCOMPARE(w.document->CurrentName(), std::string("Beta (273)"));
        QVERIFY(w.document->IsModified());
        // The drop-down shows the match; only Enter there opens it.
        QTRY_VERIFY(list->view()->isVisible());
        QCOMPARE(list->view()->currentIndex().row(), 2);
        // The key goes to the drop-down's view, not to the combo box. Now the switch does happen,
        // and the change typed above goes with the old code page.
        QTest::keyClick(list->view(), Qt::Key_Return);
        QCOMPARE(picks.count(), 1);
        QCOMPARE(w.document->CurrentName(), std::string("Gamma (500)"));
    }

    // The direction is 1 for EBCDIC to ANSI and 0 for the reverse. It decides which name stands
    // with the code, the left one, and which with the value.
    void codePair_data() {
        QTest::addColumn<unsigned>("code");
        QTest::addColumn<unsigned>("value");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("text");
        QTest::newRow("EBCDIC to ANSI") << 0x41u << 0xC1u << 1 << "EBCDIC 41, ANSI C1";
        QTest::newRow("ANSI to EBCDIC") << 0x0Au << 0x25u << 0 << "ANSI 0A, EBCDIC 25";
        // Wider numbers are cut to their low byte: 0x1FF shows as FF and 0x100 as 00, so the text
        // keeps its two digits.
        QTest::newRow("low bytes only") << 0x1FFu << 0x100u << 1 << "EBCDIC FF, ANSI 00";
    }

    // Tests the wording alone. The pair is passed in and not looked up: the fixture's entry for
    // 0x41 is 71, yet the pane must say C1.
    void codePair() {
        QFETCH(unsigned, code);
        QFETCH(unsigned, value);
        QFETCH(int, direction);
        QFETCH(QString, text);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.frame->ShowCodePair(code, value, direction);
        QCOMPARE(w.frame->CodePairText(), text);
    }

    // There is no separate confirm step. Each key that leaves a valid number in the editor goes to
    // the document and to the grid cell at once.
    void typingWritesThrough() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0);
        QLineEdit* editor = w.view->Editor();
        QCOMPARE(editor->text(), QString("30"));
        // Selecting the cell has selected its text, so this digit replaces "30". A single digit is
        // already an entry: 4 is written as 04, and the 1 that follows makes it 41.
        QTest::keyClick(editor, Qt::Key_4);
        QCOMPARE(w.document->ShownEntry(0), 0x4u);
        QCOMPARE(w.CellText(1, 1), QString("04"));
        QTest::keyClick(editor, Qt::Key_1);
        QCOMPARE(w.document->ShownEntry(0), 0x41u);
        QCOMPARE(w.CellText(1, 1), QString("41"));
        QVERIFY(w.document->IsModified());
        // Editing one table must not touch the other. Its entry for code 0 is 0 - 0x30 = 0xD0; the
        // mask removes the sign extension where char is signed.
        QCOMPARE(w.document->OppositeEntry(0), TestPair()[256] & 0xFFu);
    }

    // A mouse click must select the text again, as entering the cell does.
    void clickOnTheEditorRetypesTheCell() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0);
        QLineEdit* editor = w.view->Editor();
        // Setting the cursor drops the selection. If the click did not select again, the two
        // characters would fill the editor's length of 2 and "7B" would find no room.
        editor->setCursorPosition(editor->text().size());
        QTest::mouseClick(editor, Qt::LeftButton);
        QTest::keyClicks(editor, "7B");
        QCOMPARE(w.document->ShownEntry(0), 0x7Bu);
        QCOMPARE(editor->text(), QString("7B"));
    }

    // Text that is no number takes the entry back to the value the cell had when it was selected,
    // as if the typing had not happened.
    void invalidTextPutsSavedValueBack() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x12);
        QLineEdit* editor = w.view->Editor();
        // 0x12 holds 42. The 7 replaces it and is written as 07; the Backspace then empties the
        // editor, and the document must return to 42 although the editor stays empty.
        QTest::keyClick(editor, Qt::Key_7);
        QCOMPARE(w.document->ShownEntry(0x12), 0x7u);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(editor->text(), QString());
        QCOMPARE(w.document->ShownEntry(0x12), TestEntry(0x12));
        // The table is as it was saved: nothing is modified and nothing is left to undo.
        QVERIFY(!w.document->IsModified());
        QVERIFY(!w.frame->isWindowModified());
        QCOMPARE(w.frame->History()->Stack().count(), 0);
        // The cell shows what the table holds.
        QCOMPARE(w.CellText(2, 3), hex(TestEntry(0x12)));
    }

    // Lower case digits are taken and folded to upper case. Other characters are refused before
    // they reach the text, so neither the editor nor the document changes.
    void hexEntryFoldsAndRefuses() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x12);
        QLineEdit* editor = w.view->Editor();
        QTest::keyClicks(editor, "7b");
        QCOMPARE(editor->text(), QString("7B"));
        QCOMPARE(w.document->ShownEntry(0x12), 0x7Bu);
        // Not taken at all, and the status bar says why.
        w.Select(0x13);
        // The edit of 0x12 has set the flag. It is cleared so that the check after the loop speaks
        // for the refused keys alone.
        w.document->SetModifiedFlag(false);
        for (const char* key : {"g", "x", " ", "-"}) {
            // Cleared for each key, or the message of the key before would pass for this one.
            w.frame->statusBar()->clearMessage();
            QTest::keyClicks(editor, key);
            // The text is selected at this point. A refused key must not delete the selection
            // either, which is what an ordinary line edit would do while replacing it.
            QCOMPARE(editor->text(), hex(TestEntry(0x13)));
            QCOMPARE(w.frame->statusBar()->currentMessage(), local(LoadString(res::IDS_HEX_DIGITS_ONLY)));
        }
        QCOMPARE(w.document->ShownEntry(0x13), TestEntry(0x13));
        QVERIFY(!w.document->IsModified());
        // "f2" is F2.
        QTest::keyClicks(editor, "f2");
        QCOMPARE(w.document->ShownEntry(0x13), 0xF2u);
        QCOMPARE(w.CellText(2, 4), QString("F2"));
    }

    // All rows start from 0x35, row digit 3 and column digit 5. Home and End change the low digit,
    // Page Up and Page Down the high one, and Ctrl with Home or End goes to the ends of the table.
    void tableKeys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("control");
        QTest::addColumn<int>("expected");
        QTest::newRow("Home: first of the row") << int(Qt::Key_Home) << false << 0x30;
        QTest::newRow("End: last of the row") << int(Qt::Key_End) << false << 0x3F;
        QTest::newRow("Ctrl+Home: code 00") << int(Qt::Key_Home) << true << 0x00;
        QTest::newRow("Ctrl+End: code FF") << int(Qt::Key_End) << true << 0xFF;
        QTest::newRow("Page Up: top of the column") << int(Qt::Key_PageUp) << false << 0x05;
        QTest::newRow("Page Down: bottom of the column") << int(Qt::Key_PageDown) << false << 0xF5;
    }

    // These keys would move the cursor inside a line edit. Here they must move the editor to
    // another cell and leave the old cell correct.
    void tableKeys() {
        QFETCH(int, key);
        QFETCH(bool, control);
        QFETCH(int, expected);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x35);
        QTest::keyClick(w.view->Editor(), Qt::Key_7);  // typed, then left: the cell shows the table
        // The editor is now empty while the document has its saved value back. Leaving in this
        // state must not put the empty text into the cell.
        QTest::keyClick(w.view->Editor(), Qt::Key_Backspace);
        QTest::keyClick(w.view->Editor(), Qt::Key(key), control ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(codeOf(*w.view), expected);
        QCOMPARE(w.view->Editor()->text(), hex(TestEntry(expected)));
        // (4, 6) is 0x35, the cell just left, and its entry is 0x35 + 0x30 = 65.
        QCOMPARE(w.CellText(4, 6), hex(TestEntry(0x35)));
        QCOMPARE(w.frame->CodePairText(),
                 QString("EBCDIC %1, ANSI %2").arg(hex(expected), hex(TestEntry(expected))));
    }

    // Escape restores the saved value everywhere it shows: document, editor, grid cell and status
    // pair.
    void escapeTakesTheEditBack() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x12);
        QLineEdit* editor = w.view->Editor();
        QTest::keyClick(editor, Qt::Key_7);
        QCOMPARE(w.frame->CodePairText(), QString("EBCDIC 12, ANSI 07"));  // follows the typing
        // For 0x12 the saved value is 42, typed over with 07. Escape also selects the restored
        // text; without that the two characters would leave no room for the next digits.
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(w.document->ShownEntry(0x12), TestEntry(0x12));
        QCOMPARE(editor->text(), hex(TestEntry(0x12)));
        QCOMPARE(editor->selectedText(), hex(TestEntry(0x12)));
        QCOMPARE(w.CellText(2, 3), hex(TestEntry(0x12)));
        QCOMPARE(w.frame->CodePairText(), QString("EBCDIC 12, ANSI %1").arg(hex(TestEntry(0x12))));
        // Typing again goes on from there.
        QTest::keyClicks(editor, "6a");
        QCOMPARE(w.document->ShownEntry(0x12), 0x6Au);
    }

    // The direction shortcuts must work while the editor has the focus, since that is where the
    // user's keys go.
    void directionAndCheckShortcuts() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        // This also guards the first() calls below, which need a list that is not empty.
        for (int id : {res::ID_SHOW_EBCDIC_TO_ANSI, res::ID_SHOW_ANSI_TO_EBCDIC, res::ID_ROUND_TRIP_CHECK})
            QVERIFY2(!w.frame->Action(id)->shortcuts().isEmpty(), qPrintable(QString::number(id)));
        w.Select(0x41);
        // Takes the key from the action itself, the first combination of its first shortcut, so
        // the test does not fix which key is assigned.
        const QKeyCombination backward = w.frame->Action(res::ID_SHOW_ANSI_TO_EBCDIC)->shortcuts().first()[0];
        QTest::keyClick(w.view->Editor(), backward.key(), backward.keyboardModifiers());
        QVERIFY(!w.document->ShowsEbcdicToAnsi());
        const QKeyCombination forward = w.frame->Action(res::ID_SHOW_EBCDIC_TO_ANSI)->shortcuts().first()[0];
        QTest::keyClick(w.view->Editor(), forward.key(), forward.keyboardModifiers());
        QVERIFY(w.document->ShowsEbcdicToAnsi());
    }

    // Each command leaves 0xC0 for another cell: C1, BF, B0 and D0 in the order of the rows.
    void leftCellShowsTheTablesValue_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("next") << res::ID_MOVE_NEXT;
        QTest::newRow("previous") << res::ID_MOVE_PREVIOUS;
        QTest::newRow("up") << res::ID_MOVE_UP;
        QTest::newRow("down") << res::ID_MOVE_DOWN;
    }

    // The cell left behind must show the document's entry and not the editor's last text,
    // whichever command does the leaving.
    void leftCellShowsTheTablesValue() {
        QFETCH(int, command);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0xC0);
        QLineEdit* editor = w.view->Editor();
        QTest::keyClick(editor, Qt::Key_7);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QCOMPARE(w.document->ShownEntry(0xC0), TestEntry(0xC0));
        w.frame->OnCommand(command);
        // Makes sure that the move took place; otherwise the cell check would say nothing about
        // leaving a cell.
        QVERIFY(codeOf(*w.view) != 0xC0);
        // (13, 1) is 0xC0: row digit 12 plus 1, column digit 0 plus 1. Its entry is F0.
        QCOMPARE(w.CellText(13, 1), hex(TestEntry(0xC0)));
    }

    // Empties a cell without typing a digit first, so there is no value to take back. The document
    // must not see a change at any step.
    void textThatIsNoEntryChangesNothing() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x20);
        QVERIFY(!w.document->IsModified());
        // One Delete empties the editor. The entry of 0x20 stays 50, and the cell must still show
        // it after the next move.
        QTest::keyClick(w.view->Editor(), Qt::Key_Delete);  // all text is selected
        QCOMPARE(w.view->Editor()->text(), QString());
        QCOMPARE(w.document->ShownEntry(0x20), TestEntry(0x20));
        QVERIFY(!w.document->IsModified());
        w.frame->OnCommand(res::ID_MOVE_NEXT);
        QCOMPARE(w.CellText(3, 1), hex(TestEntry(0x20)));
        QVERIFY(!w.document->IsModified());
        // Switching asks nothing: there is nothing to save.
        w.document->SwitchToCodePage("Gamma (500)");
        QCOMPARE(w.messages.Count(res::IDS_SAVE_CHANGES), 0);
    }

    // The comparison is by value and not by text, so retyping an entry as it stands does not mark
    // the document as changed.
    void typingTheSameValueWritesNothing() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // 0xD5 + 0x30 is 0x105, so the entry is 05. Its high digit of 0 lets one typed digit give
        // the same value.
        w.Select(0xD5);  // entry 5
        QTest::keyClick(w.view->Editor(), Qt::Key_5);
        QCOMPARE(w.view->Editor()->text(), QString("5"));
        QCOMPARE(w.document->ShownEntry(0xD5), 0x5u);
        QVERIFY(!w.document->IsModified());
        // "05" and "5" are the same value: no write either once both digits stand.
        w.view->Editor()->setText("05");
        QVERIFY(!w.document->IsModified());
    }

    // Next and previous count through the codes modulo 256, so they run on into the neighbouring
    // row. Up and down change the high digit modulo 16 and keep the column: up from 0x03 gives
    // 0xF3.
    void moves_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("expected");
        QTest::newRow("next wraps 255 to 0") << 255 << res::ID_MOVE_NEXT << 0;
        QTest::newRow("previous wraps 0 to 255") << 0 << res::ID_MOVE_PREVIOUS << 255;
        QTest::newRow("next to the next row") << 0x1F << res::ID_MOVE_NEXT << 0x20;
        QTest::newRow("previous to the row above") << 0x20 << res::ID_MOVE_PREVIOUS << 0x1F;
        QTest::newRow("right is next") << 0x4F << res::ID_MOVE_RIGHT << 0x50;
        QTest::newRow("left is previous") << 0x50 << res::ID_MOVE_LEFT << 0x4F;
        QTest::newRow("up from row 1 to row 16") << 0x03 << res::ID_MOVE_UP << 0xF3;
        QTest::newRow("down from row 16 to row 1") << 0xF3 << res::ID_MOVE_DOWN << 0x03;
        QTest::newRow("up within the column") << 0x35 << res::ID_MOVE_UP << 0x25;
        QTest::newRow("down within the column") << 0x35 << res::ID_MOVE_DOWN << 0x45;
    }

    // After a move four things must agree on the new cell: the editor, the grid's current cell,
    // the saved value and the status pair.
    void moves() {
        QFETCH(int, start);
        QFETCH(int, command);
        QFETCH(int, expected);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(start);
        QVERIFY(w.frame->OnCommand(command));
        QCOMPARE(codeOf(*w.view), expected);
        QCOMPARE(int(w.Grid()->GetCurrentRow()), (expected >> 4) + 1);
        QCOMPARE(int(w.Grid()->GetCurrentColumn()), (expected & 15) + 1);
        QCOMPARE(w.view->Editor()->text(), hex(TestEntry(expected)));
        // The saved value must be taken anew with each cell. An old one would make Escape or an
        // emptied editor write the entry of the cell left into this one.
        QCOMPARE(w.view->SavedValue(), int(TestEntry(expected)));
        QCOMPARE(w.frame->CodePairText(),
                 QString("EBCDIC %1, ANSI %2").arg(hex(expected), hex(TestEntry(expected))));
        // Each cell takes 31 by 17 pixels with its line, and the frame adds 1. For 0x50, row 6 and
        // column 1, the editor stands at 31 * 1 + 1 = 32 and 17 * 6 + 1 = 103 from the grid's
        // corner.
        const QRect grid = w.Grid()->geometry();
        QCOMPARE(w.view->Editor()->pos(), QPoint(31 * ((expected & 15) + 1) + grid.left() + 1,
                                                 17 * ((expected >> 4) + 1) + grid.top() + 1));
    }

    // All rows start from 0x22, well inside the grid, so no wrap hides a wrong direction.
    void moveKeysReachTheCommands_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << res::ID_MOVE_UP << 0x12;
        QTest::newRow("down") << res::ID_MOVE_DOWN << 0x32;
        QTest::newRow("right") << res::ID_MOVE_RIGHT << 0x23;
        QTest::newRow("left") << res::ID_MOVE_LEFT << 0x21;
        QTest::newRow("next") << res::ID_MOVE_NEXT << 0x23;
        QTest::newRow("previous") << res::ID_MOVE_PREVIOUS << 0x21;
    }

    // Unlike moves(), this goes through the real key press and the action's shortcut and not
    // straight to OnCommand.
    void moveKeysReachTheCommands() {
        QFETCH(int, command);
        QFETCH(int, expected);
        StartedWindow w;
        QVERIFY(w.Ready());
        // Shortcuts are matched against the active window, so the key press would do nothing
        // before that.
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x22);
        QAction* action = w.frame->Action(command);
        QVERIFY2(action && !action->shortcuts().isEmpty(), "an accelerator for the command");
        // The editor's own cursor keys do not win over the move commands.
        const QKeyCombination key = action->shortcuts().first()[0];
        // The key goes to the line edit, which has its own use for keys like Left and Right. The
        // unchanged document shows that the press did not count as typing.
        QTest::keyClick(w.view->Editor(), key.key(), key.keyboardModifiers());
        QCOMPARE(codeOf(*w.view), expected);
        QCOMPARE(w.view->Editor()->text(), hex(TestEntry(expected)));
        QVERIFY(!w.document->IsModified());
    }

    // With the focus in the code page list, up and down step through the list and leave the grid's
    // cell alone.
    void listFocusedStepsTheList() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x44);
        QComboBox* list = w.ToolBar()->CodePageList();
        list->setFocus();
        QTRY_VERIFY(w.ToolBar()->CodePageListHasFocus());
        QCOMPARE(list->currentIndex(), 1);

        // The list has three entries and starts on 1: down gives 2, down again stays on 2, two
        // steps up give 0, and a third stays there. The grid wraps at its ends, the list does not.
        w.frame->OnCommand(res::ID_MOVE_DOWN);
        QCOMPARE(list->currentIndex(), 2);
        QVERIFY(list->view()->isVisible());  // the drop-down opens
        w.frame->OnCommand(res::ID_MOVE_DOWN);
        QCOMPARE(list->currentIndex(), 2);  // stays on the last entry
        w.frame->OnCommand(res::ID_MOVE_UP);
        w.frame->OnCommand(res::ID_MOVE_UP);
        QCOMPARE(list->currentIndex(), 0);
        w.frame->OnCommand(res::ID_MOVE_UP);
        QCOMPARE(list->currentIndex(), 0);  // up stops at the first
        list->hidePopup();

        // The grid was left alone and nothing was opened.
        QCOMPARE(w.view->EditRow(), 5);
        QCOMPARE(w.view->EditColumn(), 5);
        QCOMPARE(w.document->CurrentName(), std::string("Beta (273)"));
    }

    // Labels are no cells to edit. The test covers the mouse being kept off them, a label made
    // current by other means, and the place from which moves go on afterwards.
    void labelClickHidesEditor() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x37);
        CGridCtrl* grid = w.Grid();
        // The pointer reaching a label is held by the view: the click never gets to the grid.
        const QPoint label = grid->visualRect(grid->Cell(0, 3)).center();
        QTest::mouseMove(grid->viewport(), label);
        QVERIFY(w.view->HoldsMouse());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, label);
        QVERIFY(w.view->Editor()->hasFocus());
        QCOMPARE(int(grid->GetCurrentRow()), 4);
        QCOMPARE(w.view->EditRow(), 4);
        QVERIFY(w.view->Editor()->isVisible());
        // 200 and 100 lie past the label column of 31 pixels and the label row of 17, so the hold
        // must end here.
        const QPoint overData = grid->geometry().topLeft() + QPoint(200, 100);
        QTest::mouseMove(w.view, overData);
        QVERIFY(!w.view->HoldsMouse());

        // A label cell made current otherwise hides the editor when clicked.
        grid->SetCurrentRow(0);
        grid->SetCurrentColumn(3);
        // The hold keeps real clicks off the labels, so the signal is raised by hand to reach the
        // handler with a label as the current cell.
        Q_EMIT grid->Click();
        QVERIFY(!w.view->Editor()->isVisible());
        // Row 0 stands for "no cell is edited". The column last edited is kept, and the next move
        // needs it.
        QCOMPARE(w.view->EditRow(), 0);
        QCOMPARE(w.CellText(4, 8), hex(TestEntry(0x37)));

        // The cell left was refreshed and made current again: the next move starts from the
        // grid's current row and the column last edited.
        QCOMPARE(int(grid->GetCurrentRow()), 4);
        // Row 4 is the grid's current row and 8 the column last edited, so next goes to (4, 9),
        // which is code 0x38.
        w.frame->OnCommand(res::ID_MOVE_NEXT);
        QVERIFY(w.view->Editor()->isVisible());
        QCOMPARE(w.view->EditRow(), 4);
        QCOMPARE(w.view->EditColumn(), 9);

        // A label row as the grid's current cell starts from the first data row.
        grid->SetCurrentRow(0);
        grid->SetCurrentColumn(0);
        Q_EMIT grid->DblClick();
        QVERIFY(!w.view->Editor()->isVisible());
        // Set again, because a label click makes the cell left the current one. The move has to
        // start from the label row here.
        grid->SetCurrentRow(0);
        // Row 0 counts as row 1, so down leads to row 2. Column 9 comes from the last edit and not
        // from the grid's current column.
        w.frame->OnCommand(res::ID_MOVE_DOWN);
        QCOMPARE(w.view->EditRow(), 2);
        QCOMPARE(w.view->EditColumn(), 9);

        // (10, 4) is 9 * 16 + 3 = 0x93, whose entry is C3. An ordinary click on a data cell must
        // bring the editor back.
        const QPoint data = grid->visualRect(grid->Cell(10, 4)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, data);
        QCOMPARE(w.view->EditRow(), 10);
        QCOMPARE(w.view->EditColumn(), 4);
        QVERIFY(w.view->Editor()->isVisible());
        QCOMPARE(w.view->Editor()->text(), hex(TestEntry(0x93)));
    }

    // When the focus goes to another control, the editor hides but the view remembers its cell.
    void focusLossRefreshesCellAndHidesEditor() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x10);
        QTRY_VERIFY(w.view->Editor()->hasFocus());
        QTest::keyClick(w.view->Editor(), Qt::Key_9);
        QTest::keyClick(w.view->Editor(), Qt::Key_Backspace);  // no entry: back to its saved value
        QCOMPARE(w.CellText(2, 1), hex(TestEntry(0x10)));
        w.ToolBar()->CodePageList()->setFocus();
        // Waits, as hiding the editor may need a turn of the event loop after the focus change.
        QTRY_VERIFY(!w.view->Editor()->isVisible());
        QCOMPARE(w.CellText(2, 1), hex(TestEntry(0x10)));
        QCOMPARE(w.view->EditRow(), 2);  // a move goes on from here
        // The list still has the focus. Next is no list step, unlike up and down, so it moves in
        // the grid from 0x10 to 0x11.
        w.frame->OnCommand(res::ID_MOVE_NEXT);
        QCOMPARE(codeOf(*w.view), 0x11);
    }

    // The direct way to a code moves the editor, the grid's current cell and the status pair
    // together. 0x41 splits into 4 and 1, which makes row 5 and column 2.
    void goToCode() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.view->GoToCode(0x41);
        QCOMPARE(w.view->EditRow(), 5);
        QCOMPARE(w.view->EditColumn(), 2);
        QCOMPARE(int(w.Grid()->GetCurrentRow()), 5);
        QCOMPARE(int(w.Grid()->GetCurrentColumn()), 2);
        QCOMPARE(w.frame->CodePairText(), QString("EBCDIC 41, ANSI 71"));
    }

    // The two direction actions behave as a pair of which one is checked, and the whole display
    // changes with them.
    void directionCommands() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QAction* forward = w.frame->Action(res::ID_SHOW_EBCDIC_TO_ANSI);
        QAction* backward = w.frame->Action(res::ID_SHOW_ANSI_TO_EBCDIC);
        QVERIFY(forward && backward);
        QVERIFY(forward->isChecked());
        QVERIFY(!backward->isChecked());
        w.Select(0x41);

        // The second round gives the command for the direction already shown. It must change
        // nothing: neither uncheck the action nor flip the tables.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(w.frame->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC));
            QVERIFY(!forward->isChecked());
            QVERIFY(backward->isChecked());
            QCOMPARE(w.view->Caption()->text(),
                     local(LoadString(res::IDS_DIRECTION_ANSI_TO_EBCDIC)) + " - Beta (273)");
            QCOMPARE(w.CellText(1, 1), hex(static_cast<unsigned>(TestPair()[256])));
            // The editor stays over its cell and shows the other table's entry.
            QCOMPARE(w.view->Editor()->text(), hex(0x41 - 0x30));
            // ANSI 41 gives 0x41 - 0x30 = 11. In the first direction the same code gives 71.
            QCOMPARE(w.frame->CodePairText(), QString("ANSI 41, EBCDIC 11"));
        }
        // Showing the other table is a change of view and must not count as an edit.
        QVERIFY(!w.document->IsModified());

        // A triggered checkable action flips its own check mark before the handler runs, so this
        // way in differs from OnCommand and must end in the same state.
        forward->trigger();  // as the toolbar button does
        QVERIFY(forward->isChecked());
        QVERIFY(!backward->isChecked());
        QCOMPARE(w.CellText(1, 1), QString("30"));
        QCOMPARE(w.frame->CodePairText(), QString("EBCDIC 41, ANSI 71"));
    }

    // Follows one cell through copy, paste, undo and cut. The entry of 0x05 is 35.
    void clipboardCommandsWorkOnTheEditor() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x05);
        w.frame->OnCommand(res::ID_EDIT_COPY);
        QCOMPARE(QApplication::clipboard()->text(), QString("35"));
        QApplication::clipboard()->setText("7F");
        // The paste has to replace the text: beside two unselected characters the pasted ones
        // would find no room.
        w.view->Editor()->selectAll();
        w.frame->OnCommand(res::ID_EDIT_PASTE);
        QCOMPARE(w.document->ShownEntry(0x05), 0x7Fu);
        QCOMPARE(w.CellText(1, 6), QString("7F"));
        // Undo must reach the document as well as the editor, since the paste was written through
        // at once.
        w.frame->OnCommand(res::ID_EDIT_UNDO);
        QCOMPARE(w.view->Editor()->text(), QString("35"));
        QCOMPARE(w.document->ShownEntry(0x05), 0x35u);
        w.view->Editor()->selectAll();
        w.frame->OnCommand(res::ID_EDIT_CUT);
        QCOMPARE(QApplication::clipboard()->text(), QString("35"));
        QCOMPARE(w.view->Editor()->text(), QString());
    }

    // The edit commands act on the cell editor, so they must be off, and do nothing when called
    // anyway, while it is hidden.
    void clipboardCommandsNeedAVisibleEdit() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0xD5);
        QAction* paste = w.frame->Action(res::ID_EDIT_PASTE);
        QAction* copy = w.frame->Action(res::ID_EDIT_COPY);
        QAction* undo = w.frame->Action(res::ID_EDIT_UNDO);
        QVERIFY(paste && copy && undo);
        // "A" is a valid entry. If a paste got through to the hidden editor, the 05 of this cell
        // would turn into 0A and the check below would see it.
        QApplication::clipboard()->setText("A");
        QVERIFY(paste->isEnabled());
        QVERIFY(copy->isEnabled());   // the editor's text is all selected
        QVERIFY(!undo->isEnabled());  // nothing typed yet

        QComboBox* list = w.ToolBar()->CodePageList();
        list->setFocus();
        QTRY_VERIFY(!w.view->Editor()->isVisible());
        QVERIFY(!paste->isEnabled());
        QVERIFY(!copy->isEnabled());
        // Tries both ways in: the key while the list has the focus, and the command itself, which
        // does not ask whether its action is enabled.
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        w.frame->OnCommand(res::ID_EDIT_PASTE);
        QCOMPARE(w.document->ShownEntry(0xD5), TestEntry(0xD5));
        QVERIFY(!w.document->IsModified());
        QCOMPARE(w.CellText(14, 6), hex(TestEntry(0xD5)));

        // Back in a cell, a typed change can be undone.
        w.Select(0x10);
        QTest::keyClick(w.view->Editor(), Qt::Key_9);
        QVERIFY(undo->isEnabled());
    }

    // While the pointer is over the labels the view grabs the mouse, so clicks there do not reach
    // the grid. The test checks where the hold starts and that it ends on every way out.
    void labelGuardKeepsMouseOffLabels() {
        StartedWindow w;
        QVERIFY(w.Ready());
        CGridCtrl* grid = w.Grid();
        // The last two arguments are the point inside the grid. Here y is 10, within the label row
        // of 17 pixels.
        Q_EMIT grid->MouseMove(0, 0, 40, 10);  // over the column labels
        QVERIFY(w.view->HoldsMouse());
        QCOMPARE(QWidget::mouseGrabber(), static_cast<QWidget*>(w.view));

        // While the view holds the mouse it gets the moves itself, in its own coordinates. So the
        // events go to the view, and the points below add the grid's corner.
        auto moveTo = [&](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, w.view->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w.view, &move);
        };
        const QRect g = grid->geometry();
        // x is 10, inside the label column of 31 pixels, so passing over the label line alone does
        // not end the hold.
        moveTo(g.topLeft() + QPoint(10, 100));  // still over the row labels
        QVERIFY(w.view->HoldsMouse());
        moveTo(g.topLeft() + QPoint(100, 100));  // back over the data cells
        QVERIFY(!w.view->HoldsMouse());
        // The flag and the real grab must end together. A grab left behind would keep the mouse
        // from all other widgets.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);

        Q_EMIT grid->MouseMove(0, 0, 100, 5);
        QVERIFY(w.view->HoldsMouse());
        moveTo(QPoint(0, 50));  // the view's left edge
        QVERIFY(!w.view->HoldsMouse());

        // Anywhere off the labels ends the hold: right of the column labels and out of the
        // window, below the row labels and out of it, or up onto the caption.
        const QPoint leaves[] = {QPoint(w.view->width() + 40, g.top() + 8),
                                 QPoint(g.left() + 8, w.view->height() + 40),
                                 QPoint(g.left() + 40, g.top() - 3)};
        // Each point needs a new hold, since the one before has ended it.
        for (const QPoint& at : leaves) {
            Q_EMIT grid->MouseMove(0, 0, 40, 10);
            QVERIFY(w.view->HoldsMouse());
            moveTo(at);
            QVERIFY2(!w.view->HoldsMouse(), qPrintable(QStringLiteral("at %1, %2").arg(at.x()).arg(at.y())));
            QCOMPARE(QWidget::mouseGrabber(), nullptr);
        }
    }

    // Sizes in twips follow from the scale. An inch has 1440 twips, so at 96 dpi a pixel is 15
    // twips, and 16 by 30 pixels make 240 and 450. At 120 dpi a pixel is 12 twips, which gives 192
    // and 360; at 144 dpi it is 10, which gives 160 and 300.
    void layout_data() {
        QTest::addColumn<float>("sx");
        QTest::addColumn<float>("sy");
        QTest::addColumn<bool>("odd");
        QTest::addColumn<int>("rowTwips");
        QTest::addColumn<int>("columnTwips");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<QSize>("gridSize");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("toolbar");
        // 17 columns of 31 pixels are 527, and the frame's two pixels make 529. 17 rows of 17 are
        // 289, and two more make 291. The window is 527 plus 60 times the horizontal scale wide:
        // 527 + 60 = 587 here.
        QTest::newRow("96 dpi") << 1.0f << 1.0f << false << 240 << 450 << 30 << QSize(529, 291) << 587
                                << res::IDR_MAINFRAME;
        QTest::newRow("120 dpi") << 1.25f << 1.25f << false << 192 << 360 << 30 << QSize(529, 291)
                                 << 527 + 75 << res::IDR_MAINFRAME_LARGE;
        // The grid makes 213 twips 16 pixels and 450 twips 30: the cells keep their size and
        // the grid its width, so the editor still lies on its cell.
        QTest::newRow("96 by 108 dpi") << 1.0f << 1.125f << true << 213 << 450 << 30 << QSize(529, 291)
                                       << 527 + 60 << res::IDR_MAINFRAME;
        QTest::newRow("144 dpi") << 1.5f << 1.5f << false << 160 << 300 << 30 << QSize(529, 291)
                                 << 527 + 90 << res::IDR_MAINFRAME_LARGE;
    }

    // Starts the window with the given scale in place of the screen's and checks that the cells,
    // the editor and the window still fit each other.
    void layout() {
        QFETCH(float, sx);
        QFETCH(float, sy);
        QFETCH(bool, odd);
        QFETCH(int, rowTwips);
        QFETCH(int, columnTwips);
        QFETCH(int, cellWidth);
        QFETCH(QSize, gridSize);
        QFETCH(int, frameWidth);
        QFETCH(int, toolbar);
        StartedWindow w(std::make_pair(sx, sy));
        QVERIFY(w.Ready());
        QCOMPARE(w.frame->GetDpiScale(0), sx);
        QCOMPARE(w.frame->GetDpiScale(1), sy);
        QCOMPARE(w.frame->ToolbarResource(), toolbar);
        // The message belongs to the case where the two scales differ, and it must come once.
        QCOMPARE(w.messages.Count(res::IDS_ODD_DISPLAY_SCALE), odd ? 1 : 0);
        QCOMPARE(w.view->RowTwips(), rowTwips);
        QCOMPARE(w.view->ColumnTwips(), columnTwips);
        QCOMPARE(w.view->CellWidth(), cellWidth);
        QCOMPARE(w.view->CellHeight(), 16);
        QCOMPARE(w.Grid()->size(), gridSize);
        QCOMPARE(w.frame->width(), frameWidth);
        // The fitted size is the smallest the window takes, and the whole grid and the status
        // bar fit in.
        QCOMPARE(w.frame->minimumSize(), w.frame->size());
        QVERIFY(w.frame->maximumSize().width() > 4000 && w.frame->maximumSize().height() > 4000);
        QVERIFY(w.frame->windowFlags() & Qt::WindowMaximizeButtonHint);
        const QRect gridInFrame(w.Grid()->mapTo(w.frame.get(), QPoint(0, 0)), w.Grid()->size());
        QVERIFY(w.frame->rect().contains(gridInFrame));
        // QRect's bottom() is the last row inside the rectangle, so a strictly smaller value means
        // that grid and status bar do not overlap.
        QVERIFY(gridInFrame.bottom() < w.frame->statusBar()->geometry().top());
        // The editor lies on its cell wherever it is, the last one included.
        for (int code : {0x00, 0x0F, 0x88, 0xFF}) {
            w.Select(code);
            const QRect cell = w.Grid()->visualRect(w.Grid()->Cell((code >> 4) + 1, (code & 15) + 1));
            // The cell rectangle includes the grid line at its right and bottom, so one pixel
            // comes off each side. Mapping from the viewport to the view takes the grid's frame
            // into account.
            const QRect inside(w.Grid()->viewport()->mapTo(w.view, cell.topLeft()), cell.size() - QSize(1, 1));
            QCOMPARE(w.view->Editor()->pos(), inside.topLeft());
            QVERIFY2(inside.contains(w.view->Editor()->geometry()), qPrintable(QString::number(code)));
        }
        const QRect caption = w.view->Caption()->geometry();
        // The grid starts 5 pixels under the caption. Top plus height is used because bottom()
        // would be one pixel less.
        QCOMPARE(w.Grid()->geometry().top(), caption.top() + caption.height() + 5);
        QCOMPARE(w.Grid()->geometry().left(), caption.left());
    }

    // A change of direction must refill the cells and not build the grid anew, or row heights,
    // column widths and the current cell would be lost.
    void directionSwitchKeepsTheGrid() {
        StartedWindow w;
        QVERIFY(w.Ready());
        CGridCtrl* grid = w.Grid();
        // A size of its own, which only the grid holds.
        grid->SetRowHeight(3, 480);
        grid->SetColumnWidth(5, 900);
        // Read back from the grid and not worked out. At 15 twips a pixel, 480 twips are 32
        // pixels, clearly more than the usual 16 and the line, so a reset would show.
        const int tallRow = grid->rowHeight(3);
        const int wideColumn = grid->columnWidth(5);
        QVERIFY(tallRow > w.view->CellHeight() + 1);
        QVERIFY(wideColumn > w.view->CellWidth() + 1);
        // No cell selected: a label click left the cell 37 current.
        w.Select(0x37);
        // Makes a label current and raises the click by hand. That hides the editor, sets the
        // edited row to 0 and makes (4, 8) the current cell again.
        grid->SetCurrentRow(0);
        grid->SetCurrentColumn(3);
        Q_EMIT grid->Click();
        QCOMPARE(w.view->EditRow(), 0);

        // Goes there and back, so the sizes must survive two refills.
        for (int command : {res::ID_SHOW_ANSI_TO_EBCDIC, res::ID_SHOW_EBCDIC_TO_ANSI}) {
            QVERIFY(w.frame->OnCommand(command));
            QCOMPARE(grid->rowHeight(3), tallRow);
            QCOMPARE(grid->columnWidth(5), wideColumn);
            QCOMPARE(grid->rowHeight(4), w.view->CellHeight() + 1);
            QCOMPARE(grid->columnWidth(6), w.view->CellWidth() + 1);
            // Every cell shows the table now shown, and the labels stay.
            const bool ebcdicToAnsi = command == res::ID_SHOW_EBCDIC_TO_ANSI;
            for (int code = 0; code < 256; ++code) {
                // The second table takes 0x30 away and wraps: code 0x10 gives -0x20, which is E0.
                const unsigned entry = ebcdicToAnsi ? TestEntry(code) : unsigned((code - 0x30) & 0xFF);
                QVERIFY2(w.CellText((code >> 4) + 1, (code & 15) + 1) == hex(entry), qPrintable(hex(code)));
            }
            QCOMPARE(w.CellText(0, 16), QString("F"));
            QCOMPARE(w.CellText(16, 0), QString("F0"));
            // The current cell is still the one left.
            QCOMPARE(int(grid->GetCurrentRow()), 4);
            QCOMPARE(int(grid->GetCurrentColumn()), 8);
        }
        // So the next move goes on from there.
        w.frame->OnCommand(res::ID_MOVE_NEXT);
        QCOMPARE(w.view->EditRow(), 4);
        QCOMPARE(w.view->EditColumn(), 9);
    }

    // The status bar's height can change with the system's metrics. The window then grows or
    // shrinks by the difference, so the grid keeps its room.
    void settingsChange() {
        StartedWindow w;
        QVERIFY(w.Ready());
        const QSize before = w.frame->size();
        // The pane labels carry the object name "c" followed by their resource id, which is how
        // the tests find them.
        QLabel* pair = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("c%1").arg(res::IDS_STATUS_CODE_PAIR));
        QVERIFY(pair);
        const int pairWidth = pair->width();
        const int unit = w.frame->StatusUnit();
        QVERIFY(unit > 0);

        // This setting has nothing to do with sizes, so nothing may be measured again or moved.
        w.frame->OnSettingChange("intl");
        QCOMPARE(w.frame->size(), before);
        QCOMPARE(pair->width(), pairWidth);
        QCOMPARE(w.frame->StatusUnit(), unit);

        w.frame->OnSettingChange("WindowMetrics");
        const int barHeight = w.frame->statusBar()->height();
        QCOMPARE(w.frame->StatusUnit(), barHeight);
        // Only the difference between the new bar height and the old unit is added. If the unit
        // were 20 and the bar 24, the window would grow by 4 and its width would stay.
        QCOMPARE(w.frame->height(), before.height() + barHeight - unit);
        QCOMPARE(w.frame->width(), before.width());

        // A font change of the window is such a change: the panes follow the new font.
        QFont bigger = w.frame->font();
        // QFontInfo gives the size really used. QFont's own pixelSize() is -1 for a font set in
        // points, and doubling that would be no size.
        bigger.setPixelSize(QFontInfo(bigger).pixelSize() * 2);
        w.frame->setFont(bigger);
        QTRY_VERIFY(pair->width() > pairWidth);
        QCOMPARE(w.frame->StatusUnit(), w.frame->statusBar()->height());
    }

    // The menu items stand for places in the recent list and not for code pages. Opening an entry
    // moves it to the front, and the same actions then show new texts.
    void recentMenu() {
        StartedWindow w(std::nullopt, {"Beta (273)", "alpha (37)"});
        QVERIFY(w.Ready());
        QAction* first = w.frame->Action(res::ID_FILE_MRU_FILE1);
        QVERIFY(first);
        QCOMPARE(first->text(), QString("&1 Beta (273)"));
        QVERIFY(first->isEnabled());
        QAction* second = w.frame->Action(res::ID_FILE_MRU_FILE2);
        QVERIFY(second);
        QCOMPARE(second->text(), QString("&2 alpha (37)"));
        // Finds the menu through the first action and keeps the items whose data is an id of the
        // recent range. Separators and other commands carry data outside it.
        auto recentItems = [&] {
            QStringList texts;
            for (QObject* owner : first->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(owner))
                    for (QAction* action : menu->actions())
                        if (action->data().toInt() >= res::ID_FILE_MRU_FILE1 &&
                            action->data().toInt() <= res::ID_FILE_MRU_FILE3)
                            texts << action->text();
            return texts;
        };
        // Up to the first empty entry, in list order.
        QCOMPARE(recentItems(), QStringList({"&1 Beta (273)", "&2 alpha (37)"}));

        // "alpha (37)" goes to place 1 and pushes "Beta (273)" to 2. The number in the text
        // belongs to the place, so it stays with the action.
        second->trigger();
        QCOMPARE(w.document->CurrentName(), std::string("alpha (37)"));
        QCOMPARE(first->text(), QString("&1 alpha (37)"));
        QCOMPARE(second->text(), QString("&2 Beta (273)"));
        QCOMPARE(recentItems(), QStringList({"&1 alpha (37)", "&2 Beta (273)"}));
        QCOMPARE(w.ToolBar()->SelectedIndex(), 0);
    }

    // Starts with a name that is listed but cannot be opened. The window must come up empty and
    // harmless, and fill properly once a code page does open.
    void noCodePageOpen() {
        // Listed, but its tables are missing from the store.
        StartedWindow w(std::nullopt, {"Missing (1)"}, {{"Missing (1)", "CPMISSING", 1}});
        QVERIFY(w.Ready());
        QCOMPARE(w.messages.Count(res::IDS_CODE_PAGE_NOT_FOUND), 1);
        // A dimension of 0 stands for "no table is shown"; labels and cells are then all blank.
        QCOMPARE(w.view->GridDimension(), 0);
        QCOMPARE(w.CellText(0, 1), QString());
        QCOMPARE(w.CellText(1, 0), QString());
        QCOMPARE(w.CellText(1, 1), QString());
        QVERIFY(!w.view->Editor()->isVisible());
        QCOMPARE(w.ToolBar()->SelectedIndex(), -1);
        // Nothing to show, save or check: the pair pane is empty and the commands are off.
        QCOMPARE(w.frame->CodePairText(), QString());
        for (int id : {res::ID_FILE_SAVE, res::ID_SHOW_EBCDIC_TO_ANSI, res::ID_SHOW_ANSI_TO_EBCDIC,
                       res::ID_ROUND_TRIP_CHECK, res::ID_GO_TO_CODE, res::ID_EDIT_PASTE}) {
            QAction* action = w.frame->Action(id);
            QVERIFY(action);
            QVERIFY2(!action->isEnabled(), qPrintable(QString::number(id)));
        }
        // Drops the message of the failed start, so what is recorded from here on comes from the
        // commands below.
        w.messages.Clear();
        // OnCommand does not go through the disabled action, so the handler itself must cope with
        // there being no code page.
        w.frame->OnCommand(res::ID_FILE_SAVE);
        QVERIFY(w.messages.Ids().empty());
        w.frame->OnCommand(res::ID_MOVE_NEXT);
        w.view->GoToCode(0x41);
        QVERIFY(!w.view->Editor()->isVisible());
        QVERIFY(!w.document->IsModified());

        // The first code page to open after an empty start must build what the start could not:
        // labels, entries, editor, pair text and the command states.
        w.document->SwitchToCodePage("Beta (273)");
        QCOMPARE(w.view->GridDimension(), 16);
        QCOMPARE(w.CellText(0, 2), QString("1"));
        QCOMPARE(w.CellText(2, 0), QString("10"));
        QCOMPARE(w.CellText(16, 16), QString("2F"));
        QVERIFY(w.view->Editor()->isVisible());
        // The test does not fix which cell is selected. It asks that the editor shows the entry of
        // whichever it is.
        QCOMPARE(w.view->Editor()->text(), hex(TestEntry(codeOf(*w.view))));
        QVERIFY(!w.frame->CodePairText().isEmpty());
        for (int id : {res::ID_FILE_SAVE, res::ID_SHOW_EBCDIC_TO_ANSI, res::ID_ROUND_TRIP_CHECK,
                       res::ID_GO_TO_CODE})
            QVERIFY(w.frame->Action(id)->isEnabled());
    }

    // A label cuts off text that is too long without any error, so the widths are measured against
    // the font in use.
    void codePairPaneFitsEveryPair() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // Lock states cannot be read: their panes are not shown at all.
        for (int id : {res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL}) {
            QLabel* indicator = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("c%1").arg(id));
            QVERIFY(indicator);
            QVERIFY(!indicator->isVisible());
        }
        // Every menu tip fits beside the pair pane.
        const QFontMetrics tipMetrics(w.frame->statusBar()->font());
        QLabel* pairPane = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("c%1").arg(res::IDS_STATUS_CODE_PAIR));
        // The room for a tip is what the pair pane leaves of the bar, less 12 pixels kept as a
        // margin.
        const int room = w.frame->statusBar()->width() - pairPane->width() - 12;
        for (const QAction* action : w.frame->findChildren<QAction*>())
            QVERIFY2(tipMetrics.horizontalAdvance(action->statusTip()) <= room, qPrintable(action->statusTip()));
        QLabel* pane = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("c%1").arg(res::IDS_STATUS_CODE_PAIR));
        QVERIFY(pane);
        const QFontMetrics metrics(pane->font());
        // The direction swaps the two names in the text. The codes go in steps of 0x11, 00, 11 up
        // to FF, so each hex digit is measured in both places.
        for (int direction = 0; direction < 2; ++direction)
            for (unsigned code = 0; code < 256; code += 0x11)
                for (unsigned value : {0x7Du, 0xD0u, 0xDDu, 0x4Du, 0xFFu}) {
                    w.frame->ShowCodePair(code, value, direction);
                    QVERIFY2(metrics.horizontalAdvance(pane->text()) <= pane->contentsRect().width(),
                             qPrintable(pane->text()));
                }
    }

    // A dialog without the right parent could fall behind the main window or open away from it.
    // The test opens the dialogs and boxes one by one, notes their parent and closes them.
    void dialogsAndBoxesBelongToTheMainWindow() {
        StartedWindow w;
        QVERIFY(w.Ready());
        ui::SetMainWindow(w.frame.get());
        PCCartelaDialogLauncher launcher;
        w.document->SetDialogLauncher(&launcher);
        // Each modal window names the window it belongs to; the code pair dialog opened from
        // the round-trip list belongs to that list.
        struct Seen {
            QString className;
            QWidget* parent;      // compared only while the frame lives
            QString parentClass;  // the parent may be gone once looked at
        };
        QList<Seen> seen;
        QStringList buttonTexts;
        // Runs from a timer inside the modal window's own event loop, as the call that opened the
        // window does not return before it closes. If no window is up yet, it tries again after 10
        // ms. It is a std::function because it has to name itself to do so.
        std::function<void()> closeNext = [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                QTimer::singleShot(10, closeNext);
                return;
            }
            QWidget* parent = modal->parentWidget();
            seen.append({QString::fromLatin1(modal->metaObject()->className()), parent,
                         parent ? QString::fromLatin1(parent->metaObject()->className()) : QString()});
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                for (QAbstractButton* button : box->buttons())
                    buttonTexts << button->text();
            if (auto* roundTrip = qobject_cast<PCRoundTripDialog*>(modal); roundTrip && seen.size() == 1) {
                // Queued before the double click, because OnDoubleClick does not return until the
                // code pair dialog is closed. That next call of closeNext closes it, and only then
                // is the list itself rejected.
                QTimer::singleShot(0, closeNext);
                roundTrip->OnDoubleClick(roundTrip->List()->topLevelItem(0));
                roundTrip->reject();
                return;
            }
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        };
        // The timer is set before the command for the same reason: the command blocks while its
        // dialog is open. The list is returned as a copy, since the next run clears it.
        auto run = [&](int command) {
            seen.clear();
            QTimer::singleShot(0, closeNext);
            w.frame->OnCommand(command);
            return seen;
        };
        for (int command : {res::ID_NEW_CODE_PAGE, res::ID_OPEN_CODE_PAGE, res::ID_DELETE_CODE_PAGE,
                            res::ID_GO_TO_CODE}) {
            const auto shown = run(command);
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].parent == w.frame.get(), qPrintable(shown[0].className));
        }
        w.Select(0x10);
        // 0x10 now gives 07, but the other table leads 07 back to D7. So the round-trip list has
        // an entry to double-click.
        QTest::keyClick(w.view->Editor(), Qt::Key_7);  // one code that does not come back
        const auto shown = run(res::ID_ROUND_TRIP_CHECK);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].className, QString("PCRoundTripDialog"));
        QVERIFY(shown[0].parent == w.frame.get());
        QCOMPARE(shown[1].className, QString("PCCodePairDialog"));
        // Compared by class name, as the list dialog that was the parent is closed by now and its
        // pointer must not be used.
        QCOMPARE(shown[1].parentClass, QString("PCRoundTripDialog"));

        // The message boxes of the program.
        const MessageHandler recorder = SetMessageHandler({});
        const TextMessageHandler textRecorder = SetTextMessageHandler({});
        // For the next two messages the program's own boxes take the place of the test's recorder.
        // The recorder is put back afterwards, because the window still runs with it.
        PCCartelaApp::InstallMessageHandlers();
        seen.clear();
        QTimer::singleShot(0, closeNext);
        ShowMessage(res::IDS_INVALID_CODE, MessageIcon::Error, MessageButtons::Ok);
        QTimer::singleShot(0, closeNext);
        ShowMessage(res::IDS_SAVE_CHANGES, MessageIcon::Question, MessageButtons::YesNoCancel);
        SetMessageHandler(recorder);
        SetTextMessageHandler(textRecorder);
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].className, QString("QMessageBox"));
        QVERIFY(seen[0].parent == w.frame.get());
        // Their buttons speak the language library's words.
        buttonTexts.sort();
        QStringList expected = {language::String(res::IDS_BUTTON_OK), language::String(res::IDS_BUTTON_YES),
                                language::String(res::IDS_BUTTON_NO), language::String(res::IDS_BUTTON_CANCEL)};
        // Both lists are sorted, since the order of the buttons in a message box depends on the
        // platform.
        expected.sort();
        QCOMPARE(buttonTexts, expected);
        // The launcher is declared after the window and so dies first. The document must let go of
        // it before that, and the owner must be unset before the frame goes.
        w.document->SetDialogLauncher(nullptr);
        ui::SetMainWindow(nullptr);
    }

    // Opening the menu by keyboard takes the focus from the editor, but the menu's edit commands
    // are meant for that very cell. So the editor must stay, unlike when the focus goes to the
    // code page list.
    void menuFromTheKeyboardKeepsTheCell() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        w.Select(0x05);
        QTRY_VERIFY(w.view->Editor()->hasFocus());
        // The menu bar takes the keys as Alt is pressed and released.
        w.frame->menuBar()->setFocus(Qt::MenuBarFocusReason);
        QVERIFY(w.view->Editor()->isVisible());
        w.frame->UpdateCommandStates();
        QVERIFY(w.frame->Action(res::ID_EDIT_COPY)->isEnabled());
        // Emptied first, because another test also leaves "35" on the clipboard, which is the
        // entry of 0x05 and would make a copy that did nothing look right.
        QApplication::clipboard()->clear();
        w.frame->Action(res::ID_EDIT_COPY)->trigger();  // the cell's value, selected or not
        QCOMPARE(QApplication::clipboard()->text(), hex(TestEntry(0x05)));
        w.view->Editor()->setFocus();
        QCOMPARE(w.view->EditRow(), 1);
        QCOMPARE(w.view->EditColumn(), 6);
        QTRY_COMPARE(w.view->Editor()->selectedText(), hex(TestEntry(0x05)));  // typing retypes it
    }

    // The editor's context menu must show the program's own commands, with their texts and states,
    // and not the standard menu of a line edit.
    void editorMenuOffersTheEditCommands() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x05);
        QStringList texts;
        QList<bool> enabled;
        // The menu may run its own event loop until it closes, so a timer set beforehand reads the
        // items and closes it. If no menu appears the lists stay empty and the comparison of the
        // texts fails.
        QTimer::singleShot(0, [&] {
            if (QMenu* menu = w.view->EditorMenu()) {
                for (QAction* action : menu->actions())
                    if (!action->isSeparator()) {
                        texts << action->text();
                        enabled << action->isEnabled();
                    }
                menu->close();
            }
        });
        Q_EMIT w.view->Editor()->customContextMenuRequested(QPoint(2, 2));
        QStringList expected;
        for (int id : {res::ID_EDIT_UNDO, res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE,
                       res::ID_GO_TO_OTHER_TABLE, res::ID_DESCRIBE_CHARACTER, res::ID_APPLY_STANDARD_HERE})
            expected << w.frame->Action(id)->text();
        QCOMPARE(texts, expected);  // the menu's words, from the language library
        // value() gives false for an index past the end, so this check means something only after
        // the texts have matched.
        QCOMPARE(enabled.value(0), false);  // nothing typed: no undo
        QCOMPARE(enabled.value(2), true);   // the cell's text is selected: copy
    }

    // The box is modal, so its labels are read from a timer while the command is still waiting,
    // and the box is accepted there too.
    void aboutBoxShowsItsTexts() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QStringList shown;
        QTimer::singleShot(0, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box)
                return;
            for (const QLabel* label : box->findChildren<QLabel*>())
                shown << label->text();
            if (auto* dialog = qobject_cast<QDialog*>(box))
                dialog->accept();
        });
        QVERIFY(w.frame->OnCommand(res::ID_APP_ABOUT));
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.mid(0, 2), QStringList({local(LoadString(res::IDS_ABOUT_FIRST)),
                                               local(LoadString(res::IDS_ABOUT_SECOND))}));
        // The libraries as the program runs with them, asked here of each library itself.
        UVersionInfo icu;
        // Asked at run time. The version macros would give the headers the test was built with,
        // which can differ from the library loaded.
        u_getVersion(icu);
        char icuText[U_MAX_VERSION_STRING_LENGTH] = {};
        u_versionToString(icu, icuText);
        const QString versions = shown[2];
        QVERIFY2(versions.contains(QStringLiteral("Qt ") + qVersion()) &&
                     versions.contains(QStringLiteral("ICU ") + icuText) &&
                     versions.contains(QStringLiteral("SQLite ") + sqlite3_libversion()),
                 qPrintable(versions));
        QCOMPARE(shown[3], language::String(res::IDS_ABOUT_LICENCE));
        QVERIFY(w.messages.Messages().empty());
    }

    // The title carries Qt's "[*]" placeholder, which the window shows as a mark while it is
    // modified. So the title text stays the same and the flag changes.
    void titleShowsTheCodePageAndItsMark() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QCOMPARE(w.frame->windowTitle(), QString("Beta (273)[*] - Cartela"));
        QVERIFY(!w.frame->isWindowModified());
        w.Select(0x20);
        QTest::keyClick(w.view->Editor(), Qt::Key_7);
        QVERIFY(w.frame->isWindowModified());
        QVERIFY(w.frame->OnCommand(res::ID_FILE_SAVE));
        QVERIFY(!w.frame->isWindowModified());
        QCOMPARE(w.frame->statusBar()->currentMessage(), QString("Saved the tables of Beta (273)."));
        // Reads the stored tables back to show that the save reached the store. Index 0x20 lies in
        // the first half of the pair, the table that was edited.
        QCOMPARE(w.fixture.StoredPair("CP273")->at(0x20), char(0x7));
        w.messages.AnswerNext(MessageAnswer::No);
        w.document->SwitchToCodePage("Gamma (500)");
        QCOMPARE(w.frame->windowTitle(), QString("Gamma (500)[*] - Cartela"));
    }

    // A save that fails must report the failure once and must not leave a success message in the
    // status bar.
    void failedSaveSaysNothingOfSuccess() {
        StartedWindow w;
        QVERIFY(w.Ready());
        // The section of the open code page names no repository: the save cannot go anywhere.
        std::string relations = w.fixture.ReadRelations();
        const std::size_t at = relations.find("Repository=CP273");
        QVERIFY(at != std::string::npos);
        // The key is spelt differently, so the entry for the repository is no longer found, while
        // the section itself stays in place.
        relations.replace(at, std::string("Repository=CP273").size(), "Repositori=CP273");
        w.fixture.WriteRelations(relations);
        w.frame->statusBar()->clearMessage();
        // The result says that the command was handled, not that the save succeeded; it is true
        // here although the save fails.
        QVERIFY(w.frame->OnCommand(res::ID_FILE_SAVE));
        QCOMPARE(w.messages.Count(res::IDS_SAVE_FAILED), 1);
        QCOMPARE(w.frame->statusBar()->currentMessage(), QString());
    }

    // Cancel at the save question must stop whatever asked, be it the exit or a switch, and lose
    // nothing.
    void cancelKeepsTheWindowAndTheEdits() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0);
        QTest::keyClick(w.view->Editor(), Qt::Key_7);
        w.messages.AnswerNext(MessageAnswer::Cancel);
        QVERIFY(w.frame->OnCommand(res::ID_APP_EXIT));
        QVERIFY(w.frame->isVisible());
        QVERIFY(w.document->IsModified());
        QCOMPARE(w.document->ShownEntry(0), 0x7u);
        // Switching from the list, with Cancel: the list shows the open code page again.
        w.messages.AnswerNext(MessageAnswer::Cancel);
        // Raised by hand in place of a user's pick. The document refuses the switch, so the list
        // must go back to the entry that is really open.
        Q_EMIT w.ToolBar()->CodePagePicked("Gamma (500)");
        QCOMPARE(w.document->CurrentName(), std::string("Beta (273)"));
        QCOMPARE(w.ToolBar()->CodePageAt(w.ToolBar()->SelectedIndex()), std::string("Beta (273)"));
        QCOMPARE(w.CellText(1, 1), QString("07"));
        // One question for the exit and one for the switch. The first Cancel must not have cleared
        // the modified flag, or the second question would not come.
        QCOMPARE(w.messages.Count(res::IDS_SAVE_CHANGES), 2);
    }

    // Leaving with a changed table asks once, and the window closes when the answer is to drop the
    // change.
    void exitClosesTheFrame() {
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0);
        QTest::keyClick(w.view->Editor(), Qt::Key_7);
        QVERIFY(w.frame->isVisible());
        QVERIFY(w.frame->OnCommand(res::ID_APP_EXIT));
        // The test still owns the frame, so closing hides it without destroying it and the checks
        // below can go on using the window.
        QVERIFY(!w.frame->isVisible());
        // The document asked about the change; No drops it.
        QCOMPARE(w.messages.Count(res::IDS_SAVE_CHANGES), 1);
        QVERIFY(!w.document->IsModified());
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the slots. The class is
// declared in a source file, so the moc output has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
