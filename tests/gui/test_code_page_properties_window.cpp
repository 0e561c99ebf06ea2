// Code Page > Properties in the main window: the dialog's checks and what it says, and the
// change as one edit of the history that the next save writes.

#include "tests/gui/started_window.h"

#include "dialogs/pcproperties_dialog.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

namespace {

// Empty when the profile cannot be read, so the search for an entry in it fails instead of
// passing.
QString profileText(const FixtureInstallation& fixture) {
    QFile file(QString::fromStdString(fixture.ProfilePath()));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

// Reads the first combo box found in the toolbar; without one the list stays empty.
QStringList toolbarEntries(const StartedWindow& window) {
    QStringList entries;
    const QComboBox* list = window.ToolBar()->findChild<QComboBox*>();
    for (int i = 0; list && i < list->count(); ++i)
        entries << list->itemText(i);
    return entries;
}

/// Fills the dialog's fields; an empty text leaves a field as it is.
void fill(PCPropertiesDialog& dialog, const QString& name, const QString& number, const QString& charSet,
          const QString& standard) {
    if (!name.isEmpty())
        dialog.NameField()->setText(name);
    if (!number.isEmpty())
        dialog.NumberList()->setEditText(number);
    if (!charSet.isEmpty())
        dialog.CharSetList()->setEditText(charSet);
    // The standard is looked up by the item's data, the local 8-bit name such as ibm-1141, and not
    // by its visible text. A name that is not in the list gives index -1, which clears the
    // selection.
    if (!standard.isEmpty())
        dialog.StandardList()->setCurrentIndex(dialog.StandardList()->findData(standard.toLocal8Bit()));
}

} // namespace

// Each test starts a window of its own on a fixture installation. A change passes from the
// dialog's OnOk into the edit history, which the document and the window's texts follow at once;
// the relations file and the document's current name follow at the save.
class TestCodePagePropertiesWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    // Follows one change through its whole life: accepted, undone, redone, saved, undone again and
    // saved back.
    void changeIsOneEditThatSaveWrites() {
        StartedWindow window;
        QVERIFY(window.Ready());
        // The whole text is kept, so that later comparisons catch any stray change in the file.
        const std::string before = window.fixture.ReadRelations();
        {
            PCPropertiesDialog dialog(window.frame.get(), window.document.get(), window.frame->History());
            QVERIFY(dialog.IsReady());
            QCOMPARE(dialog.NameField()->text(), QString("Beta"));
            QCOMPARE(dialog.NumberList()->currentText(), QString("273"));
            QCOMPARE(dialog.CharSetList()->currentText(), QString("819 ISO-8859-1"));
            // Entry 0 stands for the definition that goes with the number; no standard has been
            // chosen by name yet.
            QCOMPARE(dialog.StandardList()->currentIndex(), 0);  // by its number
            fill(dialog, "Bravo", "1141", "1252", "ibm-1141");
            dialog.OnOk();
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        }
        // Held, not written: the title, caption and menu show it, the file does not.
        QCOMPARE(window.fixture.ReadRelations(), before);
        QVERIFY(window.document->IsModified());
        QVERIFY(window.frame->windowTitle().startsWith("Bravo (1141)[*]"));
        QVERIFY(window.view->Caption()->text().endsWith("Bravo (1141)"));
        // The undo text already carries the new name and number.
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->text(), QString("&Undo Properties of Bravo (1141)"));
        // The current name is the one stored in the relations file, so it stays the old one until
        // the save.
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));

        // The saved state is the start of the history, so one undo clears the mark; the redo
        // brings the change back for the save.
        window.frame->History()->Stack().undo();
        QVERIFY(!window.document->IsModified());
        QVERIFY(window.frame->windowTitle().startsWith("Beta (273)[*]"));
        window.frame->History()->Stack().redo();

        QVERIFY(window.frame->OnCommand(res::ID_FILE_SAVE));
        QCOMPARE(window.messages.Ids(), std::vector<int>());
        QVERIFY(!window.document->IsModified());
        const std::string saved = window.fixture.ReadRelations();
        QVERIFY2(saved.find("1=\"Bravo (1141)\"\r\n") != std::string::npos, saved.c_str());
        // The repository stays CP273 although the number is now 1141: a new number does not move
        // the code page to another repository.
        QVERIFY(saved.find("[CodePage.1]\r\nRepository=CP273\r\nBaseCharSet=1252\r\nCodePageNumber=1141\r\n") !=
                std::string::npos);
        QVERIFY(saved.find("Reference=ibm-1141") != std::string::npos);
        // The lists follow: the document's, the toolbar's and the recent list, on disk too.
        QCOMPARE(window.document->CurrentName(), std::string("Bravo (1141)"));
        QVERIFY(toolbarEntries(window).contains("Bravo (1141)"));
        // The old name must be gone, which shows that the entry was renamed and not added a second
        // time.
        QVERIFY(!toolbarEntries(window).contains("Beta (273)"));
        QCOMPARE(window.document->RecentMenuEntries().front(), std::string("Bravo (1141)"));
        QVERIFY2(profileText(window.fixture).contains("file1=Bravo (1141)"), qPrintable(profileText(window.fixture)));

        // Undone after the save, it is a change again that the next save writes back.
        window.frame->History()->Stack().undo();
        QVERIFY(window.document->IsModified());
        QVERIFY(window.frame->OnCommand(res::ID_FILE_SAVE));
        // Equality of the whole text covers name, number, base set and reference at once.
        QCOMPARE(window.fixture.ReadRelations(), before);
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));
    }

    void refusedFieldsKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("charSet");
        QTest::addColumn<int>("message");
        // The fixture holds "alpha (37)". This page keeps its number 273 and is still refused, so
        // the names are compared without their numbers.
        QTest::newRow("another code page's name") << "alpha" << "" << "" << res::IDS_NAME_IN_USE;
        // The text is not empty, so fill does write it into the field; the dialog has to see that
        // nothing but blanks is there.
        QTest::newRow("blanks only") << "   " << "" << "" << res::IDS_NAME_EMPTY;
        QTest::newRow("number 0") << "" << "0" << "" << res::IDS_NUMBER_OUT_OF_RANGE;
        // All digits, but too large for an int: it is reported as out of range, not as something
        // other than a number.
        QTest::newRow("number past int") << "" << "99999999999999" << "" << res::IDS_NUMBER_OUT_OF_RANGE;
        QTest::newRow("number with letters") << "" << "27x" << "" << res::IDS_NUMBER_EXPECTED;
        QTest::newRow("base set too high") << "" << "" << "70000" << res::IDS_BASE_CHAR_SET_OUT_OF_RANGE;
    }

    void refusedFieldsKeepTheDialogOpen() {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, charSet);
        QFETCH(int, message);
        StartedWindow window;
        QVERIFY(window.Ready());
        PCPropertiesDialog dialog(window.frame.get(), window.document.get(), window.frame->History());
        // The empty columns leave their fields at the stored values, so the one filled field is
        // the cause of the message.
        fill(dialog, name, number, charSet, {});
        dialog.OnOk();
        // Compares the whole list, so a second message would fail as well.
        QCOMPARE(window.messages.Ids(), std::vector<int>{message});
        QVERIFY(dialog.result() != QDialog::Accepted);
        QCOMPARE(window.frame->History()->Stack().count(), 0);
        QVERIFY(!window.document->IsModified());
    }

    // The effect text is read after each change of a field, without OnOk: it follows the fields
    // and not the history.
    void dialogSaysWhatTheChangeDoes() {
        StartedWindow window;
        QVERIFY(window.Ready());
        PCPropertiesDialog dialog(window.frame.get(), window.document.get(), window.frame->History());
        const QString unchanged = dialog.EffectLabel()->text();
        QVERIFY2(unchanged.contains(language::String(res::IDS_PROPERTIES_UNCHANGED)), qPrintable(unchanged));
        fill(dialog, {}, {}, "1252", {});
        const QString base = dialog.EffectLabel()->text();
        QVERIFY2(base.contains("base character set 1252 than in 819"), qPrintable(base));
        // Setting 819 again takes back the change of base set, so the text now speaks of the
        // standard.
        fill(dialog, {}, {}, "819", "ibm-1141");
        QVERIFY2(dialog.EffectLabel()->text().startsWith("Entries that differ from ibm-1141: "),
                 qPrintable(dialog.EffectLabel()->text()));
        // The number's own definition follows the number typed.
        fill(dialog, {}, "500", {}, {});
        QCOMPARE(dialog.StandardList()->itemText(0), QString("By its number (ibm-500)"));
    }

    void unwritableRelationsKeepTheChangeWaiting() {
        StartedWindow window;
        QVERIFY(window.Ready());
        PCPropertiesDialog dialog(window.frame.get(), window.document.get(), window.frame->History());
        fill(dialog, "Bravo", {}, {}, {});
        dialog.OnOk();
        // Read after OnOk, which leaves the file alone, and so the text the failed save must
        // preserve.
        const std::string before = window.fixture.ReadRelations();
        if (!SetImmutable(window.fixture.RelationsPath(), true))
            QSKIP("the immutable attribute cannot be set here");
        window.frame->OnCommand(res::ID_FILE_SAVE);
        // Lifted before the checks: a failing check returns at once and would leave a file in the
        // fixture that cannot be removed.
        SetImmutable(window.fixture.RelationsPath(), false);
        QCOMPARE(window.messages.Ids(), std::vector<int>{res::IDS_RELATIONS_WRITE_FAILED});
        QCOMPARE(window.fixture.ReadRelations(), before);
        // A failed save must not mark the history clean, or the change would be lost without a
        // question.
        QVERIFY(window.document->IsModified());
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));
        // The next save writes it.
        window.messages.Clear();
        window.frame->OnCommand(res::ID_FILE_SAVE);
        QCOMPARE(window.messages.Ids(), std::vector<int>());
        QCOMPARE(window.document->CurrentName(), std::string("Bravo (273)"));
        QVERIFY(!window.document->IsModified());
    }
};

QTEST_MAIN(TestCodePagePropertiesWindow)
#include "test_code_page_properties_window.moc"
