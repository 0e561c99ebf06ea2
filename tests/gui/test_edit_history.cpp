// Undo and redo across the edits of a code page, Find, and whole tables on the clipboard,
// in the main window on a fixture installation.

#include "dialogs/pccodepair_dialog.h"
#include "dialogs/pcroundtrip_dialog.h"
#include "dialogs/table_file_commands.h"
#include "resources/resource_ids.h"
#include "tests/gui/started_window.h"
#include "ui/edit_history.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Copies both tables into one array: bytes 0 to 255 are EBCDIC to ANSI, 256 to 511 ANSI to EBCDIC.
// As a copy it keeps its values when the document changes later. Without a loaded pair it is
// empty.
QByteArray pairOf(const PCCartelaDoc& document) {
    const std::optional<standards::TablePair>& pair = document.TablePair();
    if (!pair)
        return {};
    return QByteArray(reinterpret_cast<const char*>(pair->data()), static_cast<qsizetype>(pair->size()));
}

// Written without a leading zero, as the grid shows its cells: 05 gives "5".
QString hex(unsigned value) { return QString::asprintf("%X", value & 0xFF); }

// The pair editor of the round-trip list, run by a script instead of modally.
class ScriptedRoundTripDialog : public PCRoundTripDialog {
public:
    using PCRoundTripDialog::PCRoundTripDialog;
    // The two texts the script types, set by the test before it opens a row.
    QString mapped;
    QString back;

protected:
    // Takes the place of the modal run, which would block the test. It types into the real fields
    // and presses the real button, so the pair editor's own checks still apply.
    int RunCodePairDialog(PCCodePairDialog& dialog) override {
        dialog.show();
        // Cleared first, because the keys would otherwise be added to the text already there.
        dialog.MappedField()->clear();
        QTest::keyClicks(dialog.MappedField(), mapped);
        dialog.MappedBackField()->clear();
        QTest::keyClicks(dialog.MappedBackField(), back);
        dialog.OkButton()->click();
        // A dialog still visible after OK has refused its input. That counts as rejected, since
        // its result has not been set by an acceptance.
        const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        dialog.hide();
        return result;
    }
};

} // namespace

// The tests type, undo, redo and run commands through the main window, then compare what must
// agree: the document's entries, the grid's cells, the selection, the history stack and the
// modified mark. The fixture's entry for a code is the code plus 30 (hex), cut to one byte, so 11
// holds 41 and DA holds 0A; the expected codes below rest on this.
class TestEditHistory : public QObject {
    Q_OBJECT

    static void run(StartedWindow& window, int id) { window.frame->OnCommand(id); }

    /// Types `text` into the cell of `code` and leaves the cell with Tab, as a user would.
    static void typeEntry(StartedWindow& window, int code, const QString& text) {
        // The selected cell's text is replaced by the keys. Leaving the cell afterwards closes the
        // edit, so a later entry in the same cell is a separate step.
        window.Select(code);
        QTest::keyClicks(window.view->Editor(), text);
        run(window, res::ID_MOVE_NEXT);
    }

    static int selected(const StartedWindow& window) {
        // Row 0 and column 0 hold the labels, so both are counted from 1: row 13, column 2 gives
        // 12 * 16 + 1 = 193, which is C1.
        return (window.view->EditRow() - 1) * 16 + window.view->EditColumn() - 1;
    }

    static QString status(const StartedWindow& window) { return window.frame->statusBar()->currentMessage(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    void cellEditsAreUndoneAndRedoneInOrder() {
        StartedWindow window;
        QVERIFY(window.Ready());
        QAction* undo = window.frame->Action(res::ID_EDIT_UNDO);
        QAction* redo = window.frame->Action(res::ID_EDIT_REDO);
        QVERIFY(undo && redo);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // Two neighbouring cells and a distant one, so that the selection has to move in both
        // ways.
        const int codes[] = {0x10, 0x11, 0xC1};
        const unsigned typed[] = {0xA1, 0xA2, 0xA3};
        for (int i = 0; i < 3; ++i)
            typeEntry(window, codes[i], hex(typed[i]));
        // The menu names the edit that would be undone next, here the last one typed.
        QCOMPARE(undo->text(), QString("&Undo Entry C1"));
        QVERIFY(window.document->IsModified());
        QVERIFY(window.frame->isWindowModified());

        // Each step: which of the three edits are in, checked in cells, entries and mark.
        const auto check = [&](int edits, int step) {
            for (int i = 0; i < 3; ++i) {
                // The first `edits` entries are in, the others are back at the fixture's. With 2,
                // codes 10 and 11 hold A1 and A2, while C1 holds F1.
                const unsigned expected = i < edits ? typed[i] : TestEntry(codes[i]);
                QVERIFY2(window.document->ShownEntry(codes[i]) == expected, qPrintable(QString("step %1").arg(step)));
                QCOMPARE(window.CellText((codes[i] >> 4) + 1, (codes[i] & 15) + 1), hex(expected));
            }
            // The mark goes exactly when the last edit has been undone, not at the first undo.
            QCOMPARE(window.document->IsModified(), edits != 0);
            QCOMPARE(window.frame->isWindowModified(), edits != 0);
        };
        // After each undo `edits` is the number still in, and so also the index of the one just
        // taken back: the first round leaves 2 and must select codes[2], C1.
        for (int edits = 2, step = 0; edits >= 0; --edits, ++step) {
            run(window, res::ID_EDIT_UNDO);
            check(edits, step);
            // The selection goes to the cell given back.
            QCOMPARE(selected(window), codes[edits]);
        }
        QVERIFY(!undo->isEnabled());
        // Redo starts again from the oldest edit, so it offers 10, not C1.
        QCOMPARE(redo->text(), QString("&Redo Entry 10"));
        // Steps count from 10 here, so that a failure message tells a redo from an undo.
        for (int edits = 1, step = 10; edits <= 3; ++edits, ++step) {
            run(window, res::ID_EDIT_REDO);
            check(edits, step);
            QCOMPARE(selected(window), codes[edits - 1]);
        }
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo Entry C1"));
    }

    // An edit of the table that is not shown is undone and redone where it can be seen.
    void undoShowsTheTableItChanges_data() {
        QTest::addColumn<bool>("editedEbcdicToAnsi");
        QTest::newRow("EBCDIC to ANSI edited") << true;
        QTest::newRow("ANSI to EBCDIC edited") << false;
    }

    void undoShowsTheTableItChanges() {
        QFETCH(bool, editedEbcdicToAnsi);
        const int showEdited = editedEbcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC;
        const int showOther = editedEbcdicToAnsi ? res::ID_SHOW_ANSI_TO_EBCDIC : res::ID_SHOW_EBCDIC_TO_ANSI;
        StartedWindow window;
        QVERIFY(window.Ready());
        run(window, showEdited);
        // Taken from the table being edited, whose entry for 5A is what the undo has to bring
        // back.
        const QString before = hex(window.document->ShownEntry(0x5A));
        typeEntry(window, 0x5A, "E7");
        run(window, showOther);
        // Moves the selection away, so that the undo has to restore both the table and the cell.
        window.Select(0x03);
        QCOMPARE(window.document->ShowsEbcdicToAnsi(), !editedEbcdicToAnsi);

        run(window, res::ID_EDIT_UNDO);
        QCOMPARE(window.document->ShowsEbcdicToAnsi(), editedEbcdicToAnsi);
        // The menu's check mark must follow a switch of tables made by the undo.
        QVERIFY(window.frame->Action(showEdited)->isChecked());
        QCOMPARE(selected(window), 0x5A);
        // Code 5A lies in row 5 + 1 and column 10 + 1.
        QCOMPARE(window.CellText(6, 11), before);

        run(window, showOther);
        window.Select(0x03);
        run(window, res::ID_EDIT_REDO);
        QCOMPARE(window.document->ShowsEbcdicToAnsi(), editedEbcdicToAnsi);
        QCOMPARE(selected(window), 0x5A);
        QCOMPARE(window.CellText(6, 11), QString("E7"));
    }

    void undoInTheCellTakesTheTypedTextFirst() {
        StartedWindow window;
        QVERIFY(window.Ready());
        // Shortcuts are matched in the active window, so the key sequences below need it to be
        // active.
        QVERIFY(QTest::qWaitForWindowActive(window.frame.get()));
        typeEntry(window, 0x20, "B1");
        window.Select(0x21);
        // One digit changes the table at once: C is stored as 0C while the cell is still being
        // edited.
        QTest::keyClicks(window.view->Editor(), "C");
        QCOMPARE(window.document->ShownEntry(0x21), 0xCu);
        // The first Undo is the editor's: the cell shows its value again, the edit before stays.
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo"));
        QTest::keySequence(window.view->Editor(), QKeySequence::Undo);
        QCOMPARE(window.document->ShownEntry(0x21), TestEntry(0x21));
        QCOMPARE(window.document->ShownEntry(0x20), 0xB1u);
        // The next one undoes the entry of the cell before.
        QTest::keySequence(window.view->Editor(), QKeySequence::Undo);
        QCOMPARE(window.document->ShownEntry(0x20), TestEntry(0x20));
        QVERIFY(!window.document->IsModified());
        // Ctrl+Y and Ctrl+Shift+Z both do it again.
        QTest::keyClick(window.view->Editor(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(window.document->ShownEntry(0x20), 0xB1u);
        // Undone through the command this time, to give the second redo shortcut something to
        // redo.
        run(window, res::ID_EDIT_UNDO);
        QTest::keyClick(window.view->Editor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window.document->ShownEntry(0x20), 0xB1u);
    }

    // The save places the clean point in the middle of the history. The mark then tells whether
    // the current position is that point, on either side of it.
    void undoToTheSavedStateClearsTheMarkAndTheQuestion() {
        StartedWindow window;
        QVERIFY(window.Ready());
        typeEntry(window, 0x30, "B1");
        // One edit is behind this point and one will follow.
        run(window, res::ID_FILE_SAVE);
        QVERIFY(!window.document->IsModified());
        typeEntry(window, 0x31, "B2");
        QVERIFY(window.frame->isWindowModified());

        run(window, res::ID_EDIT_UNDO);
        QVERIFY(!window.document->IsModified());
        QVERIFY(!window.frame->isWindowModified());
        window.messages.Clear();
        // Back at the saved state, the window may close without a question.
        QVERIFY(window.document->CanCloseFrame());
        QCOMPARE(window.messages.Count(res::IDS_SAVE_CHANGES), 0);

        // Back before the save the tables differ from the stored ones again.
        run(window, res::ID_EDIT_UNDO);
        QVERIFY(window.document->IsModified());
        // The answer is queued before the call that asks the question; Cancel must keep the window
        // open.
        window.messages.AnswerNext(MessageAnswer::Cancel);
        QVERIFY(!window.document->CanCloseFrame());
        QCOMPARE(window.messages.Count(res::IDS_SAVE_CHANGES), 1);
        // Reaching the saved position by redo clears the mark just as reaching it by undo did.
        run(window, res::ID_EDIT_REDO);
        QVERIFY(!window.document->IsModified());
    }

    void typingIntoOneCellIsOneEdit() {
        StartedWindow window;
        QVERIFY(window.Ready());
        const QUndoStack& stack = window.frame->History()->Stack();
        // Each digit changes the table; together they are one edit.
        window.Select(0x50);
        // The first digit makes the entry 0A, the second AB. The second step joins the first on
        // the stack, so the count stays at 1.
        QTest::keyClick(window.view->Editor(), Qt::Key_A);
        QCOMPARE(window.document->ShownEntry(0x50), 0xAu);
        QTest::keyClick(window.view->Editor(), Qt::Key_B);
        QCOMPARE(window.document->ShownEntry(0x50), 0xABu);
        QCOMPARE(stack.count(), 1);
        // Leaving the cell must not add an edit for a value that is already in the table.
        run(window, res::ID_MOVE_NEXT);
        QCOMPARE(stack.count(), 1);
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Entry 50"));

        // Back in the same cell after leaving it, the next entry is an edit of its own.
        run(window, res::ID_MOVE_PREVIOUS);
        QCOMPARE(selected(window), 0x50);
        QTest::keyClicks(window.view->Editor(), "CD");
        run(window, res::ID_MOVE_NEXT);
        // CD did not join AB, because the cell was left in between.
        QCOMPARE(stack.count(), 2);
        run(window, res::ID_EDIT_UNDO);
        // The first undo goes back to the earlier typed value and not to the fixture's.
        QCOMPARE(window.document->ShownEntry(0x50), 0xABu);
        run(window, res::ID_EDIT_UNDO);
        QCOMPARE(window.document->ShownEntry(0x50), TestEntry(0x50));
        QVERIFY(!window.document->IsModified());

        // Typing the cell's value back leaves nothing to undo and nothing modified.
        window.Select(0x51);
        QTest::keyClicks(window.view->Editor(), "7");
        // The index counts the edits that are in. It is compared here because the count also
        // includes edits that were undone and could be redone.
        QCOMPARE(stack.index(), 1);
        // Selected so that the next digits replace the 7 instead of following it.
        window.view->Editor()->selectAll();
        // The entry of 51 is 81. The digit 8 alone still differs from it, so the edit has to
        // vanish at the second digit and not before.
        QTest::keyClicks(window.view->Editor(), hex(TestEntry(0x51)));
        QCOMPARE(stack.index(), 0);
        QVERIFY(!window.document->IsModified());
        QVERIFY(!window.frame->isWindowModified());
    }

    void theMarkIsTheHistorysWithoutAnUpdate() {
        StartedWindow window;
        QVERIFY(window.Ready());
        typeEntry(window, 0x60, "B1");
        QUndoStack& stack = window.frame->History()->Stack();
        // Whichever side says it, the other knows at once: there is one mark, not two.
        stack.setClean();
        QVERIFY(!window.document->IsModified());
        // Now from the document's side: the history has to lose its clean state although no edit
        // was made.
        window.document->SetModifiedFlag(true);
        QVERIFY(!stack.isClean());
        QVERIFY(window.frame->isWindowModified());
        // Makes the present position, with B1 in cell 60, the clean one.
        window.document->SetModifiedFlag(false);
        QVERIFY(stack.isClean());
        QVERIFY(!window.frame->isWindowModified());
        // An undo after that makes the tables differ from the saved ones again.
        run(window, res::ID_EDIT_UNDO);
        QCOMPARE(window.document->ShownEntry(0x60), TestEntry(0x60));
        // The entry equals the fixture's again, yet the document counts as modified: the mark
        // measures the distance from the clean position, which still has B1.
        QVERIFY(window.document->IsModified());
    }

    void theDocumentKeepsItsOwnMarkOnceTheWindowIsGone() {
        StartedWindow window;
        QVERIFY(window.Ready());
        typeEntry(window, 0x70, "B1");
        QVERIFY(window.document->IsModified());
        // The document lets go of the window before the window is destroyed; otherwise its pointer
        // would be left dangling.
        window.document->SetMainWindow(nullptr);
        window.frame.reset();
        // The view went with the frame, so the helper's pointer to it is cleared as well.
        window.view = nullptr;
        // No history answers any more: the document's own flag does.
        window.document->SetModifiedFlag(false);
        QVERIFY(!window.document->IsModified());
        // The fixture's entry for 71 is A1, so 33 is a real change and must set the flag without a
        // history.
        window.document->SetShownEntry(0x71, 0x33);
        QVERIFY(window.document->IsModified());
    }

    void aPairRepairIsUndoneInOneStep() {
        StartedWindow window;
        QVERIFY(window.Ready());
        const QByteArray before = pairOf(*window.document);
        // The list is handed one row: code 41 maps to 71, which maps back to 41.
        ScriptedRoundTripDialog dialog(window.frame.get(), window.document.get(), window.view,
                                       {RoundTripEntry{0x41, 0x71, 0x41}});
        QVERIFY(dialog.IsReady());
        // Called by hand because the dialog is not run; the list needs its row before one can be
        // opened.
        dialog.OnInitDialog();
        dialog.mapped = "99";
        dialog.back = "41";
        // Opens the row, which leads to the scripted pair editor above.
        dialog.OnDoubleClick(dialog.List()->topLevelItem(0));
        QCOMPARE(window.document->ShownEntry(0x41), 0x99u);
        // The repair writes both tables, 41 to 99 in the shown one and 99 to 41 in the other, yet
        // the stack holds a single step.
        QCOMPARE(window.document->OppositeEntry(0x99), 0x41u);
        QCOMPARE(window.frame->History()->Stack().count(), 1);
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Pair Repair"));

        run(window, res::ID_EDIT_UNDO);
        // Comparing the whole pair shows that the undo restored the table not on screen too.
        QCOMPARE(pairOf(*window.document), before);
        QVERIFY(!window.document->IsModified());
        QCOMPARE(selected(window), 0x41);
    }

    void anImportIsUndoneInOneStep() {
        StartedWindow window;
        QVERIFY(window.Ready());
        QTemporaryDir files;
        // A pair that differs from the fixture's, so that the import changes the tables.
        const QByteArray incoming = FixtureInstallation::MakePair(7);
        QFile file(files.path() + "/in.bin");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(incoming);
        // Closed before the import, so that the written bytes are in the file when it is read.
        file.close();
        // Answers the file dialog with this file and the binary format, for as long as the hook is
        // installed.
        SetTableFileChooser([&](QWidget*, bool) {
            return std::optional<TableFileChoice>(TableFileChoice{file.fileName(), exchange::TableFormat::Binary});
        });
        const QByteArray before = pairOf(*window.document);
        // Queued for the question the import asks before it replaces the tables.
        window.messages.AnswerNext(MessageAnswer::Yes);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        // Removed before the checks: a failing check returns at once, and the hook refers to the
        // local file.
        SetTableFileChooser(nullptr);
        QCOMPARE(pairOf(*window.document), incoming);
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Import"));

        run(window, res::ID_EDIT_UNDO);
        QCOMPARE(pairOf(*window.document), before);
        // The grid has to follow as well: row 1, column 1 is code 00, which holds 30.
        QCOMPARE(window.CellText(1, 1), hex(TestEntry(0)));
        QVERIFY(!window.document->IsModified());
        // The redo brings the imported bytes back without asking for the file again, since the
        // chooser is already removed.
        run(window, res::ID_EDIT_REDO);
        QCOMPARE(pairOf(*window.document), incoming);
        QVERIFY(window.document->IsModified());
    }

    void switchingCodePageClearsTheHistory() {
        StartedWindow window;
        QVERIFY(window.Ready());
        typeEntry(window, 0x40, "11");
        // Cancel at the save question keeps the code page and what can be undone.
        window.messages.AnswerNext(MessageAnswer::Cancel);
        window.document->SwitchToCodePage("alpha (37)");
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));
        QCOMPARE(window.frame->History()->Stack().count(), 1);

        // No drops the edit. Its undo step must go too, as it would otherwise be applied to the
        // other code page's tables.
        window.messages.AnswerNext(MessageAnswer::No);
        window.document->SwitchToCodePage("alpha (37)");
        QCOMPARE(window.document->CurrentName(), std::string("alpha (37)"));
        QCOMPARE(window.frame->History()->Stack().count(), 0);
        QVERIFY(!window.frame->Action(res::ID_EDIT_UNDO)->isEnabled());
        QVERIFY(!window.document->IsModified());

        // Opening the same code page again drops the history too: its stored pair is back.
        typeEntry(window, 0x40, "12");
        window.messages.AnswerNext(MessageAnswer::No);
        window.document->SwitchToCodePage("alpha (37)");
        // The commands are refreshed before the look at the history, so a refresh must not bring
        // an old step back.
        window.frame->UpdateCommandStates();
        QCOMPARE(window.frame->History()->Stack().count(), 0);
    }

    void findByValueAndCharacterWrapsAndSaysNotFound() {
        StartedWindow window;
        QVERIFY(window.Ready());
        // Entry 41 ('A' in ISO-8859-1) at three codes, E4 ('ä') at two: the test pair has each
        // entry once, 41 at code 11 (typed over here) and E4 at B4.
        typeEntry(window, 0x03, "41");
        typeEntry(window, 0x80, "41");
        typeEntry(window, 0xF0, "41");
        QCOMPARE(window.document->ShownEntry(0x11), 0x41u);  // the test pair's own 41
        // Replaces the fixture's own 41, which leaves three cells with 41 and gives E4 a second
        // one.
        typeEntry(window, 0x11, "E4");
        window.Select(0x00);

        struct Case {
            QString typed;
            std::vector<int> codes;
        };
        // Each wanted entry is asked for as a value, as a character and as U+ notation. The base
        // set is ISO-8859-1, where the character's number equals the byte, so the three forms must
        // find the same cells.
        const Case cases[] = {{"41", {0x03, 0x80, 0xF0}},   {"'A'", {0x03, 0x80, 0xF0}},
                              {"U+0041", {0x03, 0x80, 0xF0}}, {"e4", {0x11, 0xB4}},
                              {QString::fromUtf8("ä"), {0x11, 0xB4}}, {"U+00e4", {0x11, 0xB4}}};
        for (const Case& c : cases) {
            // Starts each search from the same cell, so that the first match is number 1 whatever
            // the case before it selected.
            window.Select(0x00);
            window.view->Find(c.typed);
            const int n = static_cast<int>(c.codes.size());
            QVERIFY2(selected(window) == c.codes[0], qPrintable(c.typed));
            QCOMPARE(status(window), QString("1 of %1").arg(n));
            for (int code = 0; code < 256; ++code) {
                // Checks the unmarked cells as well: marks left over from the previous search
                // would fail here.
                const bool found = std::find(c.codes.begin(), c.codes.end(), code) != c.codes.end();
                QVERIFY2(window.Grid()->Cell((code >> 4) + 1, (code & 15) + 1).data(TableCellLook::kFoundRole).toBool() == found,
                         qPrintable(c.typed + " " + hex(code)));
            }
        }

        window.Select(0x00);
        window.view->Find("41");
        run(window, res::ID_FIND_NEXT);
        QCOMPARE(selected(window), 0x80);
        QCOMPARE(status(window), QString("2 of 3"));
        // From 80 this goes to F0, the third match; the next call passes the end of the table.
        run(window, res::ID_FIND_NEXT);
        run(window, res::ID_FIND_NEXT);  // round to the first
        QCOMPARE(selected(window), 0x03);
        QCOMPARE(status(window), QString("1 of 3"));
        run(window, res::ID_FIND_PREVIOUS);  // round back to the last
        QCOMPARE(selected(window), 0xF0);
        QCOMPARE(status(window), QString("3 of 3"));
        // The marks follow an edit.
        typeEntry(window, 0x80, "42");
        // Row 9, column 1 is code 80, which now holds 42 and must lose its mark without a new
        // search.
        QVERIFY(!window.Grid()->Cell(9, 1).data(TableCellLook::kFoundRole).toBool());

        window.messages.Clear();
        // A search without a match has to leave this selection where it is.
        window.Select(0x05);
        // A character that ISO-8859-1 does not contain, so no entry can stand for it.
        window.view->Find("U+4E00");
        QVERIFY2(status(window).contains("not found"), qPrintable(status(window)));
        QCOMPARE(selected(window), 0x05);
        // Neither a hex value nor a single character; the status bar repeats the text typed.
        window.view->Find("xyz");
        QVERIFY2(status(window).contains("xyz"), qPrintable(status(window)));
        QVERIFY(window.messages.Messages().empty());  // the status bar says it, no box
    }

    // One hex digit is a value and a character at once: both are found, and the status bar
    // says which one each match is. The test pair has entry e at code e - 30.
    void aHexDigitIsFoundBothWays_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QStringList>("status");
        const QString character = "the character U+%1 '%2'";
        // The character A is 41 and lies at 41 - 30 = 11. The value 0A lies at 0A - 30, which
        // wraps round to DA. Matches are numbered by code, so the character comes first.
        QTest::newRow("A") << "A" << QList<int>{0x11, 0xDA}
                           << QStringList{"1 of 2: " + character.arg("0041", "A"), "2 of 2: the value 0A"};
        // Case matters for the character, 61 at code 31, but not for the value, which is 0A again.
        QTest::newRow("a") << "a" << QList<int>{0x31, 0xDA}
                           << QStringList{"1 of 2: " + character.arg("0061", "a"), "2 of 2: the value 0A"};
        // The character 7 is 37 and lies at 07; the value 07 wraps round to D7.
        QTest::newRow("7") << "7" << QList<int>{0x07, 0xD7}
                           << QStringList{"1 of 2: " + character.arg("0037", "7"), "2 of 2: the value 07"};
        // Quotes take away the reading as a value, so there is one match and no need to say which
        // kind it is.
        QTest::newRow("quoted: the character only") << "'A'" << QList<int>{0x11} << QStringList{"1 of 1"};
        QTest::newRow("two digits: the value only") << "0A" << QList<int>{0xDA} << QStringList{"1 of 1"};
    }

    void aHexDigitIsFoundBothWays() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, codes);
        QFETCH(QStringList, status);
        StartedWindow window;
        QVERIFY(window.Ready());
        window.Select(0x00);
        window.view->Find(typed);
        for (int i = 0; i < codes.size(); ++i) {
            // Find itself goes to the first match, so Find Next is used from the second one on.
            if (i > 0)
                run(window, res::ID_FIND_NEXT);
            QCOMPARE(selected(window), codes[i]);
            // The local column `status` hides the function of that name, hence the `this->`.
            QCOMPARE(this->status(window), status[i]);
        }
        // Counting the marks in the whole grid shows that both readings are marked together and
        // nothing else is.
        int marked = 0;
        for (int code = 0; code < 256; ++code)
            marked += window.Grid()->Cell((code >> 4) + 1, (code & 15) + 1).data(TableCellLook::kFoundRole).toBool();
        QCOMPARE(marked, codes.size());
    }

    void aHexDigitFoundNeitherWaySaysBoth() {
        StartedWindow window;
        QVERIFY(window.Ready());
        // 0F - 30 wraps round to DF, the one cell with this value; overwriting it leaves no 0F in
        // the table.
        typeEntry(window, 0xDF, "00");  // the value 0F
        // 46 - 30 is 16, the one cell for the character; after this neither reading has a match.
        typeEntry(window, 0x16, "00");  // 46, the character 'F'
        window.Select(0x20);
        window.view->Find("F");
        // The message names both readings, so the user sees that the digit was searched for as a
        // value too.
        QCOMPARE(status(window), language::String(res::IDS_FIND_NOT_FOUND).arg("0F or U+0046 'F'"));
        QCOMPARE(selected(window), 0x20);
        // The prompt tells the two readings apart.
        QVERIFY(language::String(res::IDS_FIND_PROMPT).contains("'A'"));
        QVERIFY(language::String(res::IDS_FIND_PROMPT).contains("U+0041"));
    }

    void aCopiedTablePastedIntoAnotherCodePageEqualsTheSource() {
        for (const bool ebcdicToAnsi : {true, false}) {
            StartedWindow window;
            QVERIFY(window.Ready());
            // Copy and paste work on the shown table, so the direction is set first and kept
            // across the switch of code page.
            run(window, ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
            // Taken before the switch, which replaces the document's pair.
            const QByteArray source = pairOf(*window.document);
            run(window, res::ID_COPY_TABLE);
            const QStringList lines = QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
            int byteLines = 0;
            // Lines that begin with # are skipped, and text after a # on a byte line is cut off. A
            // line of 16 bytes adds 1 and any other adds 100, so the sum is 16 only for sixteen
            // full lines.
            for (const QString& line : lines)
                if (!line.startsWith('#'))
                    byteLines += line.section('#', 0, 0).split(' ', Qt::SkipEmptyParts).size() == 16 ? 1 : 100;
            QCOMPARE(byteLines, 16);

            // Nothing has been edited, so the switch goes through without a question to answer.
            window.document->SwitchToCodePage("alpha (37)");
            const QByteArray target = pairOf(*window.document);
            run(window, res::ID_PASTE_TABLE);
            // The offset of the shown table in the 512 bytes of the pair; the other table has the
            // other half.
            const int shown = ebcdicToAnsi ? 0 : 256;
            const int other = ebcdicToAnsi ? 256 : 0;
            const QByteArray after = pairOf(*window.document);
            QCOMPARE(after.mid(shown, 256), source.mid(shown, 256));
            // The half that is not shown must keep the target's bytes: a paste does not rebuild
            // the opposite table.
            QCOMPARE(after.mid(other, 256), target.mid(other, 256));
            QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Paste Table"));
            run(window, res::ID_EDIT_UNDO);
            QCOMPARE(pairOf(*window.document), target);
            // The undo returns to the target's loaded state, which is the clean one.
            QVERIFY(!window.document->IsModified());
        }
    }

    void malformedTablesAreNotPasted_data() {
        QTest::addColumn<QString>("text");
        QString table;
        // Makes 256 bytes in sixteen lines, three characters for each byte: two digits and a blank
        // or line end. The rows below cut and replace by this spacing.
        for (int i = 0; i < 256; ++i)
            table += QString::asprintf("%02X%c", (i * 7) & 0xFF, i % 16 == 15 ? '\n' : ' ');
        QTest::newRow("empty") << QString();
        // Three characters less is one whole byte less, so the rest is well formed and just too
        // short.
        QTest::newRow("255 bytes") << table.left(table.size() - 3);
        // The table ends in a line end, so the added 00 stands alone as byte 257.
        QTest::newRow("257 bytes") << table + "00";
        QTest::newRow("512 bytes") << table + table;
        QString bad = table;
        // Byte 40 starts at character 120. Replacing both of its digits keeps the count at 256, so
        // the G alone is wrong.
        bad.replace(3 * 40, 2, "G1");
        QTest::newRow("not hex") << bad;
        QString three = table;
        // The number of groups stays 256 and each character is a hex digit; the length of one
        // group is the error.
        three.replace(3 * 40, 2, "A1B");
        QTest::newRow("three digits") << three;
    }

    void malformedTablesAreNotPasted() {
        QFETCH(QString, text);
        StartedWindow window;
        QVERIFY(window.Ready());
        const QByteArray before = pairOf(*window.document);
        QGuiApplication::clipboard()->setText(text);
        window.messages.Clear();
        run(window, res::ID_PASTE_TABLE);
        // With an empty clipboard text the test does not ask for a message, just for unchanged
        // tables.
        if (!text.isEmpty()) {
            QCOMPARE(window.messages.Count(res::IDS_PASTE_TABLE_FAILED), 1);
            // The message has to carry a reason along with its id.
            QVERIFY(!window.messages.Messages().front().detail.empty());
        }
        QCOMPARE(pairOf(*window.document), before);
        QVERIFY(!window.document->IsModified());
        // A refused paste must leave no step behind that Undo would offer without effect.
        QCOMPARE(window.frame->History()->Stack().count(), 0);
    }
};

QTEST_MAIN(TestEditHistory)
#include "test_edit_history.moc"
