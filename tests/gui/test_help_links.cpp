// The user's manual from the program: every dialog's Help button and F1 open its section of
// the manual as built, Help > Contents (F1 in the main window) opens its start, and a manual
// that nothing can show is reported.

#include "resources/resource_ids.h"
#include "tests/gui/started_window.h"
#include "ui/help_links.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>

// Replaces the program's URL opener with one that records every URL in m_opened and answers with
// m_opens, so a test can see what would be shown and can also play a failed opening. The
// data-driven tests run once per dialog template: one searches the built manual for the section's
// id, the other works the dialog and compares the recorded URLs. init empties the record before
// each test, so expected lists hold that test's openings alone.
class TestHelpLinks : public QObject {
    Q_OBJECT

    std::vector<QUrl> m_opened;
    bool m_opens = true;

    // Shared rows for both data-driven tests. Each row is named by its template number, which a
    // failure then prints.
    static void templates() {
        QTest::addColumn<int>("templateId");
        for (int id : {res::IDD_NEW_CODE_PAGE, res::IDD_OPEN_CODE_PAGE, res::IDD_DELETE_CODE_PAGE, res::IDD_ROUND_TRIP,
                       res::IDD_CODE_PAIR, res::IDD_GO_TO_CODE, res::IDD_DIFFERENCES, res::IDD_CODE_PAGE_PROPERTIES})
            QTest::addRow("%d", id) << id;
    }

    // The fragment is set only for a named section: an empty, non-null one would leave a bare "#"
    // and make the URL unequal to the plain manual's.
    QUrl sectionUrl(const QString& section) const {
        QUrl url = QUrl::fromLocalFile(ui::ManualPath());
        if (!section.isEmpty())
            url.setFragment(section);
        return url;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(LoadLanguageForTests());
        // The lambda holds this, so cleanupTestCase has to take it out before the test object
        // goes.
        ui::SetUrlOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return m_opens;
        });
    }
    void cleanupTestCase() { ui::SetUrlOpener(nullptr); }
    void init() {
        m_opened.clear();
        m_opens = true;
    }

    void everyDialogHasItsSectionInTheManual_data() { templates(); }
    void everyDialogHasItsSectionInTheManual() {
        QFETCH(int, templateId);
        const QString section = ui::HelpSection(templateId);
        QVERIFY(!section.isEmpty());
        QFile manual(ui::ManualPath());
        QVERIFY2(manual.open(QIODevice::ReadOnly), "the manual is not built beside the program");
        // The leading space and both quotes make the match exact: section "find" is not satisfied
        // by id="find-next" or by data-id="find".
        QVERIFY2(manual.readAll().contains(QStringLiteral(" id=\"%1\"").arg(section).toUtf8()), qPrintable(section));
    }

    void helpButtonAndF1OpenTheSection_data() { templates(); }
    void helpButtonAndF1OpenTheSection() {
        QFETCH(int, templateId);
        QDialog dialog;
        QVERIFY(language::LoadTemplateInto(templateId, &dialog));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* help = dialog.findChild<QPushButton*>(QStringLiteral("c%1").arg(res::IDC_HELP));
        QVERIFY(help);
        QCOMPARE(help->text(), language::String(res::IDS_HELP_BUTTON));
        // First in the row of buttons, and never the one Enter presses.
        auto* row = dialog.findChild<QHBoxLayout*>(QStringLiteral("buttonRow"));
        QVERIFY(row && row->itemAt(0)->widget() == help);
        QVERIFY(!help->autoDefault() && !help->isDefault());

        const QUrl expected = sectionUrl(ui::HelpSection(templateId));
        QTest::mouseClick(help, Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_F1);
        // One entry from the click and one from F1; a key press handled twice would give three.
        QCOMPARE(m_opened, (std::vector<QUrl>{expected, expected}));
        QVERIFY(QFile::exists(expected.toLocalFile()));
    }

    void templatesWithoutASectionGetNoButton() {
        QWidget form;
        QVERIFY(language::LoadTemplateInto(res::IDD_TABLE_FORM, &form));
        QVERIFY(!form.findChild<QPushButton*>(QStringLiteral("c%1").arg(res::IDC_HELP)));
    }

    void contentsOpensTheManualFromTheMenuAndF1() {
        StartedWindow w;
        QVERIFY(w.Ready());
        QAction* contents = w.frame->Action(res::ID_HELP_CONTENTS);
        QVERIFY(contents && contents->isEnabled());
        QVERIFY(contents->shortcuts().contains(QKeySequence(Qt::Key_F1)));
        // Triggered directly; the F1 half rests on the shortcut checked above.
        contents->trigger();
        QCOMPARE(m_opened, std::vector<QUrl>{sectionUrl(QString())});
        QCOMPARE(w.messages.Ids(), std::vector<int>{});
    }

    void aManualNothingCanShowIsReported() {
        m_opens = false;
        std::string detail;
        const MessageHandler previous = SetMessageHandler([&detail](int id, MessageIcon, MessageButtons) {
            detail = std::to_string(id) + " " + TakeMessageDetail();
            return MessageAnswer::Ok;
        });
        ui::OpenHelp(QStringLiteral("find"));
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave a handler that refers to the dead local detail.
        SetMessageHandler(previous);
        QCOMPARE(m_opened.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(detail), QString::number(res::IDS_HELP_NOT_OPENED) + " " + ui::ManualPath());
    }
};

QTEST_MAIN(TestHelpLinks)
#include "test_help_links.moc"
