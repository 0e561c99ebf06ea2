// The standard definitions on screen: the difference marks and the status text, the
// differences dialog (going to a cell, applying the standard, picking the reference), and
// the character view.

#include "document/differences_logic.h"
#include "dialogs/pcdifferences_dialog.h"
#include "dialogs/pcdialog_launcher.h"
#include "dialogs/pcnewcodepage_dialog.h"
#include "document/code_page_reference.h"
#include "resources/resource_ids.h"
#include "standards/reference_pair.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/document/started_document.h"
#include "tests/gui/started_window.h"
#include "ui/edit_history.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <set>

namespace {

using standards::TablePair;

// Builds the expected tables of a converter for a base character set. The reference is
// dereferenced without a test, so pass only a converter name that BuildReferencePair can resolve;
// an unknown one has no pair to return.
TablePair standard(const char* converter, int baseCharSet) {
    return standards::BuildReferencePair(converter, baseCharSet).reference->pair;
}

// Flattens both tables into one byte array, the EBCDIC to ANSI table first and the ANSI to EBCDIC
// table after it, so that a pair can be compared with what is stored on disk. The bytes are
// copied, so a temporary pair may be passed.
QByteArray bytes(const TablePair& pair) {
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

/// ibm-37 with 'A' wrong in both tables: EBCDIC C1 gives 42, ANSI 41 gives C2.
TablePair faultyPair() {
    // Exactly one entry is wrong in each table, and several tests count on that: two rows in the
    // dialog, one mark per shown table.
    TablePair pair = standard("ibm-37", 819);
    pair[0xC1] = 0x42;
    // The second table starts at offset 256, so ANSI 41 is element 256 + 65 = 321. The standard
    // has C1 there.
    pair[256 + 0x41] = 0xC2;
    return pair;
}

// The second field is the name the pairs are stored under, the third the number from which the
// converter name is formed (9999 gives ibm-9999), the fourth the base character set. Tests rely on
// there being four pages: a created one becomes number 5.
const std::vector<FixtureCodePage> kPages = {{"Faulty (37)", "CP037", 37, 819},
                                             {"Euro (1140)", "CP1140", 1140, 1252},
                                             {"German (273)", "CP273", 273, 819},
                                             {"Odd (9999)", "CP9", 9999, 819}};

/// The main window on an installation of real pairs, started as the program starts, with
/// `first` opened.
struct StandardWindow {
    // Declared first and so destroyed last: the installation outlives the document and the window
    // that work on it.
    FixtureInstallation fixture;
    MessageRecorder messages;
    std::unique_ptr<PCCartelaDoc> document;
    std::unique_ptr<PCCartelaFrame> frame;
    // Not owned here. It stays null until Start() has run to its end, so QVERIFY(w.view) in a test
    // checks the whole start, not just the creation of the view.
    PCCartelaView* view = nullptr;
    PCCartelaDialogLauncher launcher;

    // The pairs and the recent list have to be written before Start(), because the document picks
    // the code page to open from the recent list while it starts.
    explicit StandardWindow(const std::string& first = "Faulty (37)") {
        fixture.Install(kPages);
        fixture.StorePair("CP037", bytes(faultyPair()));
        fixture.StorePair("CP1140", bytes(standard("ibm-1140", 1252)));
        fixture.StorePair("CP273", bytes(standard("ibm-273", 819)));
        fixture.WriteRecentList({first});
        Start();
    }

    // Also serves as "close and reopen": a second call builds a new document and window on the
    // same installation, so only what was saved is found again. Any step that fails returns early
    // and leaves `view` null.
    void Start() {
        // The old window goes before the old document is replaced, because its view was built on
        // that document.
        frame.reset();
        document = std::make_unique<PCCartelaDoc>();
        frame = std::make_unique<PCCartelaFrame>();
        view = nullptr;
        if (!frame->Create())
            return;
        auto* made = new PCCartelaView(frame.get(), document.get());
        if (!made->Create())
            return;
        frame->SetView(made);
        // The document gets its window and its dialog launcher before OnNewDocument(), so both are
        // in place when it opens the first code page.
        document->SetMainWindow(frame.get());
        document->SetDialogLauncher(&launcher);
        if (!document->OnNewDocument())
            return;
        made->OnInitialUpdate();
        frame->show();
        document->OnShowViews(true);
        frame->UpdateCommandStates();
        // Set last, as the sign that every step above succeeded.
        view = made;
    }

    // The window goes before the document its view points to, and both go before `launcher`, whose
    // address the document holds. Default member destruction would take the launcher first.
    ~StandardWindow() {
        frame.reset();
        document.reset();
    }

    // Row 0 and column 0 of the grid are not entries, hence the + 1. Code C1 is high digit 12 and
    // low digit 1, which gives row 13, column 2.
    QModelIndex Cell(int code) const { return view->Grid()->Cell((code >> 4) + 1, (code & 15) + 1); }
    bool Marked(int code) const { return Cell(code).data(TableCellLook::kDiffersRole).toBool(); }
    // Covers the table on screen only. A difference in the other table appears here after
    // ShowTable() has switched to it.
    std::set<int> MarkedCodes() const {
        std::set<int> codes;
        for (int code = 0; code < 256; ++code)
            if (Marked(code))
                codes.insert(code);
        return codes;
    }
    void ShowTable(bool ebcdicToAnsi) {
        frame->OnCommand(ebcdicToAnsi ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
    }
};

} // namespace

// Each test builds its own StandardWindow, so no edit or saved file carries over to the next.
// Tests of a dialog hand WhenModal a function first and then send the command that opens the
// dialog; the command returns once the dialog has closed. `reached` shows that the function ran,
// since its checks would otherwise be skipped unnoticed. A slot ending in _data supplies the rows
// for the slot of the same name.
class TestStandardViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the other slots. The language strings must be loaded by then,
    // as many expected texts are built with language::String.
    void initTestCase() { QVERIFY2(LoadLanguageForTests(), "cartela.eng beside the test"); }

    void marksFollowTheDifferences() {
        StandardWindow w;
        QVERIFY(w.view);
        // The marks are off at the start, although the code page already differs from its
        // standard.
        QVERIFY(w.MarkedCodes().empty());
        QAction* marks = w.frame->Action(res::ID_VIEW_DIFFERENCES);
        QVERIFY(marks && marks->isCheckable() && !marks->isChecked());

        QVERIFY(w.frame->OnCommand(res::ID_VIEW_DIFFERENCES));
        QVERIFY(marks->isChecked());
        // Only C1, although two entries are wrong: the other one, ANSI 41, belongs to the table
        // not on screen.
        QCOMPARE(w.MarkedCodes(), std::set<int>{0xC1});
        w.ShowTable(false);
        QCOMPARE(w.MarkedCodes(), std::set<int>{0x41});
        // An edit that puts the standard back takes the mark away at once; the editor over
        // the cell carries the mark while it differs.
        w.view->GoToCode(0x41);
        QCOMPARE(w.view->Editor()->palette().color(QPalette::Base), DifferenceMarkDelegate::MarkBackground());
        // No Enter follows, so typing the two digits must be enough to write the entry. C1 is the
        // standard's value but the file holds C2, which is why the document counts as modified
        // while no mark is left.
        QTest::keyClicks(w.view->Editor(), "C1");
        QVERIFY(w.MarkedCodes().empty());
        QVERIFY(w.document->IsModified());
        w.view->Editor()->selectAll();
        // C3 is neither the standard's C1 nor the stored C2, so the mark has to come from
        // comparing with the standard and not from comparing with the file.
        QTest::keyClicks(w.view->Editor(), "C3");
        QCOMPARE(w.MarkedCodes(), std::set<int>{0x41});

        // The same command switches the marks off again. Entry 41 still holds C3 here, so the
        // empty set shows the switch at work and not a missing difference.
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        QVERIFY(!marks->isChecked());
        QVERIFY(w.MarkedCodes().empty());
    }

    // The source character comes from the standard and not from the faulty table: C1 is shown as
    // 'A' although the table turns it into 42. The Unicode name at the end belongs to the value
    // the entry gives, so it reads LETTER B even in the row that starts from 'A'.
    void statusGivesTheStandardsEntry_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("status");
        QTest::newRow("differs") << true << 0xC1
                                 << "EBCDIC C1 'A' → ANSI 42 'B'  standard ≠ 41 'A'  U+0042 LATIN CAPITAL LETTER B";
        QTest::newRow("agrees") << true << 0xC2
                                << "EBCDIC C2 'B' → ANSI 42 'B'  standard = 42 'B'  U+0042 LATIN CAPITAL LETTER B";
        QTest::newRow("other table") << false << 0x41
                                     << "ANSI 41 'A' → EBCDIC C2 'B'  standard ≠ C1 'A'  U+0042 LATIN CAPITAL LETTER B";
    }

    void statusGivesTheStandardsEntry() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(int, code);
        QFETCH(QString, status);
        StandardWindow w;
        QVERIFY(w.view);
        // The part beginning with "standard" appears in the status only while the differences are
        // shown; characterView expects the text without it.
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        w.ShowTable(ebcdicToAnsi);
        w.view->GoToCode(code);
        QCOMPARE(w.frame->CellDescriptionText(), status);
        // The tool tip names the reference on a line of its own.
        const QString tip = w.Cell(code).data(Qt::ToolTipRole).toString();
        // The expected line is cut out of the status text. For the first row, what follows
        // "standard " is "≠ 41 'A'  U+0042 ...", and cutting at the double space leaves "≠ 41
        // 'A'".
        QVERIFY2(tip.contains("\n" + language::String(res::IDS_TIP_STANDARD).arg("ibm-37", status.section("standard ", 1).section("  ", 0, 0))),
                 qPrintable(tip));
        // The pane 1 text stays as it was.
        QVERIFY(w.frame->CodePairText().startsWith(ebcdicToAnsi ? "EBCDIC " : "ANSI "));
    }

    // A code page whose number ICU does not know has nothing to mark; the status says why.
    void noStandardIsSaidSo() {
        StandardWindow w("Odd (9999)");
        QVERIFY(w.view);
        QCOMPARE(w.document->CurrentName(), std::string("Odd (9999)"));
        // The marks are switched on first, so that an empty set means there is no reference to
        // compare with and not that the display is off.
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        QVERIFY(w.MarkedCodes().empty());
        w.view->GoToCode(0x10);
        QVERIFY2(w.frame->CellDescriptionText().contains(language::String(res::IDS_NO_CONVERTER).arg("ibm-9999")),
                 qPrintable(w.frame->CellDescriptionText()));
    }

    // Follows one correction from the dialog through the document to the file and back: first a
    // single row, then the rest, then saving, then a fresh start that must find nothing to
    // correct.
    void dialogAppliesOneThenAllAndSaveKeepsIt() {
        StandardWindow w;
        QVERIFY(w.view);
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        bool reached = false;
        int rowsAtStart = -1, rowsAfterOne = -1, rowsAfterAll = -1;
        QString summary;
        QStringList summaries;
        // Results are copied into locals because the dialog is gone when the command returns. A
        // failing QCOMPARE in here leaves only this function, and the test itself goes on after
        // the command.
        WhenModal<PCDifferencesDialog>(&reached, [&](PCDifferencesDialog& dialog) {
            QTreeWidget* list = dialog.List();
            rowsAtStart = list->topLevelItemCount();
            summaries << dialog.Summary()->text();
            // Column 1 is the code, column 2 the value in the table, column 3 the standard's value
            // and column 4 both characters in that order. Column 0 names the direction, and the
            // EBCDIC to ANSI row comes first.
            QCOMPARE(list->topLevelItem(0)->text(1), QString("C1"));
            QCOMPARE(list->topLevelItem(0)->text(2), QString("42"));
            QCOMPARE(list->topLevelItem(0)->text(3), QString("41"));
            QCOMPARE(list->topLevelItem(0)->text(4), QString("'B' / 'A'"));
            QCOMPARE(list->topLevelItem(1)->text(0), language::String(res::IDS_DIRECTION_ANSI_TO_EBCDIC));
            // The selection is cleared first so that row 1 alone is applied. Row 0, code C1, must
            // then still be listed.
            list->clearSelection();
            list->topLevelItem(1)->setSelected(true);
            QTest::mouseClick(dialog.ApplySelectedButton(), Qt::LeftButton);
            rowsAfterOne = list->topLevelItemCount();
            summaries << dialog.Summary()->text();
            QCOMPARE(list->topLevelItem(0)->text(1), QString("C1"));
            QTest::mouseClick(dialog.ApplyAllButton(), Qt::LeftButton);
            rowsAfterAll = list->topLevelItemCount();
            summary = dialog.Summary()->text();
            // With no rows left there is nothing to apply, and the button must say so.
            QVERIFY(!dialog.ApplyAllButton()->isEnabled());
            QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
        });
        w.frame->OnCommand(res::ID_DIFFERENCES_LIST);
        QVERIFY(reached);
        QCOMPARE(rowsAtStart, 2);
        QCOMPARE(rowsAfterOne, 1);
        QCOMPARE(rowsAfterAll, 0);
        QCOMPARE(summary, language::String(res::IDS_NO_DIFFERENCES).arg("ibm-37"));
        // The count in words for more than one and for one.
        QCOMPARE(summaries, (QStringList{"2 entries differ from ibm-37.", "1 entry differs from ibm-37."}));
        // Edits of the document: the marks are gone, the tables are modified until saved.
        QVERIFY(w.MarkedCodes().empty());
        QVERIFY(w.document->IsModified());
        // Applying changes the document only. Until the save, the file still holds the faulty
        // pair.
        QCOMPARE(w.fixture.StoredPair("CP037").value(), bytes(faultyPair()));
        QVERIFY(w.frame->OnCommand(res::ID_FILE_SAVE));
        QVERIFY(!w.document->IsModified());
        QCOMPARE(w.fixture.StoredPair("CP037").value(), bytes(standard("ibm-37", 819)));

        // Reopened: nothing differs.
        w.Start();
        QVERIFY(w.view);
        QCOMPARE(w.document->CurrentName(), std::string("Faulty (37)"));
        const CodePageReference reference = ReadCodePageReference(*w.document, w.document->CurrentIndex());
        QVERIFY(DocumentDifferences(*w.document, reference).empty());
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        QVERIFY(w.MarkedCodes().empty());
        // Nothing in the whole course, including the save and the second start, may have raised a
        // message.
        QVERIFY(w.messages.Ids().empty());
    }

    // However many entries Apply All writes, in both tables, one Undo takes them back.
    void applyingTheStandardIsUndoneInOneStep() {
        StandardWindow w;
        QVERIFY(w.view);
        bool reached = false;
        WhenModal<PCDifferencesDialog>(&reached, [&](PCDifferencesDialog& dialog) {
            QTest::mouseClick(dialog.ApplyAllButton(), Qt::LeftButton);
            QTest::mouseClick(dialog.CloseButton(), Qt::LeftButton);
        });
        w.frame->OnCommand(res::ID_DIFFERENCES_LIST);
        QVERIFY(reached);
        // A copy and not a reference: the undo below changes the document's pair.
        const standards::TablePair applied = *w.document->TablePair();
        // 512 bytes are both tables of 256, so the entry corrected in the table not on screen is
        // checked too.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(applied.data()), 512), bytes(standard("ibm-37", 819)));
        // Two entries changed, one in each table, yet the history holds a single step.
        QCOMPARE(w.frame->History()->Stack().count(), 1);
        QCOMPARE(w.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Apply Standard"));

        QVERIFY(w.frame->OnCommand(res::ID_EDIT_UNDO));
        const standards::TablePair undone = *w.document->TablePair();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(undone.data()), 512), bytes(faultyPair()));
        // Undoing the only step leads back to the state that was loaded, so the document must
        // count as unmodified again.
        QVERIFY(!w.document->IsModified());
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        QCOMPARE(w.MarkedCodes(), std::set<int>{0xC1});
    }

    // Enter on a row goes to its cell, in the other table when the row belongs there.
    void enterGoesToTheCell() {
        StandardWindow w;
        QVERIFY(w.view);
        bool reached = false;
        WhenModal<PCDifferencesDialog>(&reached, [&](PCDifferencesDialog& dialog) {
            QTreeWidget* list = dialog.List();
            // The list has the focus when the dialog opens, so the keyboard works without a click
            // first.
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(list));
            list->setCurrentItem(list->topLevelItem(1));
            // Nothing here presses Close: Return itself has to end the dialog as well as go to the
            // cell.
            QTest::keyClick(list, Qt::Key_Return);
        });
        w.frame->OnCommand(res::ID_DIFFERENCES_LIST);
        QVERIFY(reached);
        QVERIFY(!w.document->ShowsEbcdicToAnsi());
        // The row chosen is ANSI 41: high digit 4 gives grid row 5, low digit 1 gives column 2.
        QCOMPARE(w.view->EditRow(), 5);
        QCOMPARE(w.view->EditColumn(), 2);
        QVERIFY(!w.document->IsModified());
    }

    // What to compare with is the view's choice: list and marks follow it, the code page, its
    // file and its history do not, and the characters stay those of its own standard.
    void compareWithIsAChoiceOfTheView_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("converter");  // of the pair compared with
        QTest::newRow("a converter") << "ibm-273" << "ibm-273";
        QTest::newRow("another code page") << "German (273)" << "ibm-273";
        QTest::newRow("a converter of another base") << "ibm-1140" << "ibm-1140";
    }

    void compareWithIsAChoiceOfTheView() {
        QFETCH(QString, pick);
        QFETCH(QString, converter);
        StandardWindow w;
        QVERIFY(w.view);
        // Taken before anything is chosen, to show at the end that the choice never reached the
        // file.
        const std::string relations = w.fixture.ReadRelations();
        w.frame->OnCommand(res::ID_VIEW_DIFFERENCES);
        bool reached = false;
        int rows = -1;
        WhenModal<PCDifferencesDialog>(&reached, [&](PCDifferencesDialog& dialog) {
            QComboBox* choice = dialog.ReferenceList();
            const int picked = choice->findData(pick);
            // findData gives -1 for a missing entry, and index 0 stands for the code page's own
            // standard, so a real alternative has to lie above 0.
            QVERIFY(picked > 0);
            QVERIFY(choice->findData("Faulty (37)") < 0);  // not the open code page itself
            choice->setCurrentIndex(picked);
            // QComboBox does not emit activated() when the index is set from code, so the dialog's
            // handler is called directly.
            dialog.OnReferenceChosen(picked);
            rows = dialog.List()->topLevelItemCount();
        });
        w.frame->OnCommand(res::ID_DIFFERENCES_LIST);
        QVERIFY(reached);
        // The expected list is worked out apart from the dialog. The base is 819 in every row,
        // also for ibm-1140, because the open code page's base character set counts and not that
        // of the one compared with.
        const std::vector<standards::TableDifference> expected =
            standards::ListDifferences(faultyPair(), standard(converter.toLatin1().constData(), 819));
        QCOMPARE(rows, int(expected.size()));
        std::set<int> marked;
        // The dialog lists both tables, but the marks show one, so only the EBCDIC to ANSI
        // differences are kept for the comparison.
        for (const standards::TableDifference& d : expected)
            if (d.direction == standards::TableDirection::EbcdicToAnsi)
                marked.insert(d.code);
        QCOMPARE(w.MarkedCodes(), marked);

        // Nothing of the code page changed: file, mark, history, its own standard.
        QCOMPARE(w.fixture.ReadRelations(), relations);
        QVERIFY(!w.document->IsModified());
        QCOMPARE(w.frame->History()->Stack().count(), 0);
        QCOMPARE(ReadCodePageReference(*w.document, w.document->CurrentIndex()).name, std::string("ibm-37"));
        // EBCDIC 4A is the cent sign in 37 and 'Ä' in 273.
        w.view->GoToCode(0x4A);
        // Only the start of the text is compared; what follows about the standard depends on the
        // row's choice.
        QVERIFY2(w.frame->CellDescriptionText().startsWith(QString::fromUtf8("EBCDIC 4A '\u00A2' \u2192 ANSI A2 '\u00A2'")),
                 qPrintable(w.frame->CellDescriptionText()));

        // The choice stays with the code page while the program runs, across a switch...
        w.document->SwitchToCodePage("German (273)");
        // The choice made for the first code page must not leak into this one, which still has its
        // own standard.
        QCOMPARE(w.view->CellLook().Reference().name, std::string("ibm-273"));
        w.document->SwitchToCodePage("Faulty (37)");
        QCOMPARE(w.view->CellLook().Reference().name, pick.toStdString());
        // Reset, or the true left by the first dialog would hide that the second never opened.
        reached = false;
        QString shown;
        WhenModal<PCDifferencesDialog>(&reached, [&](PCDifferencesDialog& dialog) {
            shown = dialog.ReferenceList()->currentData().toString();
            // ...and the first entry goes back to the code page's own standard.
            dialog.ReferenceList()->setCurrentIndex(0);
            dialog.OnReferenceChosen(0);
            // Back on ibm-37, the count is 2 again: one wrong entry in each table.
            QCOMPARE(dialog.Summary()->text(), language::String(res::IDS_DIFFERENCES_COUNT).arg(2).arg("ibm-37"));
        });
        w.frame->OnCommand(res::ID_DIFFERENCES_LIST);
        QVERIFY(reached);
        QCOMPARE(shown, pick);
        QCOMPARE(w.MarkedCodes(), (std::set<int>{0xC1}));
        QCOMPARE(w.fixture.ReadRelations(), relations);
    }

    // `text` is what the cell shows, and `small` says whether it is an abbreviation such as LF or
    // SP, drawn in a smaller font than a real character. A space shows SP in its cell but ' ' in
    // the status. The last two columns of "euro" and "euro, other table" take the same character
    // through both directions.
    void characterView_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("status");
        QTest::newRow("letter") << true << 0xC1 << "A" << false
                                << "EBCDIC C1 'A' → ANSI 41 'A'  U+0041 LATIN CAPITAL LETTER A";
        QTest::newRow("control") << true << 0x25 << "LF" << true << "EBCDIC 25 LF → ANSI 0A LF  U+000A LINE FEED";
        QTest::newRow("tab") << true << 0x05 << "HT" << true << "EBCDIC 05 HT → ANSI 09 HT  U+0009 CHARACTER TABULATION";
        // NEL has no place in 1252: the reference gives it the ANSI byte of its value.
        QTest::newRow("C1 control") << true << 0x15 << "…" << false
                                    << "EBCDIC 15 NEL → ANSI 85 '…'  U+2026 HORIZONTAL ELLIPSIS";
        QTest::newRow("euro") << true << 0x9F << "€" << false << "EBCDIC 9F '€' → ANSI 80 '€'  U+20AC EURO SIGN";
        QTest::newRow("euro, other table") << false << 0x80 << "€" << false
                                           << "ANSI 80 '€' → EBCDIC 9F '€'  U+20AC EURO SIGN";
        QTest::newRow("space") << false << 0x20 << "SP" << true << "ANSI 20 ' ' → EBCDIC 40 ' '  U+0020 SPACE";
    }

    void characterView() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(bool, small);
        QFETCH(QString, status);
        StandardWindow w("Euro (1140)");
        QVERIFY(w.view);
        QCOMPARE(w.document->CurrentName(), std::string("Euro (1140)"));
        w.ShowTable(ebcdicToAnsi);
        // The hex text is read before the switch, to compare with the editor during the character
        // view and with the cell after it.
        const QString hex = w.Cell(code).data().toString();
        QVERIFY(w.frame->OnCommand(res::ID_VIEW_CHARACTERS));
        QVERIFY(w.frame->Action(res::ID_VIEW_CHARACTERS)->isChecked());
        QCOMPARE(w.Cell(code).data().toString(), text);
        const QFont font = w.Cell(code).data(Qt::FontRole).value<QFont>();
        QCOMPARE(font.pointSizeF() < w.view->Grid()->font().pointSizeF(), small);
        w.view->GoToCode(code);
        QCOMPARE(w.frame->CellDescriptionText(), status);
        // The tool tip names the standard even while the marks are off and the status leaves it
        // out. The expected part is cut from the status: for "letter", "ANSI 41 'A'" remains after
        // the arrow, and dropping its first word gives "= 41 'A'".
        QCOMPARE(w.Cell(code).data(Qt::ToolTipRole).toString(), status + "\n" + language::String(res::IDS_TIP_STANDARD)
                                                              .arg("ibm-1140", "= " + status.section(" → ", 1).section("  ", 0, 0).section(' ', 1)));
        // The editor still takes hex.
        QCOMPARE(w.view->Editor()->text(), hex);

        w.frame->OnCommand(res::ID_VIEW_CHARACTERS);
        QCOMPARE(w.Cell(code).data().toString(), hex);
        // No font at all is given in the hex view, so the cells fall back to the grid's own.
        QVERIFY(!w.Cell(code).data(Qt::FontRole).isValid());
        // Hex or characters, the status always shows both sides.
        w.view->GoToCode(code);
        QCOMPARE(w.frame->CellDescriptionText(), status);
    }

    // `filter` is typed, `definition` must then come first in the list, and `kept` is the choice
    // stored with the new code page. It is empty where the number alone already leads to the
    // definition, as 273 does to ibm-273.
    void createFromAStandardDefinition_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("kept");
        QTest::newRow("by language") << "german" << "ibm-273" << 273 << "";
        QTest::newRow("by number") << "273" << "ibm-273" << 273 << "";
        // Its number names ibm-37, so the definition is kept as the reference.
        QTest::newRow("swapped line ends") << "37-s390" << "ibm-37-s390" << 37 << "ibm-37-s390";
    }

    void createFromAStandardDefinition() {
        QFETCH(QString, filter);
        QFETCH(QString, definition);
        QFETCH(int, number);
        QFETCH(QString, kept);
        StandardWindow w;
        QVERIFY(w.view);
        bool reached = false;
        QString firstShown;
        WhenModal<PCNewCodePageDialog>(&reached, [&](PCNewCodePageDialog& dialog) {
            QVERIFY(dialog.FromCopyButton()->isChecked());
            // Typing into the filter is enough to switch from copying to a standard; the radio
            // button is not clicked. The number then follows from the definition and can no longer
            // be chosen by hand.
            QTest::keyClicks(dialog.StandardFilter(), filter);
            QVERIFY(dialog.FromStandardButton()->isChecked());
            QVERIFY(!dialog.NumberList()->isEnabled());
            QCOMPARE(dialog.NumberList()->currentText(), QString::number(number));
            firstShown = dialog.StandardList()->currentItem()->text();
            dialog.NameField()->setText("Deutsch");
            dialog.CharSetList()->setCurrentIndex(dialog.CharSetList()->findData(QByteArray("819")));
            QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
        });
        w.frame->OnCommand(res::ID_FILE_NEW);
        QVERIFY(reached);
        // The space after the name keeps a longer name from passing, as ibm-37-s390 would for
        // ibm-37.
        QVERIFY2(firstShown.startsWith(definition + " "), qPrintable(firstShown));
        QVERIFY(w.messages.Ids().empty());
        // The number is appended to the typed name, so "Deutsch" with 273 becomes "Deutsch (273)".
        const std::string created = "Deutsch (" + std::to_string(number) + ")";
        QCOMPARE(w.document->CurrentName(), created);
        QCOMPARE(w.document->CodePageCount(), 5);
        const TablePair pair = standard(definition.toLatin1().constData(), 819);
        // Positions count from 1, so the new page after the four installed ones is at 5.
        QCOMPARE(w.fixture.StoredPair(w.document->RepositoryNameAt(5)).value(), bytes(pair));
        QCOMPARE(w.document->RepositoryNameAt(5), std::string("CP1"));
        QCOMPARE(w.frame->ToolBar()->CodePageListCount(), 5);

        // Reopened: the same tables, nothing differs from its reference.
        w.Start();
        QVERIFY(w.view);
        QCOMPARE(w.document->CurrentName(), created);
        const CodePageReference reference = ReadCodePageReference(*w.document, 5);
        QCOMPARE(QString::fromStdString(reference.choice), kept);
        QCOMPARE(QString::fromStdString(reference.name), definition);
        QVERIFY(DocumentDifferences(*w.document, reference).empty());
        // Compares the tables the reopened document shows, after the check above has compared them
        // with the reference.
        QCOMPARE(ShownPair(*w.document), bytes(pair));
    }

    // Create with the standard chosen but no definition in the list says so and stays open.
    void createWithoutADefinitionIsRefused() {
        StandardWindow w;
        QVERIFY(w.view);
        bool reached = false;
        bool stillOpen = false;
        WhenModal<PCNewCodePageDialog>(&reached, [&](PCNewCodePageDialog& dialog) {
            // The filter matches nothing, so the list is empty and Create has no definition to
            // work from.
            QTest::keyClicks(dialog.StandardFilter(), "no such page");
            QCOMPARE(dialog.StandardList()->count(), 0);
            QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
            stillOpen = dialog.isVisible();
        });
        w.frame->OnCommand(res::ID_FILE_NEW);
        QVERIFY(reached);
        QVERIFY(stillOpen);
        // Exactly one message, and the count below shows that no code page was created alongside
        // it.
        QCOMPARE(w.messages.Ids(), std::vector<int>{res::IDS_NO_STANDARD_CHOSEN});
        QCOMPARE(w.document->CodePageCount(), 4);
    }

    // The display keys reach their commands while the editor has the focus, instead of
    // editing the entry (Ctrl+D would delete a character of it).
    void displayKeysPassTheEditor() {
        StandardWindow w;
        QVERIFY(w.view);
        w.frame->activateWindow();
        w.view->GoToCode(0xC1);
        QLineEdit* editor = w.view->Editor();
        // Key presses reach the shortcuts of a window only while it is active, so the test waits
        // for that.
        QVERIFY(QTest::qWaitForWindowActive(w.frame.get()));
        // In front of the first digit, Ctrl+D would have a character to delete if the editor took
        // the key, and the last two checks would notice it. At the end of the text it would delete
        // nothing.
        editor->setCursorPosition(0);
        QTest::keyClick(editor, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(w.frame->Action(res::ID_VIEW_DIFFERENCES)->isChecked());
        QTest::keyClick(editor, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(w.frame->Action(res::ID_VIEW_CHARACTERS)->isChecked());
        QVERIFY(!w.document->IsModified());
        // Still the faulty value from the file, so neither key changed the entry.
        QCOMPARE(w.document->ShownEntry(0xC1), 0x42u);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStandardViews)
#include "test_standard_views.moc"
