// The round-trip check dialog with its code pair editor, and the go to code dialog, on the
// offscreen platform.

#include "ui/language_library.h"
#include "dialogs/pccodepair_dialog.h"
#include "dialogs/pcgotocode_dialog.h"
#include "dialogs/pcroundtrip_dialog.h"
#include "ui/grid_ctrl.h"
#include "mainwindow/pccartela_view.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"
#include "tests/dialogs/round_trip_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

/// Runs the code pair editor through a script instead of modally.
class ScriptedRoundTripDialog : public PCRoundTripDialog {
public:
    using PCRoundTripDialog::PCRoundTripDialog;
    // Left empty, the editor is shown, its texts are recorded, and the run counts as cancelled. A
    // test that wants input sets this before the click or key that opens the editor.
    std::function<void(PCCodePairDialog&)> script;
    int opened = 0;
    // These five texts are read before the script runs, so they hold what the list dialog handed
    // to the editor and not what the script typed.
    QString caption;
    QString firstLabel;
    QString secondLabel;
    QString mappedField;
    QString mappedBackField;

protected:
    // Takes the place of the modal run without an event loop of its own: show, record, run the
    // script, then report a result as exec() would. The caller carries on as if a user had closed
    // the editor.
    int RunCodePairDialog(PCCodePairDialog& dialog) override {
        ++opened;
        dialog.show();
        caption = dialog.windowTitle();
        firstLabel = dialog.FirstLabelControl()->text();
        secondLabel = dialog.SecondLabelControl()->text();
        mappedField = dialog.MappedField()->text();
        mappedBackField = dialog.MappedBackField()->text();
        if (script)
            script(dialog);
        // An editor that the script left open counts as cancelled. Visibility must be read before
        // hide(), because afterwards the editor would look closed in either case.
        const int result = dialog.isVisible() ? int(QDialog::Rejected) : dialog.result();
        dialog.hide();
        return result;
    }
};

/// Types `mapped` and `back` into the editor's fields and presses OK.
std::function<void(PCCodePairDialog&)> confirm(const QString& mapped, const QString& back) {
    // Both texts are captured by copy, since the function outlives this call. click() does nothing
    // on a disabled button, so a pair for which OK is disabled leaves the editor open and ends as
    // Rejected.
    return [mapped, back](PCCodePairDialog& dialog) {
        dialog.MappedField()->clear();
        // Real key clicks pass through the field's input filtering, so a test can offer a G and
        // see it dropped.
        QTest::keyClicks(dialog.MappedField(), mapped);
        // The back value has to be typed second: a change in the mapped field rewrites this one
        // from the opposite table and would undo an earlier entry.
        dialog.MappedBackField()->clear();
        QTest::keyClicks(dialog.MappedBackField(), back);
        dialog.OkButton()->click();
    };
}

// Copies the three column texts, so a list taken before an edit can be compared with one taken
// after it.
QList<QStringList> rowsOf(const QTreeWidget* list) {
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2)};
    }
    return rows;
}

QStringList headingsOf(const QTreeWidget* list) {
    return {list->headerItem()->text(0), list->headerItem()->text(1), list->headerItem()->text(2)};
}

/// A double click as the user makes it: press and release, then the second press.
void doubleClickAt(QTreeWidget* list, QPoint place) {
    // An item view receives its mouse events on the viewport, so `place` is in viewport
    // coordinates, the same ones visualItemRect() returns.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place);
}

void doubleClick(QTreeWidget* list, int row) {
    // The row must exist and lie inside the visible part of the list. Tests that use this give the
    // dialog a size of 400 by 400 first.
    doubleClickAt(list, list->visualItemRect(list->topLevelItem(row)).center());
}

// A document open on a page whose two tables disagree at three codes in either direction, so the
// list has three rows.
struct RoundTripPage : OpenedDocument {
    RoundTripPage() : OpenedDocument({{"A (37)", "CP037", 37, 819}}) {
        // The pair is stored before the page is opened, so that the open reads it. A failed start
        // leaves `document` null, so tests check it before they build a dialog on it.
        fixture.StorePair("CP037", RoundTripPair());
        if (document)
            document->OpenCodePage("A (37)", false);
    }
};

// Rows and columns count from 1, sixteen codes to a row: row 5, column 2 gives 4 * 16 + 1 = 65,
// which is 0x41.
int codeAtCell(const PCCartelaView& view) {
    return (view.EditRow() - 1) * 16 + view.EditColumn() - 1;
}

} // namespace

class TestRoundTripDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other slots and runs none of them if it fails. The
    // expected headings, labels and notes are read from the loaded language file.
    void initTestCase() { QVERIFY2(LoadLanguageForTests(), "cartela.eng beside the test"); }

    void rowsAndHeadingsFollowTheDirection_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<QList<QStringList>>("rows");
        // A row is the code, its value in the shown table, and what the opposite table makes of
        // that value. Here 41 goes to C1 and C1 goes back to 7F instead of 41, which makes it a
        // fault.
        QTest::newRow("EBCDIC to ANSI")
            << true
            << QList<QStringList>{{"41", "C1", "7F"}, {"42", "42", "99"}, {"C1", "C1", "7F"}};
        // The same two tables read the other way round: 41 goes to 41 here, and the EBCDIC to ANSI
        // table sends that 41 to C1, so the code is listed again with other values.
        QTest::newRow("ANSI to EBCDIC")
            << false
            << QList<QStringList>{{"41", "41", "C1"}, {"42", "99", "99"}, {"C1", "7F", "7F"}};
    }

    void rowsAndHeadingsFollowTheDirection() {
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(QList<QStringList>, rows);
        RoundTripPage page;
        QVERIFY(page.document);
        // The direction is switched before BuildRoundTripList() runs, because the rows follow the
        // table shown at that moment.
        if (!ebcdicToAnsi)
            page.document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        PCRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                 page.document->BuildRoundTripList());
        QVERIFY(dialog.IsReady());
        dialog.show();
        QCOMPARE(rowsOf(dialog.List()), rows);
        const QString shown = language::String(ebcdicToAnsi ? res::IDS_DIRECTION_EBCDIC_TO_ANSI
                                                            : res::IDS_DIRECTION_ANSI_TO_EBCDIC);
        const QString opposite = language::String(ebcdicToAnsi ? res::IDS_DIRECTION_ANSI_TO_EBCDIC
                                                               : res::IDS_DIRECTION_EBCDIC_TO_ANSI);
        // Without this check, missing or identical strings could let the comparison of the
        // headings pass while the columns were swapped.
        QVERIFY(!shown.isEmpty() && shown != opposite);
        QCOMPARE(headingsOf(dialog.List()),
                 (QStringList{language::String(res::IDS_COLUMN_CODE), shown, opposite}));
        for (int column = 0; column < 3; ++column)
            QVERIFY(dialog.List()->headerItem()->textAlignment(column) & Qt::AlignLeft);
    }

    void columnWidthsFollowTheList_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("table");
        // The code column gets a fifth of the list's width and each table column two fifths: 300 /
        // 5 = 60 and 300 * 2 / 5 = 120.
        QTest::newRow("300") << 300 << 60 << 120;
        // Each width is cut down on its own: 299 / 5 = 59.8 gives 59, and 299 * 2 / 5 = 119.6
        // gives 119, not twice 59. Two pixels stay unused.
        QTest::newRow("299") << 299 << 59 << 119;
    }

    void columnWidthsFollowTheList() {
        QFETCH(int, width);
        QFETCH(int, code);
        QFETCH(int, table);
        RoundTripPage page;
        QVERIFY(page.document);
        PCRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                 page.document->BuildRoundTripList());
        dialog.List()->setFixedWidth(width);
        dialog.show();
        // Confirms that the layout kept the fixed width, as the expected column widths are worked
        // out from it.
        QCOMPARE(dialog.List()->width(), width);
        const QHeaderView* header = dialog.List()->header();
        QCOMPARE(header->sectionSize(0), code);
        QCOMPARE(header->sectionSize(1), table);
        QCOMPARE(header->sectionSize(2), table);
    }

    void noRowsBeforeAnyCodePage() {
        MessageRecorder messages;
        PCCartelaDoc document;
        ScriptedRoundTripDialog dialog(nullptr, &document, nullptr, document.BuildRoundTripList());
        dialog.resize(400, 300);
        dialog.show();
        // The dialog says so in words.
        QCOMPARE(dialog.List()->topLevelItemCount(), 0);
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        // The labels are searched by their text, so the test does not depend on which one carries
        // the message. On failure the joined texts show what was there.
        QVERIFY2(texts.contains(language::String(res::IDS_NO_ROUND_TRIP_FAULTS)), qPrintable(texts.join('|')));
        // With no items, this point hits the bare viewport. The double click must open no editor
        // and raise no message.
        doubleClickAt(dialog.List(), QPoint(20, 10));
        QCOMPARE(dialog.opened, 0);
        QVERIFY(messages.Ids().empty());
    }

    void enterOnARowOpensThePairEditor() {
        RoundTripPage page;
        QVERIFY(page.document);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.show();
        QVERIFY(dialog.List()->topLevelItemCount() > 1);
        dialog.List()->setFocus();
        // The second row is chosen so that an editor opened for the first row by mistake would
        // show a different caption.
        dialog.List()->setCurrentItem(dialog.List()->topLevelItem(1));
        QTest::keyClick(dialog.List(), Qt::Key_Return);
        QCOMPARE(dialog.opened, 1);
        QCOMPARE(dialog.caption, dialog.List()->topLevelItem(1)->text(0));
        QVERIFY(dialog.isVisible());  // Enter did not close the list
    }

    void doubleClickOpensThePairEditor_data() {
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::newRow("EBCDIC to ANSI") << true;
        QTest::newRow("ANSI to EBCDIC") << false;
    }

    void doubleClickOpensThePairEditor() {
        QFETCH(bool, ebcdicToAnsi);
        RoundTripPage page;
        QVERIFY(page.document);
        if (!ebcdicToAnsi)
            page.document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.resize(400, 400);
        dialog.show();
        // With no script set, the editor is looked at and then counted as cancelled, which the
        // last checks of this test rely on.
        doubleClick(dialog.List(), 0);
        QCOMPARE(dialog.opened, 1);
        QCOMPARE(dialog.caption, QString("41"));
        // The fields repeat the row's second and third columns, so they change with the direction:
        // C1 and 7F one way, 41 and C1 the other.
        QCOMPARE(dialog.mappedField, ebcdicToAnsi ? QString("C1") : QString("41"));
        QCOMPARE(dialog.mappedBackField, ebcdicToAnsi ? QString("7F") : QString("C1"));
        const QString e2a = language::String(res::IDS_DIRECTION_EBCDIC_TO_ANSI);
        const QString a2e = language::String(res::IDS_DIRECTION_ANSI_TO_EBCDIC);
        // The first label names the table shown, the second the opposite one, in the same order as
        // the list's headings.
        QCOMPARE(dialog.firstLabel, ebcdicToAnsi ? e2a : a2e);
        QCOMPARE(dialog.secondLabel, ebcdicToAnsi ? a2e : e2a);
        // Cancelled: nothing changes.
        QVERIFY(!page.document->IsModified());
        QCOMPARE(dialog.List()->topLevelItemCount(), 3);
    }

    void doubleClickBelowTheLastItemOpensNothing() {
        RoundTripPage page;
        QVERIFY(page.document);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.resize(400, 400);
        dialog.show();
        QTreeWidget* list = dialog.List();
        const QRect last = list->visualItemRect(list->topLevelItem(list->topLevelItemCount() - 1));
        // Two row heights under the last row's lower edge, at a horizontal position that would hit
        // a row if there were one.
        const QPoint below(last.center().x(), last.bottom() + 2 * last.height());
        // A point outside the viewport would make the test pass without trying anything, so the
        // dialog has to be tall enough to leave free space under the rows.
        QVERIFY(list->viewport()->rect().contains(below));
        doubleClickAt(list, below);
        QCOMPARE(dialog.opened, 0);
    }

    void pairEditorShowsTheLiveValue() {
        RoundTripPage page;
        QVERIFY(page.document);
        // The editor is used here without the list dialog, so the code it edits comes as text and
        // both values are set by hand.
        PCCodePairDialog dialog("41", page.document.get(), nullptr);
        QVERIFY(dialog.IsReady());
        dialog.SetMappedText("C1");
        dialog.SetMappedBackText("7F");
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("41"));
        QCOMPARE(dialog.MappedField()->text(), QString("C1"));
        QCOMPARE(dialog.MappedBackField()->text(), QString("7F"));
        QCOMPARE(dialog.MappedField()->maxLength(), 2);
        QCOMPARE(dialog.MappedBackField()->maxLength(), 2);

        // 12 is a value the lookup must replace: typing 42 into the mapped field fetches the
        // opposite table's entry for 42, which is 99.
        dialog.MappedBackField()->setText("12");
        dialog.MappedField()->clear();
        QTest::keyClicks(dialog.MappedField(), "42");
        QCOMPARE(dialog.MappedBackField()->text(), QString("99"));
        // Lower case is taken as upper case; a character that is no hex digit is not taken.
        dialog.MappedField()->clear();
        QTest::keyClicks(dialog.MappedField(), "c1");
        QCOMPARE(dialog.MappedField()->text(), QString("C1"));
        dialog.MappedField()->clear();
        QTest::keyClicks(dialog.MappedField(), "G");
        QCOMPARE(dialog.MappedField()->text(), QString());
        QCOMPARE(dialog.MappedBackField()->text(), QString("0"));

        // OK can still be pressed with an empty mapped field. That leads to the message, and the
        // editor stays open for another try.
        dialog.OkButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_INVALID_PAIR}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.MappedField()->text(), QString());
        QVERIFY(!page.document->IsModified());

        // C1 goes back to 7F: Enter does not take a pair that stays broken.
        dialog.MappedField()->setText("C1");
        QTest::keyClick(dialog.MappedField(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // Set after the mapped field, whose change would overwrite it. With 41 the pair returns to
        // its own code, and Enter is accepted.
        dialog.MappedBackField()->setText("41");
        QTest::keyClick(dialog.MappedField(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.MappedText(), QString("C1"));
        QCOMPARE(dialog.MappedBackText(), QString("41"));
    }

    // The note says what the pair does to code 41 (and to a code that has the same value);
    // OK takes only a pair that comes back, or texts for its own refusal.
    void pairEditorSaysWhatThePairDoes_data() {
        QTest::addColumn<QString>("mapped");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("okEnabled");
        QTest::addColumn<QString>("note");
        const QString broken = language::String(res::IDS_PAIR_STAYS_BROKEN);
        const QString repaired = language::String(res::IDS_PAIR_COMES_BACK);
        const QString other = language::String(res::IDS_PAIR_BREAKS_OTHER);
        // No other code has 41; code 42 has 42.
        QTest::newRow("stays broken") << "41" << "7F" << false << broken.arg("41", "7F", "41");
        QTest::newRow("comes back") << "41" << "41" << true << repaired.arg("41", "41");
        QTest::newRow("another code's value")
            << "42" << "41" << true << repaired.arg("42", "41") + " " + other.arg("42", "42");
        QTest::newRow("another code's value, broken")
            << "42" << "99" << false << broken.arg("42", "99", "41") + " " + other.arg("42", "42");
        // An empty note in the data stands for the hint the editor shows at the start. OK stays
        // enabled so that pressing it can explain the refusal.
        QTest::newRow("no value") << "" << "41" << true << QString();
    }

    void pairEditorSaysWhatThePairDoes() {
        QFETCH(QString, mapped);
        QFETCH(QString, back);
        QFETCH(bool, okEnabled);
        QFETCH(QString, note);
        RoundTripPage page;
        QVERIFY(page.document);
        PCCodePairDialog dialog("41", page.document.get(), nullptr);
        QVERIFY(dialog.IsReady());
        // Taken before any value is set, since the note changes with the fields and the last data
        // row expects this text again.
        const QString hint = dialog.NoteControl()->text();
        QVERIFY(!hint.isEmpty());
        dialog.SetMappedText("C1");
        dialog.SetMappedBackText("7F");
        dialog.show();
        dialog.MappedField()->setText(mapped);
        dialog.MappedBackField()->setText(back);
        QCOMPARE(dialog.OkButton()->isEnabled(), okEnabled);
        QCOMPARE(dialog.NoteControl()->text(), note.isEmpty() ? hint : note);
        QTest::keyClick(dialog.MappedBackField(), Qt::Key_Return);
        // Enter closes the editor only for a pair that can be taken. It stays open when OK is
        // disabled, and also for the empty value, where OK is enabled but refuses.
        QCOMPARE(dialog.isVisible(), !okEnabled || mapped.isEmpty());
        // Even an accepted pair leaves the document alone here: the editor only hands back texts,
        // and it is the list dialog that writes them.
        QVERIFY(!page.document->IsModified());
    }

    void pairThatComesBackLeavesTheList() {
        RoundTripPage page;
        QVERIFY(page.document);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.resize(400, 400);
        dialog.show();
        // Code 41 already goes to C1, so the change that repairs the pair is in the opposite
        // table, where the entry for C1 turns from 7F to 41.
        dialog.script = confirm("C1", "41");
        doubleClick(dialog.List(), 0);
        QCOMPARE(dialog.opened, 1);
        // Only the confirmed row goes. The others keep the texts they were built with, so the C1
        // row still reads 7F.
        QCOMPARE(rowsOf(dialog.List()),
                 (QList<QStringList>{{"42", "42", "99"}, {"C1", "C1", "7F"}}));
        QCOMPARE(page.document->ShownEntry(0x41), 0xC1u);
        QCOMPARE(page.document->OppositeEntry(0xC1), 0x41u);
        QVERIFY(page.document->IsModified());
        // The other row of C1 is not tested again, though C1 now comes back as well.
        QCOMPARE(dialog.List()->topLevelItem(1)->text(0), QString("C1"));
    }

    // A pair that does not come back is not taken: the row and both tables stay.
    void pairThatStaysBrokenIsNotTaken() {
        RoundTripPage page;
        QVERIFY(page.document);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.resize(400, 400);
        dialog.show();
        const QList<QStringList> rows = rowsOf(dialog.List());
        // The back value 7F is not 41, so OK is disabled, the click has no effect, and the run
        // returns Rejected with the editor still open.
        dialog.script = confirm("0A", "7F");
        doubleClick(dialog.List(), 0);
        QCOMPARE(dialog.opened, 1);
        QCOMPARE(rowsOf(dialog.List()), rows);
        QCOMPARE(page.document->ShownEntry(0x41), 0xC1u);
        QCOMPARE(page.document->OppositeEntry(0xC1), 0x7Fu);
        QVERIFY(!page.document->IsModified());
    }

    void refusedPairWritesNothing() {
        RoundTripPage page;
        QVERIFY(page.document);
        ScriptedRoundTripDialog dialog(nullptr, page.document.get(), nullptr,
                                       page.document->BuildRoundTripList());
        dialog.resize(400, 400);
        dialog.show();
        // The G is not taken, which leaves the mapped field empty. OK then raises the message and
        // the editor stays open, so the list dialog sees a cancelled run.
        dialog.script = confirm("G", "41");
        doubleClick(dialog.List(), 1);
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_INVALID_PAIR}));
        QVERIFY(!page.document->IsModified());
        QCOMPARE(dialog.List()->topLevelItemCount(), 3);
    }

    void confirmedPairRedrawsItsCell() {
        StartedWindow w;
        QVERIFY(w.Ready());
        PCCartelaDoc& doc = *w.document;
        // EBCDIC 0x41 now goes to 0x07, which the opposite table sends to 0xD7.
        doc.SetShownEntry(0x41, 0x07);
        // Puts the cursor on 0x22, which is row 3, column 3, away from the cell to be edited, so
        // that a later move can be seen.
        w.Select(0x22);
        const std::vector<RoundTripEntry> rows = doc.BuildRoundTripList();
        QCOMPARE(rows, (std::vector<RoundTripEntry>{{0x41, 0x07, 0xD7}}));
        // The grid still shows the old value after SetShownEntry(). This makes the later 07 a
        // proof that confirming the pair redraws the cell.
        QCOMPARE(w.CellText(5, 2), QString("71"));
        ScriptedRoundTripDialog dialog(nullptr, &doc, doc.FirstView(), rows);
        dialog.resize(400, 400);
        dialog.show();
        // A single digit is enough: 7 is taken as 0x07. The shown entry is already 07, so the
        // repair lies in the opposite entry, from D7 to 41.
        dialog.script = confirm("7", "41");
        doubleClick(dialog.List(), 0);
        QCOMPARE(dialog.List()->topLevelItemCount(), 0);
        QCOMPARE(w.CellText(5, 2), QString("07"));
        // Confirming also moves the grid's cursor from 0x22 to the cell of the edited code 0x41.
        QCOMPARE(w.Grid()->GetCurrentRow(), short(5));
        QCOMPARE(w.Grid()->GetCurrentColumn(), short(2));
        QCOMPARE(doc.OppositeEntry(0x07), 0x41u);
    }

    // Go to code dialog.

    void goToCode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field"); // what the field took of the keys
        QTest::addColumn<int>("row"); // 0: refused
        QTest::addColumn<int>("column");
        // The row is the code divided by 16 plus one, the column the remainder plus one: 0x41 is
        // 65 = 4 * 16 + 1, so row 5, column 2.
        QTest::newRow("41") << "41" << "41" << 5 << 2;
        QTest::newRow("0") << "0" << "0" << 1 << 1;
        QTest::newRow("00") << "00" << "00" << 1 << 1;
        QTest::newRow("FF") << "FF" << "FF" << 16 << 16;
        // One digit is a whole code: F means 0x0F, in row 1, not the start of F0.
        QTest::newRow("F") << "F" << "F" << 1 << 16;
        QTest::newRow("empty") << "" << "" << 0 << 0;
        QTest::newRow("f folds") << "f" << "F" << 1 << 16;
        QTest::newRow("a5 folds") << "a5" << "A5" << 11 << 6;
        // Characters that are not hex digits are dropped key by key, and what remains is used: 1G
        // becomes 1, while xyz leaves nothing and is refused.
        QTest::newRow("G not taken") << "1G" << "1" << 1 << 2;
        QTest::newRow("blank not taken") << " 1" << "1" << 1 << 2;
        QTest::newRow("nothing taken") << "xyz" << "" << 0 << 0;
    }

    void goToCode() {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(int, row);
        QFETCH(int, column);
        StartedWindow w;
        QVERIFY(w.Ready());
        // No data row leads to 0x22, so a successful move shows as a change and a refusal as
        // staying here.
        w.Select(0x22);
        // The checks below compare the full list of messages, so those from the start of the
        // window must not be in it.
        w.messages.Clear();
        PCGoToCodeDialog dialog;
        QVERIFY(dialog.IsReady());
        dialog.SetView(w.view);
        dialog.show();
        QCOMPARE(dialog.CodeField()->text(), QString());
        QCOMPARE(dialog.CodeField()->maxLength(), 2);
        QTest::keyClicks(dialog.CodeField(), text);
        QCOMPARE(dialog.CodeField()->text(), field);
        dialog.OkButton()->click();
        if (row == 0) {
            // A refusal gives one message and keeps the dialog open with the typed text in place.
            // Cancelling afterwards must leave the view at 0x22.
            QCOMPARE(w.messages.Ids(), (std::vector<int>{res::IDS_INVALID_CODE}));
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.CodeField()->text(), field);
            dialog.CancelButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(codeAtCell(*w.view), 0x22);
        } else {
            QVERIFY(w.messages.Ids().empty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // The view's edit position and the grid's current cell are separate values, and both
            // have to arrive at the new cell.
            QCOMPARE(w.view->EditRow(), row);
            QCOMPARE(w.view->EditColumn(), column);
            QCOMPARE(int(w.Grid()->GetCurrentRow()), row);
            QCOMPARE(int(w.Grid()->GetCurrentColumn()), column);
        }
    }

    void viewCommandRunsTheGoToDialog() {
        StartedWindow w;
        QVERIFY(w.Ready());
        bool reached = false;
        QWidget* frame = w.frame.get();
        // Arranged before the command, because OnCommand() runs the dialog modally and comes back
        // only after it has closed.
        WhenModal<PCGoToCodeDialog>(&reached, [frame](PCGoToCodeDialog& dialog) {
            QCOMPARE(dialog.parentWidget(), frame);  // kept over the main window
            QTest::keyClicks(dialog.CodeField(), "A5");
            QTest::keyClick(dialog.CodeField(), Qt::Key_Return);
        });
        QVERIFY(w.view->OnCommand(res::ID_GO_TO_CODE));
        // The checks inside the callback run only if the dialog appeared, so without this a
        // command that opened nothing could go unnoticed.
        QVERIFY(reached);
        QCOMPARE(codeAtCell(*w.view), 0xA5);
        // The editor must have loaded the new cell's value as well. %X writes no leading zero.
        QCOMPARE(w.view->Editor()->text(), QString::asprintf("%X", TestEntry(0xA5)));
    }

    void goToCellMovesToTheRowsCode_data() {
        QTest::addColumn<int>("row");   // the list row selected; -1 for none
        QTest::addColumn<int>("code");  // where the view is afterwards
        QTest::newRow("first row") << 0 << 0x41;
        QTest::newRow("second row") << 1 << 0x9A;
        QTest::newRow("none selected") << -1 << 0x22;
    }

    void goToCellMovesToTheRowsCode() {
        QFETCH(int, row);
        QFETCH(int, code);
        StartedWindow w;
        QVERIFY(w.Ready());
        w.Select(0x22);
        // The rows are made by hand, so the test needs no faulty table: the button uses only the
        // code of the selected row.
        PCRoundTripDialog dialog(w.frame.get(), w.document.get(), w.view,
                                 {RoundTripEntry{0x41, 0x71, 0x40}, RoundTripEntry{0x9A, 0xCA, 0x9B}});
        QVERIFY(dialog.IsReady());
        dialog.show();
        QCOMPARE(dialog.OkButton()->text(), QString("&Go to Cell"));
        // The current item is set in both cases, and explicitly cleared for -1, so the result does
        // not depend on what the list selects by itself when shown.
        if (row >= 0)
            dialog.List()->setCurrentItem(dialog.List()->topLevelItem(row));
        else
            dialog.List()->setCurrentItem(nullptr);
        dialog.OkButton()->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(codeAtCell(*w.view), code);
        // Position and selected code are checked separately, as both must follow the move. With no
        // row selected, the dialog closes and both stay at 0x22.
        QCOMPARE(w.view->SelectedCode(), code);
    }
};

QTEST_MAIN(TestRoundTripDialogs)
#include "test_round_trip_dialogs.moc"
