// The start-up repair of shared repository names on a larger installation, against the
// pairwise rule it follows, and what a refusing store or relations file leaves.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

#include <algorithm>
#include <set>

Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

std::vector<FixtureCodePage> pagesWith(const std::vector<std::string>& repositories) {
    std::vector<FixtureCodePage> pages;
    for (size_t i = 0; i < repositories.size(); ++i)
        pages.push_back({"Page" + std::to_string(i + 1) + " (" + std::to_string(100 + i) + ")", repositories[i],
                         static_cast<int>(100 + i)});
    return pages;
}

/// The check as the rule states it: every later code page that shares a name with an
/// earlier one gets the first free name made from it, compared pair by pair.
std::vector<std::string> repairedByTheRule(std::vector<std::string> names, int& lastRepaired) {
    lastRepaired = 0;
    for (size_t q = 0; q + 1 < names.size(); ++q) {
        for (size_t r = q + 1; r < names.size(); ++r) {
            if (names[r] != names[q])
                continue;
            const auto digit = std::find_if(names[r].begin(), names[r].end(),
                                            [](unsigned char c) { return c >= '0' && c <= '9'; });
            const std::string leading(names[r].begin(), digit);
            const std::set<std::string> used(names.begin(), names.end());
            int n = 1;
            while (used.count(leading + std::to_string(n)))
                ++n;
            names[r] = leading + std::to_string(n);
            lastRepaired = static_cast<int>(r) + 1;
        }
    }
    return names;
}

/// Shared names in several groups, some made names in use already, and many code pages.
std::vector<std::string> crowdedNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i) {
        switch (i % 6) {
        case 0: names.push_back("CP037"); break;
        case 1: names.push_back("CP" + std::to_string(i)); break;
        case 2: names.push_back("Latin"); break;
        case 3: names.push_back(i < 30 ? "CP2" : "Latin1"); break;
        case 4: names.push_back("1252"); break;
        default: names.push_back("Own" + std::to_string(i)); break;
        }
    }
    return names;
}

/// Every code page on one name, or all but some that already hold names made from it.
std::vector<std::string> oneNameForAll(int count, bool madeNamesAmongThem) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(madeNamesAmongThem && i % 9 == 4 ? "CP" + std::to_string(i / 3) : "CP037");
    return names;
}

} // namespace

class TestRepositoryCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void manySharedNamesFollowThePairwiseRule_data() {
        QTest::addColumn<std::vector<std::string>>("before");
        QTest::newRow("several groups, made names in use") << crowdedNames();
        QTest::newRow("all on one name") << oneNameForAll(200, false);
        QTest::newRow("all but some on one name, made names among them") << oneNameForAll(200, true);
    }

    void manySharedNamesFollowThePairwiseRule() {
        QFETCH(std::vector<std::string>, before);
        int lastRepaired = 0;
        const std::vector<std::string> after = repairedByTheRule(before, lastRepaired);
        FixtureInstallation fixture;
        fixture.WriteRelations(FixtureInstallation::RelationsText(pagesWith(before)));
        for (size_t i = 0; i < before.size(); ++i)
            if (std::find(before.begin(), before.begin() + static_cast<long>(i), before[i]) == before.begin() + static_cast<long>(i))
                fixture.StorePair(before[i], FixtureInstallation::MakePair(static_cast<int>(i) + 1));

        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(messages.Ids(), std::vector<int>());
        QCOMPARE(fixture.ReadRelations(), FixtureInstallation::RelationsText(pagesWith(after)));
        for (size_t i = 0; i < after.size(); ++i) {
            QCOMPARE(document->RepositoryNameAt(static_cast<int>(i) + 1), after[i]);
            const int owner = static_cast<int>(std::find(before.begin(), before.end(), before[i]) - before.begin());
            QCOMPARE(*fixture.StoredPair(after[i]), FixtureInstallation::MakePair(owner + 1));
        }
        QCOMPARE(document->CurrentIndex(), lastRepaired);
        QCOMPARE(RecentEntry(*document, 0), document->CodePageNameAt(lastRepaired));
        QVERIFY(!document->IsModified());
    }

    void refusedWritesLeaveTheNamesShared_data() {
        QTest::addColumn<bool>("storeRefuses"); // or else the relations file
        QTest::newRow("store refuses") << true;
        QTest::newRow("relations file refuses") << false;
    }

    void refusedWritesLeaveTheNamesShared() {
        QFETCH(bool, storeRefuses);
        const std::vector<std::string> before{"CP037", "CP037", "CP273", "CP037", "CP273"};
        FixtureInstallation fixture;
        fixture.WriteRelations(FixtureInstallation::RelationsText(pagesWith(before)));
        fixture.StorePair("CP037", FixtureInstallation::MakePair(1));
        fixture.StorePair("CP273", FixtureInstallation::MakePair(3));
        const std::string relationsBefore = fixture.ReadRelations();
        const std::string locked = storeRefuses ? fixture.TablesPath() : fixture.RelationsPath();
        if (!SetImmutable(locked, true))
            QSKIP("the immutable attribute cannot be set here");

        MessageRecorder messages;
        auto document = StartDocument();
        SetImmutable(locked, false);
        QVERIFY(document);
        // The three repairs are written together: one message says the write failed.
        const int failed = storeRefuses ? res::IDS_SAVE_FAILED : res::IDS_RELATIONS_WRITE_FAILED;
        QCOMPARE(messages.Ids(), std::vector<int>{failed});
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        for (size_t i = 0; i < before.size(); ++i)
            QCOMPARE(document->RepositoryNameAt(static_cast<int>(i) + 1), before[i]);
        // Only stored pairs are ever pointed at; a refused relations file leaves the copies
        // stored, unused, for the next start to write over.
        QCOMPARE(fixture.StoredPair("CP1").has_value(), !storeRefuses);
        QCOMPARE(fixture.StoredPair("CP2").has_value(), !storeRefuses);

        // With both writable again, the next start makes the repairs.
        document.reset();
        messages.Clear();
        auto restarted = StartDocument();
        QVERIFY(restarted);
        QCOMPARE(messages.Ids(), std::vector<int>());
        QCOMPARE(fixture.ReadRelations(),
                 FixtureInstallation::RelationsText(pagesWith({"CP037", "CP1", "CP273", "CP2", "CP3"})));
    }
};

QTEST_GUILESS_MAIN(TestRepositoryCheck)
#include "test_repository_check.moc"
