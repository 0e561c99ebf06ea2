// Several programs on one installation at once: each read-change-write holds the
// installation lock, so no creation is lost or doubled and a save after another program's
// deletion lands in its own code page's pair.

#include "platform/string_table.h"
#include "repository/installation_lock.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"
#include "tests/reliability/installation_state.h"

#include "ibind/tables_store.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::vector<FixtureCodePage> kPages = {{"Alpha (37)", "CP037", 37},
                                             {"Beta (273)", "CP273", 273},
                                             {"Gamma (500)", "CP500", 500},
                                             {"Delta (277)", "CP277", 277}};

/// A child started on the fixture installation (it inherits the settings folders and the
/// current directory), up to its "ready" line.
std::unique_ptr<QProcess> startChild(const QStringList& arguments) {
    auto child = std::make_unique<QProcess>();
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(CARTELA_INSTALLATION_CHILD, arguments);
    if (!child->waitForStarted(10000))
        return nullptr;
    while (!child->canReadLine())
        if (!child->waitForReadyRead(20000))
            return nullptr;
    if (child->readLine().trimmed() != "ready")
        return nullptr;
    return child;
}

/// What the child printed after "ready" and how it ended.
QString finishChild(QProcess& child, int& exitCode) {
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        exitCode = -1;
        return "timed out";
    }
    exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    return QString::fromLocal8Bit(child.readAll()).trimmed();
}

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestSeveralPrograms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void creationsAtTheSameMomentAllLand_data() {
        QTest::addColumn<bool>("secondIsTheTool");
        QTest::newRow("two programs on the core") << false;
        QTest::newRow("a program on the core and cartela-tool") << true;
    }

    void creationsAtTheSameMomentAllLand() {
        QFETCH(bool, secondIsTheTool);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const QString go = fixture.Root() + "/go";
        constexpr int kEach = 15;
        auto first = startChild({"create", "First", QString::number(kEach), go});
        auto second = secondIsTheTool ? nullptr : startChild({"create", "Second", QString::number(kEach), go});
        QVERIFY(first && (second || secondIsTheTool));
        touch(go);
        if (secondIsTheTool) {
            // One run of the tool per creation, while the other program makes its own.
            for (int i = 1; i <= kEach; ++i) {
                QProcess tool;
                tool.start(CARTELA_TOOL, {"new", "Second" + QString::number(i), "--copy-of", "Alpha (37)", "--number", "37"});
                QVERIFY(tool.waitForFinished(60000));
                QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                         qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
            }
        }
        int firstExit = 0;
        int secondExit = 0;
        const QString firstSaid = finishChild(*first, firstExit);
        const QString secondSaid = second ? finishChild(*second, secondExit) : QString();
        QVERIFY2(firstExit == 0, qPrintable(firstSaid));
        QVERIFY2(secondExit == 0, qPrintable(secondSaid));

        // 30 more code pages, numbered without gaps, each header and key once.
        const int total = static_cast<int>(kPages.size()) + 2 * kEach;
        const QString text = QString::fromStdString(fixture.ReadRelations());
        for (int n = 1; n <= total + 1; ++n) {
            const int headers = static_cast<int>(text.count(QRegularExpression(
                QString("^\\[CodePage\\.%1\\]\\r?$").arg(n), QRegularExpression::MultilineOption)));
            const int keys = static_cast<int>(text.count(QRegularExpression(
                QString("^%1=").arg(n), QRegularExpression::MultilineOption)));
            QCOMPARE(headers, n <= total ? 1 : 0);
            QCOMPARE(keys, n <= total ? 1 : 0);
        }
        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        QCOMPARE(static_cast<int>(state.pages.size()), total);
        std::set<std::string> names;
        std::set<std::string> repositories;
        const std::string basePair = PairDigest(FixtureInstallation::MakePair(1));
        for (const PageState& page : state.pages) {
            names.insert(page.displayName);
            repositories.insert(page.repository);
            QVERIFY2(page.pairDigest, page.displayName.c_str());
            if (page.number > static_cast<int>(kPages.size()))
                QCOMPARE(*page.pairDigest, basePair);
        }
        for (int i = 1; i <= kEach; ++i) {
            QVERIFY(names.count("First" + std::to_string(i) + " (37)"));
            QVERIFY(names.count("Second" + std::to_string(i) + " (37)"));
        }
        QCOMPARE(static_cast<int>(names.size()), total);
        QCOMPARE(static_cast<int>(repositories.size()), total);
        for (int i = 0; i < static_cast<int>(kPages.size()); ++i)
            QCOMPARE(fixture.StoredPair(kPages[i].repository), std::optional<QByteArray>(FixtureInstallation::MakePair(i + 1)));

        // The lock file has the folder's permissions, so that whoever may change the
        // installation may lock it, whatever the umask of the program that made it.
        struct stat folder {};
        struct stat lock {};
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        QCOMPARE(::stat(lockPath.substr(0, lockPath.rfind('/')).c_str(), &folder), 0);
        QCOMPARE(::stat(lockPath.c_str(), &lock), 0);
        QVERIFY(S_ISREG(lock.st_mode));
        QCOMPARE(lock.st_mode & 07777, folder.st_mode & 0666);
    }

    // cartela-tool deletes while another program keeps creating: each deletion that went
    // through says so and ends with 0, however the count changed around it.
    void toolDeletionsWhileAnotherProgramCreates() {
        constexpr int kSpares = 10;
        constexpr int kCreations = 40;
        std::vector<FixtureCodePage> pages = kPages;
        for (int i = 1; i <= kSpares; ++i)
            pages.push_back({"Spare" + std::to_string(i) + " (37)", "SP" + std::to_string(i), 37});
        FixtureInstallation fixture;
        fixture.Install(pages);
        const QString go = fixture.Root() + "/go";
        auto creator = startChild({"create", "Made", QString::number(kCreations), go});
        QVERIFY(creator);
        touch(go);
        for (int i = 1; i <= kSpares; ++i) {
            const QString name = QString("Spare%1 (37)").arg(i);
            QProcess tool;
            tool.start(CARTELA_TOOL, {"delete", name});
            QVERIFY(tool.waitForFinished(60000));
            const QString said = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
            const QString complained = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
            QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                     qPrintable(QString("delete %1: exit %2, stderr \"%3\"").arg(name).arg(tool.exitCode()).arg(complained)));
            QCOMPARE(said, name + ": deleted");
            QCOMPARE(complained, QString());
        }
        int creatorExit = 0;
        const QString creatorSaid = finishChild(*creator, creatorExit);
        QVERIFY2(creatorExit == 0, qPrintable(creatorSaid));

        const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
        QVERIFY2(state.error.empty(), state.error.c_str());
        QCOMPARE(static_cast<int>(state.pages.size()), static_cast<int>(kPages.size()) + kCreations);
        for (const PageState& page : state.pages) {
            QVERIFY2(page.displayName.rfind("Spare", 0) != 0, page.displayName.c_str());
            QVERIFY2(page.pairDigest, page.displayName.c_str());
        }
        for (int i = 1; i <= kSpares; ++i)
            QCOMPARE(fixture.StoredPair("SP" + std::to_string(i)), std::optional<QByteArray>());
    }

    void saveAfterAnotherProgramsDeletion_data() {
        QTest::addColumn<std::string>("deleted");
        QTest::newRow("an earlier code page deleted") << std::string("Alpha (37)");
        QTest::newRow("the open code page deleted") << std::string("Gamma (500)");
    }

    void saveAfterAnotherProgramsDeletion() {
        QFETCH(std::string, deleted);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        const QString go = fixture.Root() + "/go";
        // The other program has code page 3 open; this one deletes under it.
        auto other = startChild({"save", "Gamma (500)", go});
        QVERIFY(other);
        {
            MessageRecorder messages;
            auto document = StartDocument();
            QVERIFY(document);
            document->SwitchToCodePage("Delta (277)");
            QCOMPARE(document->DeleteCodePage(deleted), CodePageDeletion::Deleted);
            QVERIFY(messages.Ids().empty());
        }
        touch(go);
        int exitCode = 0;
        const QString said = finishChild(*other, exitCode);

        QCOMPARE(fixture.StoredPair("CP277"), std::optional<QByteArray>(FixtureInstallation::MakePair(4)));
        QCOMPARE(fixture.StoredPair("CP273"), std::optional<QByteArray>(FixtureInstallation::MakePair(2)));
        if (deleted == "Gamma (500)") {
            // Gone: said so, nothing written anywhere.
            QCOMPARE(exitCode, 1);
            QCOMPARE(said, QString("messages %1").arg(res::IDS_CODE_PAGE_GONE));
            QCOMPARE(fixture.StoredPair("CP500"), std::optional<QByteArray>());
            QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        } else {
            // Renumbered: the save found it again and wrote its own pair.
            QVERIFY2(exitCode == 0, qPrintable(said));
            QByteArray expected = FixtureInstallation::MakePair(3);
            expected[0] = static_cast<char>(0xAB);
            QCOMPARE(fixture.StoredPair("CP500"), std::optional<QByteArray>(expected));
            const InstallationState state = ReadInstallationState(fixture.RelationsPath(), fixture.TablesPath());
            QCOMPARE(static_cast<int>(state.pages.size()), 3);
            QCOMPARE(state.pages[1].displayName, std::string("Gamma (500)"));
            QCOMPARE(state.pages[1].repository, std::string("CP500"));
        }
    }

    void lockHeldElsewhereIsReportedAndNothingChanges() {
        FixtureInstallation fixture;
        fixture.Install(kPages);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SetShownEntry(0, 0xAB);
        messages.Clear();
        const std::string relationsBefore = fixture.ReadRelations();

        // Another program's lock, on a descriptor of its own, outlasting a short wait.
        const std::string lockPath = InstallationLock::LockPath(fixture.RelationsPath().c_str());
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX), 0);
        TablesStore::SetBusyTimeout(100);
        QVERIFY(!document->SaveTables());
        document->CreateCodePage({"Beta (273)", "New", 819, 500, std::nullopt});
        QCOMPARE(document->DeleteCodePage("Beta (273)"), CodePageDeletion::NotWritten);
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_INSTALLATION_IN_USE, res::IDS_INSTALLATION_IN_USE,
                                                   res::IDS_INSTALLATION_IN_USE}));
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(fixture.StoredPair("CP037"), std::optional<QByteArray>(FixtureInstallation::MakePair(1)));
        QVERIFY(document->IsModified());
        QCOMPARE(document->CodePageCount(), 4);

        // Once it is released, the same save goes through.
        ::close(fd);
        TablesStore::SetBusyTimeout(TablesStore::kBusyTimeoutMs);
        messages.Clear();
        QVERIFY(document->SaveTables());
        QVERIFY(messages.Ids().empty());
        QCOMPARE(static_cast<unsigned char>(fixture.StoredPair("CP037")->at(0)), 0xAB);
    }
};

QTEST_GUILESS_MAIN(TestSeveralPrograms)
#include "test_several_programs.moc"
