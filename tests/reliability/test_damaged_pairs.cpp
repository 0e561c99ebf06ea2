// Stored pairs of the wrong length or type: the code page is reported by name with what is
// wrong, nothing opens as if it were real, and nothing is copied from it or changed.

#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace {

const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "CP037", 37}, {"Beta (273)", "CP273", 273}, {"Gamma (277)", "CP277", 277}};

QByteArray contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

/// Replaces the stored value of `repository` by `kind`: "bytes" (`size` of them), "text"
/// (512 characters) or "null", the last through a table that allows it, as a store written
/// by another program might.
void damagePair(const std::string& tablesPath, const std::string& repository, const QString& kind, int size) {
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(tablesPath.c_str(), &db), SQLITE_OK);
    if (kind == "null") {
        QVERIFY(exec(db, "PRAGMA writable_schema=ON"));
        QVERIFY(exec(db, "UPDATE sqlite_schema SET sql = replace(sql, 'data BLOB NOT NULL', 'data BLOB')"
                         " WHERE name = 'store_values'"));
        sqlite3_close(db);
        QCOMPARE(sqlite3_open(tablesPath.c_str(), &db), SQLITE_OK);
    }
    sqlite3_stmt* update = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "UPDATE store_values SET data = ?1 WHERE name = ?2", -1, &update, nullptr),
             SQLITE_OK);
    const QByteArray bytes(size, '\x41');
    if (kind == "bytes")
        sqlite3_bind_blob(update, 1, bytes.constData(), size, SQLITE_TRANSIENT);
    else if (kind == "text")
        sqlite3_bind_text(update, 1, bytes.constData(), size, SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(update, 1);
    sqlite3_bind_text(update, 2, repository.c_str(), -1, SQLITE_TRANSIENT);
    QCOMPARE(sqlite3_step(update), SQLITE_DONE);
    QCOMPARE(sqlite3_changes(db), 1);
    sqlite3_finalize(update);
    sqlite3_close(db);
}

} // namespace

class TestDamagedPairs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void damagedPairIsReportedAndNeverUsed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("reason");
        QTest::newRow("0 bytes") << "bytes" << 0 << "holds 0 bytes, not 512";
        QTest::newRow("1 byte") << "bytes" << 1 << "holds 1 bytes, not 512";
        QTest::newRow("511 bytes") << "bytes" << 511 << "holds 511 bytes, not 512";
        QTest::newRow("513 bytes") << "bytes" << 513 << "holds 513 bytes, not 512";
        QTest::newRow("1 MiB") << "bytes" << (1 << 20) << "holds 1048576 bytes, not 512";
        QTest::newRow("text of 512") << "text" << 512 << "is a text, not 512 bytes";
        QTest::newRow("null") << "null" << 0 << "is empty (null), not 512 bytes";
    }

    void damagedPairIsReportedAndNeverUsed() {
        QFETCH(QString, kind);
        QFETCH(int, size);
        QFETCH(QString, reason);
        FixtureInstallation fixture;
        fixture.Install(kPages);
        damagePair(fixture.TablesPath(), "CP273", kind, size);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        messages.Clear();
        const QByteArray storeBefore = contentOf(fixture.TablesPath());
        const std::string relationsBefore = fixture.ReadRelations();

        // Opening: the message names the code page and what is wrong; the open tables stay.
        QVERIFY(!document->OpenCodePage("Beta (273)", true));
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_PAIR_DAMAGED});
        const QString detail = QString::fromStdString(messages.Messages().front().detail);
        QVERIFY2(detail.contains("\"Beta (273)\"") && detail.contains(reason) && detail.contains("CP273"),
                 qPrintable(detail));
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
        QCOMPARE(document->CurrentIndex(), 1);
        QCOMPARE(ShownPair(*document), FixtureInstallation::MakePair(1));
        QVERIFY(!document->IsModified());

        // Creating from it: refused with the same message, nothing listed or stored.
        messages.Clear();
        document->CreateCodePage({"Beta (273)", "Copy", 819, 500, std::nullopt});
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_PAIR_DAMAGED});
        QCOMPARE(document->CodePageCount(), 3);
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));

        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(contentOf(fixture.TablesPath()), storeBefore);
    }

    void startUpRepairNeverCopiesADamagedPair() {
        // Two code pages share a damaged pair: the repair reports it and copies nothing.
        FixtureInstallation fixture;
        std::vector<FixtureCodePage> pages = kPages;
        pages[2].repository = "CP273";
        fixture.Install(pages);
        damagePair(fixture.TablesPath(), "CP273", "bytes", 511);
        const std::string relationsBefore = fixture.ReadRelations();
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QCOMPARE(messages.Count(res::IDS_PAIR_DAMAGED), 1);
        QCOMPARE(fixture.ReadRelations(), relationsBefore);
        QCOMPARE(fixture.StoredPair("CP1"), std::optional<QByteArray>());
        QCOMPARE(document->CurrentName(), std::string("Alpha (37)"));
    }
};

QTEST_GUILESS_MAIN(TestDamagedPairs)
#include "test_damaged_pairs.moc"
