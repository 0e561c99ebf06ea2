// The main window follows what another program (cartela-tool) changes in its installation:
// the code-page list, the recent list and the commands, and the open code page when it is
// deleted; the window's own changes say nothing.

#include "dialogs/pcdialog_launcher.h"
#include "dialogs/table_file_commands.h"
#include "mainwindow/installation_watcher.h"
#include "resources/resource_ids.h"
#include "tests/gui/started_window.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

/// Runs cartela-tool on the window's installation; its error output when it failed.
QString runTool(const QStringList& arguments) {
    // An empty result means success, so callers compare with QString() and a failure prints the
    // tool's own error text. The wait blocks without running the window's event loop; the window
    // gets to follow the change in the QTRY_ or settled() call that comes after.
    QProcess tool;
    tool.start(QStringLiteral(CARTELA_TOOL), arguments);
    // Also false when the program could not be started at all.
    if (!tool.waitForFinished(60000))
        return QStringLiteral("did not end");
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return QString::fromLocal8Bit(tool.readAllStandardError());
    return {};
}

// Names in the order the toolbar shows them, so comparisons check sorting as well as content.
QStringList listed(const StartedWindow& window) {
    QStringList names;
    for (int i = 0; i < window.ToolBar()->CodePageListCount(); ++i)
        names << QString::fromStdString(window.ToolBar()->CodePageAt(i));
    return names;
}

QStringList recent(const StartedWindow& window) {
    QStringList names;
    for (const std::string& name : window.document->RecentMenuEntries())
        names << QString::fromStdString(name);
    return names;
}

/// Lets the window follow every change made so far: true once no change has come for three
/// quiet times (another program's writes may come in several bursts).
bool settled(StartedWindow& window) {
    // Each wait runs the event loop and starts a fresh period of three quiet times, so a late
    // burst prolongs the whole. After 20 bursts in a row it gives up with false. The spy counts
    // only from this call on.
    QSignalSpy followed(window.frame->Watcher(), &InstallationWatcher::Changed);
    for (int bursts = 0; bursts < 20; ++bursts)
        if (!followed.wait(3 * InstallationWatcher::kQuietMs))
            return true;
    return false;
}

// Beta (273) comes first and is the one open after the start; alpha (37) is next, and is what
// opens when Beta is deleted.
const std::vector<std::string> kRecent = {"Beta (273)", "alpha (37)", "Gamma (500)"};

} // namespace

// Each test starts its own window on its own installation. Changes are made by a real cartela-tool
// process or by the window itself, reach the window through the watcher's Changed signal, and
// therefore show only after a delay: the first check after a change has to be a waiting one.
class TestInstallationFollowing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    void listsAndCommandsFollowAnotherProgram() {
        StartedWindow window(std::nullopt, kRecent);
        QVERIFY(window.Ready());
        QVERIFY(window.frame->Watcher());
        QAction* open = window.frame->Action(res::ID_FILE_OPEN);
        QAction* remove = window.frame->Action(res::ID_DELETE_CODE_PAGE);
        QVERIFY(open && remove);

        QCOMPARE(runTool({"delete", "alpha (37)"}), QString());
        // Polls until the change has come through; the recent list is then compared without
        // waiting, so it must be updated in the same pass as the toolbar.
        QTRY_COMPARE(listed(window), (QStringList{"Beta (273)", "Gamma (500)"}));
        QCOMPARE(recent(window), (QStringList{"Beta (273)", "Gamma (500)"}));
        // The relations file was replaced by a rename: the new one is watched again.
        QTRY_VERIFY(window.frame->Watcher()->Watched().contains(QFile::decodeName(window.document->GetInstallation().GetSettings().relationsPath.c_str())));

        QCOMPARE(runTool({"delete", "Gamma (500)"}), QString());
        QTRY_COMPARE(listed(window), (QStringList{"Beta (273)"}));
        // Only the open code page is left, so there is nothing else to open and nothing that may
        // be deleted.
        QVERIFY(!open->isEnabled());
        QVERIFY(!remove->isEnabled());

        // The copy takes its number from the base: "Other" from Beta (273) is listed as "Other
        // (273)". A second code page enables both commands again.
        QCOMPARE(runTool({"new", "Other", "--copy-of", "Beta (273)"}), QString());
        QTRY_COMPARE(listed(window), (QStringList{"Beta (273)", "Other (273)"}));
        QVERIFY(open->isEnabled());
        QVERIFY(remove->isEnabled());
        QCOMPARE(window.ToolBar()->SelectedIndex(), 0);
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));
        QVERIFY(window.messages.Ids().empty());

        // The list written at the end is the followed one.
        window.frame.reset();
        // The frame goes before the document, and the profile is read only when both are gone,
        // since the recent list is written at the end.
        window.document.reset();
        const std::string profile = [&] {
            QFile file(QString::fromStdString(window.fixture.ProfilePath()));
            return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
        }();
        QVERIFY2(profile.find("alpha") == std::string::npos && profile.find("Gamma") == std::string::npos,
                 profile.c_str());
    }

    // The open code page deleted by another program: said once, and unsaved tables are
    // offered for a file or a new code page of the same name before another one opens.
    void openCodePageDeletedElsewhere_data() {
        QTest::addColumn<bool>("edited");
        // As the rows show, Cancel leads to the file chooser, Yes creates the code page again and
        // No gives the tables up.
        QTest::addColumn<QList<int>>("answers");      // MessageAnswer, in order
        QTest::addColumn<QList<bool>>("fileChosen");  // per export asked for
        QTest::addColumn<QList<int>>("said");
        QTest::addColumn<QString>("openAfter");
        using A = MessageAnswer;
        // Nothing would be lost, so there is a notice in place of the question.
        QTest::newRow("tables unchanged") << false << QList<int>{} << QList<bool>{}
                                          << QList<int>{res::IDS_OPEN_CODE_PAGE_DELETED} << "alpha (37)";
        QTest::newRow("exported") << true << QList<int>{int(A::Cancel)} << QList<bool>{true}
                                  << QList<int>{res::IDS_KEEP_DELETED_TABLES} << "alpha (37)";
        // Cancel opens the chooser, which returns no file; the tables are still unsaved, so the
        // same question comes a second time and No ends it. Hence two answers and two messages,
        // but one chooser call.
        QTest::newRow("export cancelled, then given up")
            << true << QList<int>{int(A::Cancel), int(A::No)} << QList<bool>{false}
            << QList<int>{res::IDS_KEEP_DELETED_TABLES, res::IDS_KEEP_DELETED_TABLES} << "alpha (37)";
        QTest::newRow("created again") << true << QList<int>{int(A::Yes)} << QList<bool>{}
                                       << QList<int>{res::IDS_KEEP_DELETED_TABLES} << "Beta (273)";
        QTest::newRow("given up") << true << QList<int>{int(A::No)} << QList<bool>{}
                                  << QList<int>{res::IDS_KEEP_DELETED_TABLES} << "alpha (37)";
    }

    void openCodePageDeletedElsewhere() {
        QFETCH(bool, edited);
        QFETCH(QList<int>, answers);
        QFETCH(QList<bool>, fileChosen);
        QFETCH(QList<int>, said);
        QFETCH(QString, openAfter);
        StartedWindow window(std::nullopt, kRecent);
        QVERIFY(window.Ready());
        PCCartelaDialogLauncher launcher;
        window.document->SetDialogLauncher(&launcher);
        QTemporaryDir files;
        const QString exported = files.filePath("kept.bin");
        // A copy that the chooser uses up, one entry per call; fileChosen stays whole for the
        // check of the exported file below.
        QList<bool> choices = fileChosen;
        const TableFileChooser previous = SetTableFileChooser([&](QWidget*, bool) -> std::optional<TableFileChoice> {
            if (choices.isEmpty() || !choices.takeFirst())
                return std::nullopt;
            return TableFileChoice{exported, exchange::TableFormat::Binary};
        });
        if (edited) {
            window.Select(0x41);
            QTest::keyClicks(window.view->Editor(), "E7");
            QVERIFY(window.document->IsModified());
        }
        // Copied before the deletion, because the document's pair is replaced once another code
        // page opens.
        const standards::TablePair tables = *window.document->TablePair();
        // Queued beforehand: the question comes up inside the waiting check below, where the test
        // cannot step in.
        for (int answer : answers)
            window.messages.AnswerNext(static_cast<MessageAnswer>(answer));

        QCOMPARE(runTool({"delete", "Beta (273)"}), QString());
        QTRY_COMPARE(QString::fromStdString(window.document->CurrentName()), openAfter);
        // Needed above all for "created again": Beta (273) is already the current name, so the
        // line above passes at once and this is the wait that lets the deletion be noticed and
        // answered.
        QVERIFY(settled(window));
        // Only after settling, as the chooser may be called until then, and before the checks,
        // which may return early while the lambda refers to locals.
        SetTableFileChooser(previous);

        QList<int> shown;
        for (int id : window.messages.Ids())
            shown << id;
        QCOMPARE(shown, said);
        for (const RecordedMessage& message : window.messages.Messages())
            QCOMPARE(message.detail, std::string("\"Beta (273)\""));
        // Every expected chooser call was really made.
        QVERIFY(choices.isEmpty());
        QVERIFY(!window.document->IsModified());
        QVERIFY(window.frame->windowTitle().startsWith(openAfter));
        QCOMPARE(QString::fromStdString(window.ToolBar()->CodePageAt(window.ToolBar()->SelectedIndex())), openAfter);
        // Just one row ends on the deleted name, so the name alone tells whether the code page
        // must be back in both lists.
        const bool createdAgain = openAfter == "Beta (273)";
        QCOMPARE(listed(window).contains("Beta (273)"), createdAgain);
        QCOMPARE(recent(window).contains("Beta (273)"), createdAgain);
        QCOMPARE(QFile::exists(exported), fileChosen.contains(true));
        if (QFile::exists(exported)) {
            QFile file(exported);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The binary export is the edited pair as it stood in memory, 512 bytes: two tables of
            // 256.
            QCOMPARE(file.readAll(), QByteArray(reinterpret_cast<const char*>(tables.data()), 512));
        }
        if (createdAgain) {
            QVERIFY(*window.document->TablePair() == tables);
            // Checks the installation's files too, not only the document: the stored tables and
            // the entry in the relations must both have been written again.
            const std::string repository = window.document->RepositoryNameAt(window.document->CurrentIndex());
            QCOMPARE(window.fixture.StoredPair(repository).value(),
                     QByteArray(reinterpret_cast<const char*>(tables.data()), 512));
            QVERIFY(window.fixture.ReadRelations().find("CodePageNumber=273") != std::string::npos);
        }

        // Said once: a later change of the installation says nothing more.
        window.messages.Clear();
        // Gamma (500) is untouched in every row, so it can serve as the base; the copy is listed
        // as "Later (500)".
        QCOMPARE(runTool({"new", "Later", "--copy-of", "Gamma (500)"}), QString());
        QTRY_VERIFY(listed(window).contains("Later (500)"));
        QVERIFY(settled(window));
        QVERIFY(window.messages.Ids().empty());
    }

    // What the window itself writes is followed without a word.
    void ownChangesSayNothing() {
        StartedWindow window(std::nullopt, kRecent);
        QVERIFY(window.Ready());
        // An edit, a save, a new code page and a switch: several kinds of the window's own writes
        // before the event loop is left to follow them.
        window.Select(0x42);
        QTest::keyClicks(window.view->Editor(), "E8");
        QVERIFY(window.frame->OnCommand(res::ID_FILE_SAVE));
        QVERIFY(!window.document->IsModified());
        NewCodePageRequest request;
        request.baseName = "Gamma (500)";
        request.name = "Mine";
        request.codePageNumber = 500;
        request.baseCharSet = 819;
        QVERIFY(window.document->CreateCodePage(request));
        window.document->SwitchToCodePage("Beta (273)");
        QSignalSpy followed(window.frame->Watcher(), &InstallationWatcher::Changed);
        // At least one change must arrive; without this, a watcher that never fired would also
        // leave the message list empty and pass.
        QVERIFY(followed.wait(5000));
        QVERIFY(settled(window));
        QVERIFY(window.messages.Ids().empty());
        // The order ignores case: "alpha" stands before "Beta", where a plain byte comparison
        // would put it last.
        QCOMPARE(listed(window), (QStringList{"alpha (37)", "Beta (273)", "Gamma (500)", "Mine (500)"}));
        QCOMPARE(window.document->CurrentName(), std::string("Beta (273)"));
    }
};

QTEST_MAIN(TestInstallationFollowing)
#include "test_installation_following.moc"
