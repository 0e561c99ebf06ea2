// The document reading the installation again after another program changed it: the lists
// and the recent list follow, and an open code page that is gone is said once and left.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}, {"Gamma (500)", "CP500", 500}};

using Following = PCCartelaDoc::Following;

/// The three code pages, Alpha first in the recent list: the start opens it.
void installWithAlphaFirst(FixtureInstallation& fixture) {
    fixture.Install(kPages);
    fixture.WriteRecentList({"Alpha (37)", "Beta (273)", "Gamma (500)"});
}

QList<int> shownIds(const MessageRecorder& messages) {
    QList<int> shown;
    for (int id : messages.Ids())
        shown << id;
    return shown;
}

class CountingView : public PCDocumentView {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};

} // namespace

Q_DECLARE_METATYPE(Following)

class TestDocumentFollowing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void followsTheInstallation_data() {
        QTest::addColumn<QList<int>>("listedAfter");  // indices into kPages, plus 3 for a new one
        QTest::addColumn<bool>("edited");
        QTest::addColumn<Following>("following");
        QTest::addColumn<QList<int>>("said");
        QTest::addColumn<QString>("openAfter");
        QTest::addColumn<QStringList>("recentAfter");
        const QStringList recent{"Alpha (37)", "Beta (273)", "Gamma (500)"};
        QTest::newRow("nothing changed") << QList<int>{0, 1, 2} << false << Following::Unchanged << QList<int>{}
                                         << "Alpha (37)" << recent;
        QTest::newRow("a code page added") << QList<int>{0, 1, 2, 3} << false << Following::Changed << QList<int>{}
                                           << "Alpha (37)" << recent;
        QTest::newRow("another code page removed") << QList<int>{0, 1} << true << Following::Changed << QList<int>{}
                                                   << "Alpha (37)" << QStringList{"Alpha (37)", "Beta (273)"};
        QTest::newRow("the open code page removed")
            << QList<int>{1, 2} << false << Following::OpenGone << QList<int>{res::IDS_OPEN_CODE_PAGE_DELETED}
            << "Beta (273)" << QStringList{"Beta (273)", "Gamma (500)"};
        QTest::newRow("the open code page removed, edits given up")
            << QList<int>{1, 2} << true << Following::OpenGone << QList<int>{res::IDS_KEEP_DELETED_TABLES}
            << "Beta (273)" << QStringList{"Beta (273)", "Gamma (500)"};
        QTest::newRow("the open code page renumbered")
            << QList<int>{2, 1, 0} << true << Following::Changed << QList<int>{} << "Alpha (37)" << recent;
    }

    void followsTheInstallation() {
        QFETCH(QList<int>, listedAfter);
        QFETCH(bool, edited);
        QFETCH(Following, following);
        QFETCH(QList<int>, said);
        QFETCH(QString, openAfter);
        QFETCH(QStringList, recentAfter);
        FixtureInstallation fixture;
        installWithAlphaFirst(fixture);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        CountingView view;
        document->AddView(&view);
        if (edited)
            document->SetShownEntry(0x41, 0x99);
        messages.AnswerNext(MessageAnswer::No);  // the edits of a gone code page given up

        // Another program writes the relations file (and the store, for a new code page).
        std::vector<FixtureCodePage> pages;
        for (int i : listedAfter)
            pages.push_back(i < 3 ? kPages[static_cast<std::size_t>(i)] : FixtureCodePage{"Delta (1047)", "CP1047", 1047});
        if (listedAfter.contains(3))
            fixture.StorePair("CP1047", FixtureInstallation::MakePair(4));
        fixture.WriteRelations(FixtureInstallation::RelationsText(pages));

        QCOMPARE(document->FollowInstallation(), following);
        QCOMPARE(shownIds(messages), said);
        QCOMPARE(QString::fromStdString(document->CurrentName()), openAfter);
        QCOMPARE(document->CodePageCount(), int(pages.size()));
        QCOMPARE(document->CodePageNameAt(document->CurrentIndex()), openAfter.toStdString());
        QCOMPARE(view.updates > 0, following != Following::Unchanged);
        QStringList recent;
        for (const std::string& name : document->RecentMenuEntries())
            recent << QString::fromStdString(name);
        QCOMPARE(recent, recentAfter);
        // The edits of a code page that is still there stay; those of a gone one are given up.
        QCOMPARE(document->IsModified(), edited && following != Following::OpenGone);

        // Once followed, nothing more to say.
        messages.Clear();
        QCOMPARE(document->FollowInstallation(), Following::Unchanged);
        QVERIFY(messages.Ids().empty());
    }

    // Another program deleted the open code page before the following noticed: the save says
    // so (586) and its edits get the same offer as when the following finds it gone.
    void saveFindsTheOpenCodePageGone_data() {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("answer"); // to 653
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QList<int>>("said");
        QTest::addColumn<QString>("openAfter");
        QTest::addColumn<QStringList>("listedAfter");
        QTest::newRow("nothing edited") << false << int(MessageAnswer::No) << false
                                        << QList<int>{res::IDS_CODE_PAGE_GONE} << "Beta (273)"
                                        << QStringList{"Beta (273)", "Gamma (500)"};
        QTest::newRow("edits given up") << true << int(MessageAnswer::No) << false
                                        << QList<int>{res::IDS_CODE_PAGE_GONE, res::IDS_KEEP_DELETED_TABLES}
                                        << "Beta (273)" << QStringList{"Beta (273)", "Gamma (500)"};
        QTest::newRow("edits kept as the code page again")
            << true << int(MessageAnswer::Yes) << true
            << QList<int>{res::IDS_CODE_PAGE_GONE, res::IDS_KEEP_DELETED_TABLES} << "Alpha (37)"
            << QStringList{"Beta (273)", "Gamma (500)", "Alpha (37)"};
    }

    void saveFindsTheOpenCodePageGone() {
        QFETCH(bool, edited);
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(QList<int>, said);
        QFETCH(QString, openAfter);
        QFETCH(QStringList, listedAfter);
        FixtureInstallation fixture;
        installWithAlphaFirst(fixture);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        if (edited)
            document->SetShownEntry(0x41, 0x99);
        const QByteArray edits = ShownPair(*document);
        messages.AnswerNext(static_cast<MessageAnswer>(answer));
        fixture.WriteRelations(FixtureInstallation::RelationsText({kPages[1], kPages[2]}));

        QCOMPARE(document->SaveTables(), saved);
        QCOMPARE(shownIds(messages), said);
        QCOMPARE(QString::fromStdString(document->CurrentName()), openAfter);
        QCOMPARE(document->IsModified(), false);
        QStringList listed;
        for (int position = 1; position <= document->CodePageCount(); ++position)
            listed << QString::fromStdString(document->CodePageNameAt(position));
        QCOMPARE(listed, listedAfter);
        // Kept: the edited tables are what the store now holds for the code page of that name.
        if (saved) {
            QCOMPARE(ShownPair(*document), edits);
            QCOMPARE(fixture.StoredPair(document->RepositoryNameAt(document->CurrentIndex())),
                     std::optional<QByteArray>(edits));
        }
        // The gone code page is no longer offered for opening.
        for (const std::string& name : document->RecentMenuEntries())
            QVERIFY2(saved || name != "Alpha (37)", name.c_str());

        messages.Clear();
        QCOMPARE(document->FollowInstallation(), Following::Unchanged);
        QVERIFY(messages.Ids().empty());
    }
};

QTEST_GUILESS_MAIN(TestDocumentFollowing)
#include "test_document_following.moc"
