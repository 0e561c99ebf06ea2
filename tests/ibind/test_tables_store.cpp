// The SQLite tables store: keys and names, removal paths, files it must refuse or leave
// alone, locks of a second connection, stores that cannot be written.

#include "ibind/tables_store.h"
#include "tests/common/fixture_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>

// Tests TablesStore on real files in temporary folders. A store is opened, values are set, queried
// and deleted through it, and then a new opening, a plain SQLite connection or the raw bytes of
// the file show what really reached the disk. Refusal tests share one pattern: prepare a file,
// keep its bytes, try to open or write it, and compare the bytes again. The helpers build good,
// earlier, foreign and damaged files for this. Closing a store matters to the tests, since a
// writer's connection may be kept for the next opening of the same path.
Q_DECLARE_METATYPE(std::string)

namespace {

using Value = std::pair<std::string, std::string>; // key, value name

} // namespace

// Stands outside the unnamed namespace because the macro has to be used at global scope. The alias
// Value also keeps the comma of std::pair out of the macro's argument.
Q_DECLARE_METATYPE(std::vector<Value>)

namespace {

// A file that cannot be opened looks like an empty one, so tests that depend on the content check
// that it is not empty.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the existing file, so the path keeps the same file. The tests use rename
// instead when another file should take its place.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The path in the bytes of the file system, as SQLite and TablesStore take it. Error messages are
// searched for this same spelling.
std::string local(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The same seed gives the same pair, so tests call it again for the expected value instead of
// keeping a copy.
QByteArray pairFor(int seed) { return FixtureInstallation::MakePair(seed); }

// Returns the result of SetValue: 0 for success, anything else for a failure explained by
// LastError. The size follows the data, so values shorter than a pair can be stored too.
int set(TablesStore& store, const std::string& key, const std::string& name, const QByteArray& data) {
    return store.SetValue(key.c_str(), name.c_str(), 0, TablePairValueType,
                          reinterpret_cast<const unsigned char*>(data.constData()),
                          static_cast<unsigned>(data.size()));
}

/// The value's bytes, or a null array when it does not exist.
QByteArray query(TablesStore& store, const std::string& key, const std::string& name) {
    // Twice the size of a pair. QueryValue returns the full size of the value even when it copies
    // less, so a value longer than this buffer would come back cut to 1024 bytes.
    QByteArray data(1024, '\0');
    int size = store.QueryValue(key.c_str(), name.c_str(), reinterpret_cast<unsigned char*>(data.data()),
                                static_cast<unsigned>(data.size()));
    // A negative size means that there is no value; null keeps this apart from stored data.
    return size < 0 ? QByteArray() : data.left(size);
}

std::unique_ptr<TablesStore> openStore(const QString& path,
                                       TablesStore::Access access = TablesStore::Access::ReadWrite) {
    // Prints the reason and returns null, leaving the check to the caller. With the default access
    // a missing file is created.
    std::string error;
    auto store = TablesStore::Open(local(path), access, error);
    if (!store)
        qWarning("open failed: %s", error.c_str());
    return store;
}

/// A store of several pages, so that a truncated copy lacks pages its header promises.
void makeStoreFile(const QString& path, int values) {
    auto store = openStore(path);
    QVERIFY(store);
    // The number in the name is also the seed: CP0 holds pairFor(0) and CP1 holds pairFor(1),
    // which later checks rely on. The store is closed on return, so the file can be copied or
    // damaged.
    for (int i = 0; i < values; ++i)
        QCOMPARE(set(*store, kCodePageStoreKey, "CP" + std::to_string(i), pairFor(i)), 0);
}

/// A database that SQLite reads happily but that holds something else.
void makeForeignDatabase(const QString& path) {
    // Made with plain SQLite, so the file is valid as a database and must be refused for its
    // content.
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(local(path).c_str(), &db), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, "CREATE TABLE people(name TEXT); INSERT INTO people VALUES('x')", nullptr,
                          nullptr, nullptr),
             SQLITE_OK);
    sqlite3_close(db);
}

/// Runs `sql` on the database at `path` through a connection of its own.
bool execute(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    // Creates the file when it is missing, which makeEarlierStore relies on for its first
    // statement. The SQL runs only if the opening succeeded.
    bool ok = sqlite3_open_v2(local(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                  SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message must be read before the close, which frees the connection it comes from.
    if (!ok)
        qWarning("%s: %s", sql, sqlite3_errmsg(db));
    // Also needed after a failed opening, because SQLite usually hands back a handle then too.
    sqlite3_close(db);
    return ok;
}

/// The number that the pragma (application_id, user_version) reads in the file's header.
qint64 headerValue(const QString& path, const char* pragma) {
    sqlite3* db = nullptr;
    // Stands for "could not be read". It differs from 0, which is what a database without these
    // fields set reports.
    qint64 value = -1;
    // Opened for reading, so looking at a header neither creates a file nor changes one that is
    // compared later.
    if (sqlite3_open_v2(local(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const std::string sql = std::string("PRAGMA ") + pragma;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int64(stmt, 0);
        // Must come before the close: SQLite refuses to close a connection that still has
        // statements. Finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

bool hasNameIndex(const QString& path) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(local(path).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Looks for the index by its name; the columns it covers are not checked.
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = 'store_names'", -1,
                               &stmt, nullptr) == SQLITE_OK)
            found = sqlite3_step(stmt) == SQLITE_ROW;
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

/// A store as the versions of Cartela before the versioned header made it: the same table,
/// with or without the index of names, holding CP1, and 0 in both header fields.
void makeEarlierStore(const QString& path, bool withIndex) {
    // The collations carry the store's rule for names: keys match in any case, value names match
    // byte for byte.
    QVERIFY(execute(path, "CREATE TABLE IF NOT EXISTS store_values("
                          " key TEXT NOT NULL COLLATE NOCASE,"
                          " name TEXT NOT NULL COLLATE BINARY,"
                          " type INTEGER NOT NULL,"
                          " data BLOB NOT NULL,"
                          " PRIMARY KEY(key, name)) WITHOUT ROWID"));
    if (withIndex)
        QVERIFY(execute(path, "CREATE INDEX IF NOT EXISTS store_names ON store_values(key, name)"));
    // The pair goes in as a blob literal of hex digits, so its 512 bytes become 1024 characters.
    // Backslashes in the key need no escaping in an SQL string.
    const std::string insert = "INSERT INTO store_values VALUES('" + std::string(kCodePageStoreKey) + "', 'CP1', " +
                               std::to_string(TablePairValueType) + ", x'" + pairFor(1).toHex().toStdString() + "')";
    QVERIFY(execute(path, insert.c_str()));
    // Makes sure that the file really starts without a version, or the tests of the upgrade would
    // prove nothing.
    QCOMPARE(headerValue(path, "application_id"), qint64(0));
    QCOMPARE(headerValue(path, "user_version"), qint64(0));
}

/// Clears the immutable attribute again when the test ends, so the folder can go.
struct ImmutableGuard {
    // Empty until the attribute has been set, so there is nothing to clear in tests that skip.
    std::string path;
    ~ImmutableGuard() {
        if (!path.empty())
            SetImmutable(path, false);
    }
};

} // namespace

// Each test has its own temporary folder, so a connection kept from one test does not meet the
// file of another. The folder is declared before the stores and is therefore removed after they
// are closed.
class TestTablesStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingFileIsCreatedAndKeepsValues() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        {
            // The inner block closes the store, so the check below reads from the file and not
            // from the writer's object.
            auto store = openStore(path);
            QVERIFY(store);
            QVERIFY(QFile::exists(path));
            // Asking for a value that does not exist is answered with null and does no harm to the
            // new store.
            QVERIFY(query(*store, kCodePageStoreKey, "CP037").isNull());
            QCOMPARE(set(*store, kCodePageStoreKey, "CP037", pairFor(1)), 0);
        }
        // A new connection sees what the first one committed.
        auto reopened = openStore(path, TablesStore::Access::ReadOnly);
        QVERIFY(reopened);
        QCOMPARE(query(*reopened, kCodePageStoreKey, "CP037"), pairFor(1));
    }

    void emptyFileIsANewStore() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        // A file of zero bytes is taken as a store still to be made, not refused as a foreign
        // file.
        writeBytes(path, {});
        auto store = openStore(path);
        QVERIFY(store);
        QCOMPARE(set(*store, kCodePageStoreKey, "CP1", pairFor(3)), 0);
        QCOMPARE(query(*store, kCodePageStoreKey, "CP1"), pairFor(3));
    }

    // The rows differ in what a kept connection would notice: the same file with new content, or
    // another file under the same path.
    void reopeningSeesWhatHappenedToTheFile_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("written by another program") << "outside write";
        QTest::newRow("replaced by another store") << "replaced";
        QTest::newRow("emptied in place") << "emptied";
        QTest::newRow("overwritten in place with text") << "text";
        QTest::newRow("replaced by a database of something else") << "foreign";
    }

    void reopeningSeesWhatHappenedToTheFile() {
        // A writer's connection outlives its store for the next opening of the file; what
        // happened to the file in between must show as it would to a fresh opening.
        QFETCH(QString, change);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        {
            // Opened for writing and closed again, which leaves the situation described above for
            // the opening that follows.
            auto store = openStore(path);
            QVERIFY(store);
            QCOMPARE(set(*store, kCodePageStoreKey, "CP1", pairFor(1)), 0);
        }
        // The values for "nothing": the store opens and CP1 holds what was written. The branches
        // below change what they affect.
        bool refused = false;
        QByteArray expected = pairFor(1);
        if (change == "outside write") {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(local(path).c_str(), &db), SQLITE_OK);
            const QByteArray other = pairFor(9);
            sqlite3_stmt* update = nullptr;
            // Has no WHERE, so it changes every row; CP1 is the only one there.
            QCOMPARE(sqlite3_prepare_v2(db, "UPDATE store_values SET data = ?1", -1, &update, nullptr), SQLITE_OK);
            // SQLITE_STATIC makes SQLite use the bytes in place, so `other` has to live until the
            // statement is finalized.
            sqlite3_bind_blob(update, 1, other.constData(), static_cast<int>(other.size()), SQLITE_STATIC);
            QCOMPARE(sqlite3_step(update), SQLITE_DONE);
            sqlite3_finalize(update);
            sqlite3_close(db);
            expected = other;
        } else if (change == "replaced") {
            const QString copy = dir.filePath("copy.db");
            {
                auto other = openStore(copy);
                QVERIFY(other);
                // Stored under another name, so reading CP1 tells the files apart: it is missing
                // in the new one.
                QCOMPARE(set(*other, kCodePageStoreKey, "Other", pairFor(5)), 0);
            }
            // Puts a different file at the path. A connection opened earlier would still refer to
            // the old one, which no longer has this name.
            QVERIFY(std::rename(local(copy).c_str(), local(path).c_str()) == 0);
            expected = QByteArray();
        } else if (change == "emptied") {
            // The same file, now without content: it must open as a new store in which CP1 is
            // gone.
            writeBytes(path, {});
            expected = QByteArray();
        } else if (change == "text") {
            // Also the same file, but no database any more, so the opening has to fail even though
            // the path held a good store a moment ago.
            writeBytes(path, "[CodePage]\r\n1=\"Alpha (37)\"\r\n");
            refused = true;
        } else if (change == "foreign") {
            const QString other = dir.filePath("other.db");
            makeForeignDatabase(other);
            QVERIFY(std::rename(local(other).c_str(), local(path).c_str()) == 0);
            refused = true;
        }
        const QByteArray before = readBytes(path);
        std::string error;
        auto store = TablesStore::Open(local(path), TablesStore::Access::ReadWrite, error);
        // A refusal must not repair or overwrite anything, so the bytes have to be the same as
        // before the attempt.
        if (refused) {
            QVERIFY(!store);
            QCOMPARE(readBytes(path), before);
            return;
        }
        QVERIFY(store);
        QCOMPARE(query(*store, kCodePageStoreKey, "CP1"), expected);
        // The write must land in the file now at the path. If it went to a replaced file, this
        // call would succeed but the reader below would miss CP2.
        QCOMPARE(set(*store, kCodePageStoreKey, "CP2", pairFor(2)), 0);
        store.reset();
        // What was written is in the file at the path, for any connection to read.
        auto reader = openStore(path, TablesStore::Access::ReadOnly);
        QVERIFY(reader);
        QCOMPARE(query(*reader, kCodePageStoreKey, "CP2"), pairFor(2));
        QCOMPARE(query(*reader, kCodePageStoreKey, "CP1"), expected);
    }

    // In the source each backslash is doubled, so the stored key begins with two of them.
    void keyIgnoresCaseNameDoesNot_data() {
        QTest::addColumn<std::string>("readKey");
        QTest::addColumn<std::string>("readName");
        QTest::addColumn<bool>("found");
        QTest::newRow("as written") << std::string("\\\\CodePage") << std::string("CP037") << true;
        QTest::newRow("key lower case") << std::string("\\\\codepage") << std::string("CP037") << true;
        QTest::newRow("key upper case") << std::string("\\\\CODEPAGE") << std::string("CP037") << true;
        QTest::newRow("name lower case") << std::string("\\\\CodePage") << std::string("cp037") << false;
        QTest::newRow("name with blank") << std::string("\\\\CodePage") << std::string("CP037 ") << false;
        // One leading backslash instead of two is a different key. Only case is ignored, not the
        // number of separators.
        QTest::newRow("other key") << std::string("\\CodePage") << std::string("CP037") << false;
    }

    void keyIgnoresCaseNameDoesNot() {
        QFETCH(std::string, readKey);
        QFETCH(std::string, readName);
        QFETCH(bool, found);
        QTemporaryDir dir;
        auto store = openStore(dir.filePath("tables.db"));
        QVERIFY(store);
        QCOMPARE(set(*store, kCodePageStoreKey, "CP037", pairFor(1)), 0);
        QCOMPARE(!query(*store, readKey, readName).isNull(), found);
    }

    void setValueReplaces() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath("tables.db"));
        QVERIFY(store);
        QCOMPARE(set(*store, "\\\\CodePage", "CP037", pairFor(1)), 0);
        // Another case of the same key, so this replaces the first value and does not add a
        // second.
        QCOMPARE(set(*store, "\\\\CODEPAGE", "CP037", pairFor(2)), 0);
        // Another case of the name makes a value of its own. Two values remain: CP037 with
        // pairFor(2) and cp037 with "other".
        QCOMPARE(set(*store, "\\\\CodePage", "cp037", QByteArray("other")), 0);
        QCOMPARE(query(*store, kCodePageStoreKey, "CP037"), pairFor(2));
        QCOMPARE(query(*store, kCodePageStoreKey, "cp037"), QByteArray("other"));
        std::vector<std::string> names;
        QVERIFY(store->ValueNames("\\\\codepage", names));
        // The test assumes no order of the names. Sorted by bytes, upper case comes first.
        std::sort(names.begin(), names.end());
        QCOMPARE(names, (std::vector<std::string>{"CP037", "cp037"}));
    }

    void queryCopiesAtMostCapacity() {
        QTemporaryDir dir;
        auto store = openStore(dir.filePath("tables.db"));
        QVERIFY(store);
        QCOMPARE(set(*store, kCodePageStoreKey, "CP037", pairFor(5)), 0);
        // Larger than the capacity given below, so the 44 bytes after the first 256 show whether
        // anything was written too far.
        QByteArray buffer(300, 'x');
        // Returns the full 512 although 256 bytes are copied, so a caller can see that its buffer
        // was too small.
        QCOMPARE(store->QueryValue(kCodePageStoreKey, "CP037", reinterpret_cast<unsigned char*>(buffer.data()), 256),
                 512);
        QCOMPARE(buffer.left(256), pairFor(5).left(256));
        QCOMPARE(buffer.mid(256), QByteArray(44, 'x'));
        // Without a buffer the call still tells the size.
        QCOMPARE(store->QueryValue(kCodePageStoreKey, "CP037", nullptr, 0), 512);
    }

    // A removal path is one string of key, backslash and name. As names may hold backslashes too,
    // the rows pin down which split is chosen.
    void deleteValue_data() {
        QTest::addColumn<std::vector<Value>>("stored");
        QTest::addColumn<std::string>("path");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<std::vector<Value>>("remaining");
        const std::string key = kCodePageStoreKey;
        const std::string removal = kCodePageRemovalPrefix;
        // The prefix need not spell the key as it was written, since keys match in any case.
        QTest::newRow("removal spelling reaches the written key")
            << std::vector<Value>{{key, "CP1"}, {key, "CP2"}} << removal + "CP1" << true
            << std::vector<Value>{{key, "CP2"}};
        // The path could also mean the value B under a longer key ending in A. No such value is
        // stored, so the name with the backslash is removed, and the plain A stays.
        QTest::newRow("name holding a backslash")
            << std::vector<Value>{{key, "A\\B"}, {key, "A"}} << removal + "A\\B" << true
            << std::vector<Value>{{key, "A"}};
        // Two backslashes meet here, the separator and the first character of the name. Dropping
        // one as a duplicate would remove X instead.
        QTest::newRow("name starting with a backslash")
            << std::vector<Value>{{key, "\\X"}, {key, "X"}} << removal + "\\X" << true
            << std::vector<Value>{{key, "X"}};
        // The last backslash belongs to the name. Trimming it would remove Y.
        QTest::newRow("name ending with a backslash")
            << std::vector<Value>{{key, "Y\\"}, {key, "Y"}} << removal + "Y\\" << true
            << std::vector<Value>{{key, "Y"}};
        // Both readings of the path exist here: A\B under the plain key, and B under the key
        // extended by \A. The longer key wins and the other value stays.
        QTest::newRow("longest key first")
            << std::vector<Value>{{key, "A\\B"}, {key + "\\A", "B"}} << removal + "A\\B" << true
            << std::vector<Value>{{key, "A\\B"}};
        QTest::newRow("missing value")
            << std::vector<Value>{{key, "CP1"}} << removal + "CP9" << false << std::vector<Value>{{key, "CP1"}};
        // Value names keep their case for removal as well, so cp1 does not reach CP1.
        QTest::newRow("name compared exactly")
            << std::vector<Value>{{key, "CP1"}} << removal + "cp1" << false << std::vector<Value>{{key, "CP1"}};
        // A bare key removes nothing: it must fail and not clear all values under the key.
        QTest::newRow("no value name")
            << std::vector<Value>{{key, "CP1"}} << std::string("\\\\Codepage") << false
            << std::vector<Value>{{key, "CP1"}};
        QTest::newRow("empty path") << std::vector<Value>{{key, "CP1"}} << std::string() << false
                                    << std::vector<Value>{{key, "CP1"}};
    }

    void deleteValue() {
        QFETCH(std::vector<Value>, stored);
        QFETCH(std::string, path);
        QFETCH(bool, removed);
        QFETCH(std::vector<Value>, remaining);
        QTemporaryDir dir;
        auto store = openStore(dir.filePath("tables.db"));
        QVERIFY(store);
        // All values get the same pair, because only their presence is checked afterwards.
        for (const auto& [key, name] : stored)
            QCOMPARE(set(*store, key, name, pairFor(1)), 0);

        const int result = store->DeleteValue(path.c_str(), 0);
        QCOMPARE(result == 0, removed);
        if (!removed)
            QVERIFY(!store->LastError().empty());
        // Goes through everything stored, so a value removed by mistake is noticed as well as one
        // that should have gone.
        for (const auto& [key, name] : stored) {
            const bool kept = std::find(remaining.begin(), remaining.end(), Value{key, name}) != remaining.end();
            QVERIFY2(!query(*store, key, name).isNull() == kept, (key + " / " + name).c_str());
        }
    }

    void refusesFilesThatAreNoStore_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("SQLite header, then garbage") << "header";
        QTest::newRow("truncated store") << "truncated";
        // Long enough to keep the whole SQLite header, so looking at the header alone would not
        // reveal the damage.
        QTest::newRow("truncated within the first page") << "stub";
        QTest::newRow("database of something else") << "foreign";
    }

    void refusesFilesThatAreNoStore() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        if (kind == "text") {
            writeBytes(path, "[CodePage]\r\n1=\"Alpha (37)\"\r\n");
        } else if (kind == "random") {
            // Looks irregular but comes from a formula, so every run tests the same bytes: the
            // first is 13, the second (7919 + 13) & 0xFF = 252.
            QByteArray bytes(8192, '\0');
            for (int i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>((i * 7919 + 13) & 0xFF);
            writeBytes(path, bytes);
        } else if (kind == "header") {
            // The length 16 takes in the closing zero byte that belongs to SQLite's signature.
            // With 4080 bytes of garbage the file is 4096 bytes long.
            writeBytes(path, QByteArray("SQLite format 3", 16) + QByteArray(4080, '\xA5'));
        } else if (kind == "truncated" || kind == "stub") {
            const QString whole = dir.filePath("whole.db");
            // 40 pairs of 512 bytes are 20480 bytes of data, which is more than the 4 * 4096 =
            // 16384 required below.
            makeStoreFile(whole, 40);
            const QByteArray bytes = readBytes(whole);
            QVERIFY(bytes.size() > 4 * 4096);
            // Keeps either 1000 bytes, less than one page, or exactly two pages out of more than
            // four.
            writeBytes(path, bytes.left(kind == "stub" ? 1000 : 2 * 4096));
        } else {
            makeForeignDatabase(path);
        }
        const QByteArray before = readBytes(path);
        // An empty file would be accepted as a new store, so the test makes sure that there is
        // something to refuse.
        QVERIFY(!before.isEmpty());

        for (auto access : {TablesStore::Access::ReadWrite, TablesStore::Access::ReadOnly}) {
            std::string error;
            QVERIFY(!TablesStore::Open(local(path), access, error));
            QVERIFY2(error.find(local(path)) != std::string::npos, error.c_str());
            // Longer than the path and a separator of two characters, so the message must also
            // give a reason.
            QVERIFY(error.size() > local(path).size() + 2);
        }
        QCOMPARE(readBytes(path), before);
        // A journal left behind would mean that a write had been started on a file that is not a
        // store.
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    // The messages are compared word for word, so changing their wording in the store means
    // changing these rows.
    void versionInTheHeader_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("refusal");  // empty: the store opens
        QTest::newRow("today's store") << "current" << "";
        QTest::newRow("earlier store") << "earlier" << "";
        QTest::newRow("earlier store without the index of names") << "earlier without index" << "";
        QTest::newRow("another program's application id")
            << "foreign id" << "an SQLite database of another program (application id 0x12345678)";
        QTest::newRow("newer version")
            << "newer" << "a tables store of a newer version of Cartela (store version 2; this version knows 1)";
        QTest::newRow("no application id, another program's tables")
            << "foreign tables" << "an SQLite database that holds no tables store";
        QTest::newRow("no application id, the store's table with other columns")
            << "other columns" << "an SQLite database that holds no tables store";
        // The store's own table is present and correct here; the additional table is what makes
        // the file foreign.
        QTest::newRow("no application id, the store's table among another program's")
            << "extra table" << "an SQLite database that holds no tables store";
        QTest::newRow("another program's database in WAL mode")
            << "foreign wal" << "an SQLite database of another program (application id 0x12345678)";
        // An earlier store has 0 in both fields. A user version without the application id
        // therefore does not count as one.
        QTest::newRow("no application id but a user version")
            << "user version only" << "an SQLite database of another program (application id 0, user version 7)";
    }

    void versionInTheHeader() {
        QFETCH(QString, kind);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        if (kind == "current" || kind == "foreign id" || kind == "foreign wal" || kind == "newer") {
            // Holds CP0 and CP1, so the reading checks find CP1 here just as in an earlier store.
            makeStoreFile(path, 2);
            // The tables are still those of a real store, so the refusal has to come from the
            // application id.
            if (kind == "foreign id" || kind == "foreign wal")
                QVERIFY(execute(path, "PRAGMA application_id = 305419896"));  // 0x12345678
            // The mode is recorded in the file itself, so it is switched before the bytes to
            // compare are taken.
            if (kind == "foreign wal")
                QVERIFY(execute(path, "PRAGMA journal_mode = WAL"));
            if (kind == "newer")
                QVERIFY(execute(path, "PRAGMA user_version = 2"));
        } else if (kind == "other columns") {
            // The right table name with the wrong columns: checking the name alone would let this
            // file through.
            QVERIFY(execute(path, "CREATE TABLE store_values(id INTEGER PRIMARY KEY, payload BLOB)"));
        } else if (kind == "foreign tables") {
            makeForeignDatabase(path);
        } else {
            // Used by four kinds: both earlier stores, "extra table" and "user version only". The
            // last two then add what makes them foreign.
            makeEarlierStore(path, kind != "earlier without index");
            if (kind == "extra table")
                QVERIFY(execute(path, "CREATE TABLE people(name TEXT)"));
            if (kind == "user version only")
                QVERIFY(execute(path, "PRAGMA user_version = 7"));
        }
        const QByteArray before = readBytes(path);
        QVERIFY(!before.isEmpty());

        if (!refusal.isEmpty()) {
            // Refused for reading and for writing alike, by the file's name, and never written.
            for (auto access : {TablesStore::Access::ReadWrite, TablesStore::Access::ReadOnly}) {
                std::string error;
                QVERIFY(!TablesStore::Open(local(path), access, error));
                // The whole message is the path, a colon and a blank, then the reason.
                QCOMPARE(QString::fromStdString(error), QString::fromStdString(local(path)) + ": " + refusal);
            }
            QCOMPARE(readBytes(path), before);
            QVERIFY(!QFile::exists(path + "-journal"));
            return;
        }

        // Opening and reading write nothing, whatever the access.
        for (auto access : {TablesStore::Access::ReadOnly, TablesStore::Access::ReadWrite}) {
            auto store = openStore(path, access);
            QVERIFY(store);
            // An earlier store can be read as it is, before it has been brought up to date.
            QCOMPARE(query(*store, kCodePageStoreKey, "CP1"), pairFor(1));
            std::vector<std::string> names;
            QVERIFY(store->ValueNames(kCodePageStoreKey, names));
            QVERIFY(!names.empty());
        }
        // This includes the opening for writing: an earlier store keeps its old header until
        // something is really stored.
        QCOMPARE(readBytes(path), before);

        // The first write brings an earlier store up to today's, in the same transaction.
        {
            auto store = openStore(path);
            QVERIFY(store);
            QCOMPARE(set(*store, kCodePageStoreKey, "CP9", pairFor(9)), 0);
        }
        // For a current store these checks confirm that nothing changed; for an earlier one they
        // show the upgrade.
        QCOMPARE(headerValue(path, "application_id"), qint64(TablesStore::kApplicationId));
        QCOMPARE(headerValue(path, "user_version"), qint64(TablesStore::kStoreVersion));
        QVERIFY(hasNameIndex(path));
        auto reader = openStore(path, TablesStore::Access::ReadOnly);
        QVERIFY(reader);
        // The value from before the upgrade has to survive it.
        QCOMPARE(query(*reader, kCodePageStoreKey, "CP1"), pairFor(1));
        QCOMPARE(query(*reader, kCodePageStoreKey, "CP9"), pairFor(9));
    }

    void newStoreCarriesTheVersion_data() {
        QTest::addColumn<bool>("emptyFile");
        QTest::newRow("no file") << false;
        QTest::newRow("empty file") << true;
    }

    void newStoreCarriesTheVersion() {
        QFETCH(bool, emptyFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        if (emptyFile)
            writeBytes(path, {});
        // The store is closed again at the end of this statement, without a value being set. The
        // header and index checked below must therefore come from the opening itself.
        QVERIFY(openStore(path));
        QCOMPARE(headerValue(path, "application_id"), qint64(TablesStore::kApplicationId));
        QCOMPARE(headerValue(path, "user_version"), qint64(TablesStore::kStoreVersion));
        QVERIFY(hasNameIndex(path));
    }

    void storeMadeNewerWhileOpenIsNotWritten() {
        // Another program may change the store between its opening and a write here.
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        makeStoreFile(path, 2);
        auto store = openStore(path);
        QVERIFY(store);
        // Changed through a second connection while the store is open. The version was 1 when the
        // store was opened, so a check made at that moment is out of date.
        QVERIFY(execute(path, "PRAGMA user_version = 2"));
        const QByteArray before = readBytes(path);
        // The version has to be read again for the write, and the write given up when it is too
        // new.
        QVERIFY(set(*store, kCodePageStoreKey, "CP0", pairFor(7)) != 0);
        QCOMPARE(QString::fromStdString(store->LastError()),
                 QString::fromStdString(local(path)) +
                     ": a tables store of a newer version of Cartela (store version 2; this version knows 1)");
        // Removing is a write as well and is refused in the same way, though CP1 exists.
        QVERIFY(store->DeleteValue((std::string(kCodePageRemovalPrefix) + "CP1").c_str(), 0) != 0);
        store.reset();
        QCOMPARE(readBytes(path), before);
    }

    void damagedPageFailsTheWriteAndChangesNothing() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        makeStoreFile(path, 40);
        // Taken from a closed store of 40 pairs, so there are enough pages to damage one away from
        // both ends.
        QByteArray bytes = readBytes(path);
        // Every page after the first two belongs to the table; wreck one in the middle.
        const int page = 4096 * (bytes.size() / 4096 / 2);
        // Fills one whole page with values from 0xFF down to 0x80, repeated every 128 bytes. The
        // page's first byte becomes 0xFF, which is no page type that SQLite knows.
        for (int i = 0; i < 4096; ++i)
            bytes[page + i] = static_cast<char>(0xFF - (i & 0x7F));
        writeBytes(path, bytes);

        std::string error;
        auto store = TablesStore::Open(local(path), TablesStore::Access::ReadWrite, error);
        // Both outcomes are allowed: the damage is noticed at the opening, or later by the writes
        // that reach the page.
        if (!store) {
            QVERIFY(!error.empty());
        } else {
            // Counts failures instead of stopping at the first, because values on sound pages may
            // still be replaced.
            int failures = 0;
            for (int i = 0; i < 40; ++i)
                failures += set(*store, kCodePageStoreKey, "CP" + std::to_string(i), pairFor(99)) != 0;
            QVERIFY(failures > 0);
            QVERIFY(!store->LastError().empty());
            store.reset();
            // Whatever went in went into sound pages; the wrecked page itself was not rewritten.
            QCOMPARE(readBytes(path).mid(page, 4096), bytes.mid(page, 4096));
        }
    }

    void refusesPathsItCannotCreate_data() {
        QTest::addColumn<QString>("relative");
        QTest::newRow("missing folder") << "missing/tables.db";
        QTest::newRow("folder is a file") << "plain/tables.db";
        QTest::newRow("a folder itself") << "folder";
    }

    void refusesPathsItCannotCreate() {
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // An ordinary file in the place where one row expects a folder. Its content is checked at
        // the end, so it must not be overwritten.
        writeBytes(dir.filePath("plain"), "x");
        QDir(dir.path()).mkdir("folder");
        const QString path = dir.filePath(relative);
        std::string error;
        // Opening for writing creates a missing file, but no missing folders above it.
        QVERIFY(!TablesStore::Open(local(path), TablesStore::Access::ReadWrite, error));
        QVERIFY2(error.find(local(path)) != std::string::npos, error.c_str());
        QCOMPARE(readBytes(dir.filePath("plain")), QByteArray("x"));
    }

    void readOnlyOpenNeverCreates() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        std::string error;
        // The counterpart of missingFileIsCreatedAndKeepsValues: with ReadOnly the same missing
        // file is an error.
        QVERIFY(!TablesStore::Open(local(path), TablesStore::Access::ReadOnly, error));
        QVERIFY(!error.empty());
        QVERIFY(!QFile::exists(path));
    }

    void writesWaitForAnotherConnectionsLock_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("set") << "set";
        QTest::newRow("delete") << "delete";
        QTest::newRow("query") << "query";
    }

    void writesWaitForAnotherConnectionsLock() {
        QFETCH(QString, operation);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        makeStoreFile(path, 2);
        auto store = openStore(path);
        QVERIFY(store);

        // A connection outside TablesStore, so the lock is one that the store can meet at any time
        // from another program.
        sqlite3* other = nullptr;
        QCOMPARE(sqlite3_open(local(path).c_str(), &other), SQLITE_OK);
        // Exclusive: neither readers nor writers get in until the other connection lets go.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        // Lets go after 300 ms, so the operation below must wait and try again, not fail at the
        // first busy answer. The main thread does not use this connection until the thread has
        // been joined.
        std::thread holder([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });

        // Starts as a failure; each branch turns its outcome into 0 for success, the query by
        // comparing the pair it read.
        int result = -1;
        if (operation == "set")
            result = set(*store, kCodePageStoreKey, "CP0", pairFor(42));
        else if (operation == "delete")
            result = store->DeleteValue((std::string(kCodePageRemovalPrefix) + "CP0").c_str(), 0);
        else
            result = query(*store, kCodePageStoreKey, "CP1") == pairFor(1) ? 0 : 1;
        // Comes before any check: a failing check returns at once, and destroying a thread that
        // was not joined would end the program.
        holder.join();
        sqlite3_close(other);
        QVERIFY2(result == 0, store->LastError().c_str());

        // Reads the value again, since a result of 0 alone does not show that the change was made
        // after the wait.
        if (operation == "set")
            QCOMPARE(query(*store, kCodePageStoreKey, "CP0"), pairFor(42));
        if (operation == "delete")
            QVERIFY(query(*store, kCodePageStoreKey, "CP0").isNull());
    }

    // Two causes with the same outcome: the file system forbids writing, or the caller asked for
    // reading.
    void storeThatCannotBeWritten_data() {
        QTest::addColumn<bool>("immutableFile");
        QTest::newRow("immutable file") << true;
        QTest::newRow("opened for reading") << false;
    }

    void storeThatCannotBeWritten() {
        QFETCH(bool, immutableFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("tables.db");
        makeStoreFile(path, 3);
        ImmutableGuard guard;
        if (immutableFile) {
            if (!SetImmutable(local(path), true))
                QSKIP("the immutable attribute cannot be set here");
            // Recorded only now, so the guard clears the attribute just when it was set.
            guard.path = local(path);
        }
        const QByteArray before = readBytes(path);

        // The immutable file is opened for writing on purpose: the opening must succeed and the
        // later write must report the failure.
        auto store = openStore(path, immutableFile ? TablesStore::Access::ReadWrite : TablesStore::Access::ReadOnly);
        QVERIFY(store);
        // Reading still works: code pages can be opened from such a store.
        QCOMPARE(query(*store, kCodePageStoreKey, "CP1"), pairFor(1));
        std::vector<std::string> names;
        QVERIFY(store->ValueNames(kCodePageStoreKey, names));
        // CP0, CP1 and CP2 from makeStoreFile.
        QCOMPARE(names.size(), size_t(3));

        QVERIFY(set(*store, kCodePageStoreKey, "CP1", pairFor(7)) != 0);
        const std::string setError = store->LastError();
        QVERIFY(!setError.empty());
        QVERIFY(store->DeleteValue((std::string(kCodePageRemovalPrefix) + "CP2").c_str(), 0) != 0);
        QVERIFY(!store->LastError().empty());
        // The refused calls must leave both values in place: CP1 with its old pair, and CP2 still
        // there.
        QCOMPARE(query(*store, kCodePageStoreKey, "CP1"), pairFor(1));
        QVERIFY(!query(*store, kCodePageStoreKey, "CP2").isNull());
        // Closed first, so the comparison also covers anything the store might write while it
        // closes.
        store.reset();
        QCOMPARE(readBytes(path), before);
    }
};

// These tests need no GUI, so they also run on a machine without a display.
QTEST_GUILESS_MAIN(TestTablesStore)
#include "test_tables_store.moc"
