// The new, delete and open code page dialogs on the offscreen platform, and the launcher
// through which the document's commands run them.

#include "ui/language_library.h"
#include "dialogs/pcdeletecodepage_dialog.h"
#include "dialogs/pcdialog_launcher.h"
#include "dialogs/pcnewcodepage_dialog.h"
#include "dialogs/pcopencodepage_dialog.h"
#include "dialogs/pcroundtrip_dialog.h"
#include "document/standard_code_page.h"
#include "resources/resource_ids.h"
#include "tests/dialogs/dialog_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QRadioButton>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {
// The three pages share neither number nor character set, so a value in a list tells which page it
// came from.
const FixtureCodePage kA{"A (37)", "CP037", 37, 819};
const FixtureCodePage kB{"B (273)", "CP273", 273, 1141};
const FixtureCodePage kC{"C (500)", "CP500", 500, 1252};

QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// Hidden rows are included, so a test of the filter has to look at the rows' visibility itself.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QStringList names(const PCCartelaDoc& document) {
    QStringList texts;
    // The document counts its code pages from 1, unlike the rows of the lists.
    for (int i = 1; i <= document.CodePageCount(); ++i)
        texts << QString::fromStdString(document.CodePageNameAt(i));
    return texts;
}
} // namespace

// Each test builds an installation of its own, so none depends on what another created or deleted.
// The document is checked before use because QVERIFY leaves the test function when it fails.
class TestCodePageDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests. If the language file cannot be loaded, QtTest runs none of them.
    void initTestCase() { QVERIFY2(LoadLanguageForTests(), "cartela.eng beside the test"); }

    // New code page dialog.

    void newDialogOpensWithFirstEntries() {
        // The recent list makes the third page the open one, so a dialog that simply preselected
        // the first entry would be noticed.
        OpenedDocument page({kA, kB, kC}, {"C (500)"});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        QVERIFY(dialog.IsReady());
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(entries(dialog.BaseList()), (QStringList{"A (37)", "B (273)", "C (500)"}));
        QCOMPARE(dialog.NameField()->text(), QString("MyCodePage"));
        QCOMPARE(dialog.NameField()->selectedText(), QString("MyCodePage"));  // typing replaces it
        QCOMPARE(dialog.focusWidget(), dialog.NameField());
        QCOMPARE(entries(dialog.NumberList()), (QStringList{"37", "273", "500"}));
        // Each base character set with its character set's name.
        QCOMPARE(entries(dialog.CharSetList()),
                 (QStringList{"819 ISO-8859-1", "1141 ibm-1141", "1252 windows-1252"}));
        // A copy of the open code page, C (500), with its number and character set.
        QCOMPARE(dialog.BaseList()->currentText(), QString("C (500)"));
        // The last entry is selected in all three lists, following the open page and not the order
        // of the lists.
        QCOMPARE(dialog.NumberList()->currentText(), QString("500"));
        QCOMPARE(dialog.CharSetList()->currentText(), QString("1252 windows-1252"));
        QVERIFY(dialog.CreateButton()->isDefault());
        QCOMPARE(dialog.NameSnapshot(), (std::vector<std::string>{"A (37)", "B (273)", "C (500)"}));
        // Filling the dialog must not raise a message by itself.
        QVERIFY(page.messages.Ids().empty());
    }

    void standardOnABaseThatLacksItsCharactersIsWarnedOf() {
        // The euro of ibm-1141 has no byte in ISO-8859-1; windows-1252 has one.
        QVERIFY(CharactersTheBaseLacks("ibm-1141", 819).find(U'\u20AC') != std::u32string::npos);
        // ibm-1141 is ibm-273 with the euro, so the same base character set passes for one and not
        // for the other.
        QCOMPARE(CharactersTheBaseLacks("ibm-1141", 1252), std::u32string());
        QCOMPARE(CharactersTheBaseLacks("ibm-273", 819), std::u32string());

        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QVERIFY(dialog.StandardWarning());
        QVERIFY(dialog.StandardWarning()->isHidden());
        // Typing in the filter is enough to turn the dialog from copying to creating from a
        // standard; no button is pressed for it.
        QTest::keyClicks(dialog.StandardFilter(), "1141");
        QVERIFY(dialog.CreatesFromStandard());
        QVERIFY(dialog.StandardList()->currentItem()->text().startsWith("ibm-1141 "));
        // The entry is found by its data, the bare number, because the visible text also carries
        // the character set's name.
        dialog.CharSetList()->setCurrentIndex(dialog.CharSetList()->findData(QByteArray("819")));
        QVERIFY(!dialog.StandardWarning()->isHidden());
        const QString warning = dialog.StandardWarning()->text();
        // The warning has to name the missing character, the set that lacks it and a set that
        // would do.
        QVERIFY2(warning.contains(QString::fromUtf8("\u20AC (U+20AC)")) && warning.contains("819") &&
                     warning.contains("base character set 1252 has them"),
                 qPrintable(warning));
        dialog.CharSetList()->setCurrentIndex(dialog.CharSetList()->findData(QByteArray("1252")));
        QVERIFY(dialog.StandardWarning()->isHidden());
        // A copy makes nothing of ICU's: no warning.
        dialog.CharSetList()->setCurrentIndex(dialog.CharSetList()->findData(QByteArray("819")));
        // The warning is brought back first, so that its disappearance below can only come from
        // the choice of a copy.
        QVERIFY(!dialog.StandardWarning()->isHidden());
        dialog.FromCopyButton()->setChecked(true);
        QVERIFY(dialog.StandardWarning()->isHidden());
    }

    void defaultNameSkipsNamesInUse() {
        // Names are compared without the number in parentheses: MyCodePage and MyCodePage1 are
        // both taken, though with different numbers, so the proposal becomes MyCodePage2.
        OpenedDocument page(
            {{"MyCodePage (37)", "CP037", 37, 819}, {"MyCodePage1 (273)", "CP273", 273, 819}});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(dialog.NameField()->text(), QString("MyCodePage2"));
    }

    void userBaseChangeBringsTheListsInLine() {
        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        // A selection made by the program leaves the lists alone.
        dialog.BaseList()->setCurrentIndex(2);
        // setCurrentIndex does not emit QComboBox's activated signal, whereas a key press does.
        // The number and character set therefore still stand at the entries of A (37).
        QCOMPARE(dialog.NumberList()->currentIndex(), 0);
        QCOMPARE(dialog.CharSetList()->currentIndex(), 0);
        // The user's choice selects the base's number and character set.
        dialog.BaseList()->setCurrentIndex(0);
        // Starting again from the first entry, one press reaches B (273) and the next one C (500).
        QTest::keyClick(dialog.BaseList(), Qt::Key_Down);
        QCOMPARE(dialog.BaseList()->currentText(), QString("B (273)"));
        QCOMPARE(dialog.NumberList()->currentText(), QString("273"));
        QCOMPARE(dialog.CharSetList()->currentText(), QString("1141 ibm-1141"));
        QTest::keyClick(dialog.BaseList(), Qt::Key_Down);
        QCOMPARE(dialog.NumberList()->currentText(), QString("500"));
        QCOMPARE(dialog.CharSetList()->currentText(), QString("1252 windows-1252"));
    }

    void createHandsTheRequestToTheDocument() {
        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QTest::keyClick(dialog.BaseList(), Qt::Key_Down); // B (273)
        // The number is set after the base, because choosing the base sets the number to its own,
        // 273, and would undo an earlier choice.
        dialog.NumberList()->setCurrentIndex(2);          // 500
        dialog.NameField()->setText("Test");
        QTest::mouseClick(dialog.CreateButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(names(*page.document),
                 (QStringList{"A (37)", "B (273)", "C (500)", "Test (500)"}));
        // The new page is opened at once, and its name carries the number chosen, 500, not the
        // base's 273.
        QCOMPARE(page.document->CurrentName(), std::string("Test (500)"));
        // A copy of the base's stored tables, with the character set of the base's section.
        QCOMPARE(ShownPair(*page.document), FixtureInstallation::MakePair(2));
        const std::string relations = page.fixture.ReadRelations();
        // Three sections exist already, so the new one is the fourth.
        QVERIFY(relations.find("[CodePage.4]\r\nRepository=") != std::string::npos);
        // The search starts at the new section's header, so an older section cannot satisfy it.
        // 1141 comes from the base and 500 from the choice made in the dialog.
        QVERIFY(relations.find("BaseCharSet=1141\r\nCodePageNumber=500\r\n",
                               relations.find("[CodePage.4]")) != std::string::npos);
        QVERIFY(page.messages.Ids().empty());
    }

    void enterCreates() {
        OpenedDocument page({kA, kB});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        // The key goes to the name field, not the button: Return there has to reach the default
        // button.
        QTest::keyClick(dialog.NameField(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The untouched proposal is used with the number of A (37), the page open at the start.
        QCOMPARE(names(*page.document), (QStringList{"A (37)", "B (273)", "MyCodePage (37)"}));
    }

    void refusedNamesKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("message");
        QTest::newRow("empty") << QString() << res::IDS_NAME_EMPTY;
        // The page in use is B (273), while the new one would become B (37): a different number
        // does not make the name free.
        QTest::newRow("in use") << QString("B") << res::IDS_NAME_IN_USE;
    }

    void refusedNamesKeepTheDialogOpen() {
        QFETCH(QString, name);
        QFETCH(int, message);
        OpenedDocument page({kA, kB});
        QVERIFY(page.document);
        // Kept to show that a refusal leaves the file as it was, byte for byte.
        const std::string relations = page.fixture.ReadRelations();
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        dialog.NameField()->setText(name);
        dialog.CreateButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{message}));
        QVERIFY(dialog.isVisible());
        // The refused text stays in the field, so the user can correct it.
        QCOMPARE(dialog.NameField()->text(), name);
        QCOMPARE(page.document->CodePageCount(), 2);
        QCOMPARE(page.fixture.ReadRelations(), relations);
    }

    // A number out of range is refused with its range, never cut to one that fits.
    void refusedNumbersKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("number");
        // 0 and 65536 lie just outside the range at either end. Cut to 16 bits 65536 would turn
        // into 0, and the last number does not even fit a 32-bit integer.
        QTest::newRow("0") << QString("0");
        QTest::newRow("65536") << QString("65536");
        QTest::newRow("past the integer range") << QString("99999999999999");
    }

    void refusedNumbersKeepTheDialogOpen() {
        QFETCH(QString, number);
        OpenedDocument page({kA, kB});
        QVERIFY(page.document);
        const std::string relations = page.fixture.ReadRelations();
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QVERIFY(dialog.NumberList()->isEditable());
        dialog.NumberList()->setEditText(number);
        dialog.CreateButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_CODE_PAGE_NUMBER_RANGE}));
        // The range must stand in the message's text, since it is what tells the user which
        // numbers are accepted.
        QVERIFY(language::String(res::IDS_CODE_PAGE_NUMBER_RANGE).contains("1 to 65535"));
        QVERIFY(dialog.isVisible());
        // The focus may be reported by the combo box or by the line edit within it. hasFocus also
        // needs an active window, which focusWidget does not.
        QVERIFY(dialog.NumberList()->hasFocus() || dialog.NumberList()->lineEdit()->hasFocus() ||
                dialog.focusWidget() == dialog.NumberList());
        QCOMPARE(page.document->CodePageCount(), 2);
        QCOMPARE(page.fixture.ReadRelations(), relations);
    }

    void cancelCreatesNothing() {
        OpenedDocument page({kA, kB});
        QVERIFY(page.document);
        const std::string relations = page.fixture.ReadRelations();
        // Both ways out are tried, each with a fresh dialog; the unchanged file is checked after
        // the two.
        for (bool escape : {false, true}) {
            PCNewCodePageDialog dialog;
            dialog.SetDocument(page.document.get());
            dialog.show();
            dialog.NameField()->setText("Fresh");
            if (escape)
                QTest::keyClick(dialog.NameField(), Qt::Key_Escape);
            else
                dialog.CancelButton()->click();
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QCOMPARE(page.document->CodePageCount(), 2);
        QCOMPARE(page.fixture.ReadRelations(), relations);
    }

    void emptyValueListPassesZero() {
        // No section has a host code page number: that list stays empty.
        FixtureInstallation fixture;
        fixture.Install({kA, kB});
        std::string text = FixtureInstallation::RelationsText({kA, kB});
        // Removes each number line with its line end: for CodePageNumber=37 that is 17 characters
        // and the 2 of CR LF, 19 in all. The loop ends when no such line is left.
        for (std::size_t at; (at = text.find("CodePageNumber=")) != std::string::npos;)
            text.erase(at, text.find("\r\n", at) + 2 - at);
        fixture.WriteRelations(text);
        // Set up before the document starts, so a message shown during the start would be recorded
        // as well.
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(document.get());
        dialog.show();
        QCOMPARE(dialog.NumberList()->count(), 0);
        QCOMPARE(dialog.NumberList()->currentIndex(), -1);
        dialog.NameField()->setText("Typed");
        // Nothing to choose and nothing typed: no number, so nothing is created.
        dialog.CreateButton()->click();
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_NUMBER_EXPECTED}));
        QVERIFY(dialog.isVisible());
        // Only digits make a number.
        for (const char* text : {"12a", "-5", " 37"}) {
            // Cleared in each round, so the list compared below holds that round's message alone.
            // The text -5 is refused as no number, not as one out of range.
            messages.Clear();
            dialog.NumberList()->setEditText(text);
            dialog.CreateButton()->click();
            QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_NUMBER_EXPECTED}));
        }
        QCOMPARE(document->CodePageCount(), 2);
        messages.Clear();
        dialog.NumberList()->setFocus();
        // The last refused text still stands in the field; selecting it makes the typed digits
        // replace it.
        dialog.NumberList()->lineEdit()->selectAll();
        QTest::keyClicks(dialog.NumberList(), "1140");
        dialog.CreateButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(document->CodePageNameAt(3), std::string("Typed (1140)"));
        // The other sections have lost their number lines, so this pair of lines can only belong
        // to the new section. 819 is the character set of its base, A (37).
        QVERIFY(fixture.ReadRelations().find("BaseCharSet=819\r\nCodePageNumber=1140\r\n") !=
                std::string::npos);
    }

    void valuesAreListedOnce() {
        OpenedDocument page({kA, {"A2 (37)", "CP037B", 37, 819}, kB, {"B2 (273)", "CP273B", 273, 1141}});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        // Four pages give two entries, so a row in this list is not the row of the page in the
        // base list.
        QCOMPARE(entries(dialog.NumberList()), (QStringList{"37", "273"}));
        QCOMPARE(entries(dialog.CharSetList()), (QStringList{"819 ISO-8859-1", "1141 ibm-1141"}));
        // The base still brings its own section's values.
        QTest::keyClick(dialog.BaseList(), Qt::Key_Down);
        // B (273) is the third base but its number the second entry: the values have to be looked
        // up by content, not by position.
        QTest::keyClick(dialog.BaseList(), Qt::Key_Down);
        QCOMPARE(dialog.BaseList()->currentText(), QString("B (273)"));
        QCOMPARE(dialog.NumberList()->currentText(), QString("273"));
        QCOMPARE(dialog.CharSetList()->currentText(), QString("1141 ibm-1141"));
    }

    void longNameIsRefusedNotCut() {
        OpenedDocument page({kA, kB});
        QVERIFY(page.document);
        PCNewCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        // One character over the limit, the smallest length that must be refused.
        const QString tooLong(static_cast<int>(kMaxNameLength) + 1, QLatin1Char('x'));
        dialog.NameField()->setText(tooLong);
        QCOMPARE(dialog.NameField()->text(), tooLong);  // nothing cut away
        dialog.CreateButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_NAME_TOO_LONG}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(page.document->CodePageCount(), 2);
        // The longest name that fits is created, and reads back whole.
        page.messages.Clear();
        // The limit applies to the name as typed: the full length is accepted although the blank
        // and the number in parentheses are added to it.
        const QString longest(static_cast<int>(kMaxNameLength), QLatin1Char('y'));
        dialog.NameField()->setText(longest);
        dialog.CreateButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const std::string created = longest.toStdString() + " (37)";
        QCOMPARE(page.document->CurrentName(), created);
        // A second document reads the files afresh, which shows that the name was stored whole and
        // not just held in memory.
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(restarted->CodePageNameAt(3), created);
    }

    // Delete code page dialog.

    void deleteListsAllButTheOpenOne() {
        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        // Without a recent list the first page is the open one, and so the one missing from the
        // list below.
        QCOMPARE(page.document->CurrentName(), std::string("A (37)"));
        PCDeleteCodePageDialog dialog;
        QVERIFY(dialog.IsReady());
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(entries(dialog.List()), (QStringList{"B (273)", "C (500)"}));
        QCOMPARE(dialog.List()->selectedItems().size(), 1);
        QCOMPARE(dialog.List()->selectedItems().front()->text(), QString("B (273)"));
    }

    void deleteAsksAndStaysOpen() {
        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        PCDeleteCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        const std::string relations = page.fixture.ReadRelations();

        // The answer is queued before the click, because the question is asked and answered while
        // click() is still running.
        page.messages.AnswerNext(MessageAnswer::No);
        dialog.OkButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_CONFIRM_DELETE}));
        QCOMPARE(entries(dialog.List()), (QStringList{"B (273)", "C (500)"}));
        QCOMPARE(page.document->CodePageCount(), 3);
        // After No the page is still listed, counted and in the file.
        QCOMPARE(page.fixture.ReadRelations(), relations);

        page.messages.Clear();
        page.messages.AnswerNext(MessageAnswer::Yes);
        dialog.OkButton()->click();
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_CONFIRM_DELETE}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(entries(dialog.List()), (QStringList{"C (500)"}));
        // Nothing is selected after a deletion, so pressing OK again cannot remove the next page
        // by accident.
        QVERIFY(dialog.List()->selectedItems().isEmpty());
        QCOMPARE(names(*page.document), (QStringList{"A (37)", "C (500)"}));
        // The stored tables go together with the entry in the relations file.
        QVERIFY(!page.fixture.StoredPair("CP273"));

        // Nothing selected: OK asks nothing and deletes nothing.
        page.messages.Clear();
        // A Yes is waiting here on purpose: if a question were asked after all, a page would
        // vanish and the last check would show it.
        page.messages.AnswerNext(MessageAnswer::Yes);
        dialog.OkButton()->click();
        QVERIFY(page.messages.Ids().empty());
        QCOMPARE(names(*page.document), (QStringList{"A (37)", "C (500)"}));
    }

    void deleteEverythingListed() {
        OpenedDocument page({kA, kB, kC}, {"B (273)"});
        QVERIFY(page.document);
        PCDeleteCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(entries(dialog.List()), (QStringList{"A (37)", "C (500)"}));
        // The open code page is named as the one that cannot be deleted.
        QVERIFY(dialog.OpenNote()->text().startsWith("B (273) is open"));
        while (dialog.List()->count() > 0) {
            const int before = dialog.List()->count();
            // A row is selected anew in each round, since a deletion leaves none selected.
            dialog.List()->setCurrentRow(0);
            // Enter alone never deletes: nothing is asked, nothing goes.
            QTest::keyClick(dialog.List(), Qt::Key_Return);
            // Counts the questions of the earlier rounds only: with two pages listed none has been
            // asked, with one listed there has been one. Return must not add to that.
            QCOMPARE(page.messages.Count(res::IDS_CONFIRM_DELETE), 2 - before);
            QCOMPARE(dialog.List()->count(), before);
            QVERIFY(dialog.isVisible());
            page.messages.AnswerNext(MessageAnswer::Yes);
            dialog.OkButton()->click();
        }
        QCOMPARE(page.messages.Count(res::IDS_CONFIRM_DELETE), 2);
        QVERIFY(dialog.isVisible());
        page.messages.Clear();
        dialog.OkButton()->click();
        QVERIFY(page.messages.Ids().empty());
        QCOMPARE(names(*page.document), (QStringList{"B (273)"}));
        // The open page outlives the deletion of all the others, so the document still has one to
        // show.
        QCOMPARE(page.document->CurrentName(), std::string("B (273)"));
        dialog.CancelButton()->click();
        QVERIFY(!dialog.isVisible());
        // The deletions took effect at each OK, so leaving by Cancel reports Rejected but has
        // nothing left to undo.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Open code page dialog.

    void openListsAllAndOpensTheFirst() {
        OpenedDocument page({kA, kB, kC}, {"A (37)"});
        QVERIFY(page.document);
        // An unsaved change; without it opening a page would have nothing to ask about.
        page.document->SetShownEntry(0, 0x99);
        PCOpenCodePageDialog dialog;
        QVERIFY(dialog.IsReady());
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(entries(dialog.List()), (QStringList{"A (37)", "B (273)", "C (500)"}));
        QCOMPARE(dialog.List()->selectedItems().front()->text(), QString("A (37)"));
        // The open code page is opened again: question 503 comes from the opening.
        page.messages.AnswerNext(MessageAnswer::No);
        dialog.OkButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(page.messages.Ids(), (std::vector<int>{res::IDS_SAVE_CHANGES}));
        QCOMPARE(page.document->CurrentName(), std::string("A (37)"));
        // No drops the change: the tables shown are again the stored pair of the first page,
        // without the 0x99.
        QCOMPARE(ShownPair(*page.document), FixtureInstallation::MakePair(1));
    }

    void openFiltersTheList_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        // The pages are installed in the order Zeta, page 10, page 2 but listed by name, with
        // numbers compared by value: 2 comes before 10, where a plain text comparison would put 10
        // first.
        QTest::newRow("none") << "" << QStringList{"page 2 (37)", "page 10 (273)", "Zeta (500)"};
        QTest::newRow("letter case ignored") << "PAGE" << QStringList{"page 2 (37)", "page 10 (273)"};
        QTest::newRow("a number") << "273" << QStringList{"page 10 (273)"};
        QTest::newRow("nothing matches") << "xyz" << QStringList{};
    }

    void openFiltersTheList() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        OpenedDocument page({{"Zeta (500)", "CP500", 500, 819}, {"page 10 (273)", "CP273", 273, 819},
                             {"page 2 (37)", "CP037", 37, 819}});
        QVERIFY(page.document);
        PCOpenCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QVERIFY(dialog.Filter());
        QTest::keyClicks(dialog.Filter(), filter);
        QStringList visible;
        // The filter hides rows and does not remove them, so count() still covers all three.
        for (int i = 0; i < dialog.List()->count(); ++i)
            if (!dialog.List()->item(i)->isHidden())
                visible << dialog.List()->item(i)->text();
        QCOMPARE(visible, shown);
        // Enter opens the entry selected among those shown; with none shown, nothing.
        const std::string before = page.document->CurrentName();
        // Sent to the filter field, so a page can be opened without leaving the keyboard or moving
        // to the list.
        QTest::keyClick(dialog.Filter(), Qt::Key_Return);
        if (shown.isEmpty()) {
            QVERIFY(dialog.isVisible());
            QCOMPARE(page.document->CurrentName(), before);
        } else {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // Where several rows are shown, the test leaves open which one is selected, as long as
            // it is a visible one.
            QVERIFY(shown.contains(QString::fromStdString(page.document->CurrentName())));
        }
    }

    void openStartsOnTheOpenOneAndOpensOnDoubleClick() {
        OpenedDocument page({kA, kB, kC}, {"B (273)"});
        QVERIFY(page.document);
        PCOpenCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        QCOMPARE(dialog.List()->selectedItems().front()->text(), QString("B (273)"));
        // Whole rows only: the list's inside is a multiple of the row height.
        const int inside = dialog.List()->viewport()->height();
        // The viewport is the list without its frame. With rows of 18 pixels a height of 180 would
        // pass, and 185 would show part of a row.
        QCOMPARE(inside % dialog.List()->sizeHintForRow(0), 0);
        QListWidgetItem* c = dialog.List()->item(2);
        // visualItemRect gives viewport coordinates, so the mouse events below go to the viewport
        // and not to the list.
        const QPoint at = dialog.List()->visualItemRect(c).center();
        // A plain click comes before the double click, as it does with a real mouse.
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(page.document->CurrentName(), std::string("C (500)"));
    }

    void openTheChosenOneOrNone() {
        OpenedDocument page({kA, kB, kC}, {"B (273)"});
        QVERIFY(page.document);
        {
            // The block destroys the cancelled dialog before the second one is made.
            PCOpenCodePageDialog dialog;
            dialog.SetDocument(page.document.get());
            dialog.show();
            dialog.CancelButton()->click();
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(page.document->CurrentName(), std::string("B (273)"));
        }
        PCOpenCodePageDialog dialog;
        dialog.SetDocument(page.document.get());
        dialog.show();
        dialog.List()->setCurrentRow(2);
        // Return in this list opens the selected page, whereas in the delete dialog it does
        // nothing.
        QTest::keyClick(dialog.List(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(page.document->CurrentName(), std::string("C (500)"));
        QVERIFY(page.messages.Ids().empty());
    }

    // The launcher, run by the document's commands.

    void commandsRunTheDialogs() {
        OpenedDocument page({kA, kB, kC});
        QVERIFY(page.document);
        PCCartelaDialogLauncher launcher;
        // Set before the first command, because the document's commands run their dialogs through
        // it.
        page.document->SetDialogLauncher(&launcher);
        bool reached = false;

        // WhenModal has to come before the command, which does not return until its dialog is
        // closed. The timer it starts fires inside the dialog's own event loop.
        WhenModal<PCOpenCodePageDialog>(&reached, [](PCOpenCodePageDialog& dialog) {
            QVERIFY(!dialog.parentWidget());
            dialog.List()->setCurrentRow(1);
            dialog.OkButton()->click();
        });
        page.document->OnCommand(res::ID_FILE_OPEN);
        // If no dialog appeared, the checks inside the function above would never run; this one
        // notices it.
        QVERIFY(reached);
        QCOMPARE(page.document->CurrentName(), std::string("B (273)"));

        WhenModal<PCDeleteCodePageDialog>(&reached, [&page](PCDeleteCodePageDialog& dialog) {
            // The steps build on each other: B (273) was opened above, so the list offers the
            // other two, and OK deletes A (37), the first of them.
            QCOMPARE(entries(dialog.List()), (QStringList{"A (37)", "C (500)"}));
            page.messages.AnswerNext(MessageAnswer::Yes);
            dialog.OkButton()->click();
        });
        page.document->OnCommand(res::ID_DELETE_CODE_PAGE);
        QVERIFY(reached);
        QCOMPARE(names(*page.document), (QStringList{"B (273)", "C (500)"}));

        WhenModal<PCNewCodePageDialog>(&reached, [](PCNewCodePageDialog& dialog) {
            dialog.NameField()->setText("Fresh");
            dialog.CreateButton()->click();
        });
        page.document->OnCommand(res::ID_NEW_CODE_PAGE);
        QVERIFY(reached);
        // The dialog's own choice of base is kept, the open page B (273), which gives the new page
        // its number.
        QCOMPARE(names(*page.document), (QStringList{"B (273)", "C (500)", "Fresh (273)"}));

        int rows = -1;
        // Only counts the rows; WhenModal then closes the dialog, which lets the command return.
        WhenModal<PCRoundTripDialog>(&reached, [&rows](PCRoundTripDialog& dialog) {
            rows = dialog.List()->topLevelItemCount();
        });
        page.document->SetShownEntry(0x10, 0x77);
        page.document->OnCommand(res::ID_ROUND_TRIP_CHECK);
        QVERIFY(reached);
        // The count is compared with the list the document builds from the same tables. The check
        // that follows keeps two empty lists from passing as equal.
        QCOMPARE(rows, static_cast<int>(page.document->BuildRoundTripList().size()));
        QVERIFY(rows > 0);
    }
};

// Widgets need a QApplication, which the macro's main creates before the tests run.
QTEST_MAIN(TestCodePageDialogs)
#include "test_code_page_dialogs.moc"
