/*
 * Builds a throwaway installation on disk: a registry file, an interface list, a relations file
 * with one section per code page, and a tables store filled through plain SQLite. The constructor
 * first points the configuration variables at the temporary folder and ends with the current
 * directory in the install folder. Both settings belong to the whole process, so a second
 * installation alive at the same time would redirect the first. The relations text stays in
 * memory, so ResetRelations can restore the file without generating it again.
 */
#include "bench_installation.h"

#include "ibind/ibind.h"
#include "ibind/tables_store.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <stdexcept>

namespace {

void writeFile(const std::string& path, const std::string& content) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path);
    file.write(content.data(), static_cast<qint64>(content.size()));
}

// With `sharedEvery` 10, code page 10 is lowered to 9 and both are called CP100009, while 11 keeps
// CP100011. With 0 every code page has its own name.
std::string repositoryName(int number, int sharedEvery) {
    // Every code page shares the one before's name, so all share the first one's.
    if (sharedEvery == 1)
        number = 1;
    else if (sharedEvery > 0 && number > 1 && number % sharedEvery == 0)
        --number;
    return "CP" + std::to_string(100000 + number);
}

} // namespace

// m_root is taken from m_dir, so m_dir must stay declared before it in the class.
BenchInstallation::BenchInstallation(int codePages, int sharedEvery)
    : m_root(m_dir.path().toStdString()), m_codePages(codePages) {
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_root + "/config"));
    qputenv("XDG_CONFIG_DIRS", QByteArray::fromStdString(m_root + "/machine"));
    writeFile(m_root + "/config/tavex/registry.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tavex\\Orrin]\r\n"
              "\"Language\"=\"ENG\"\r\n\"XltTables\"=\"" + TablesPath() + "\"\r\n\"XltRelations\"=\"" +
                  RelationsPath() + "\"\r\n");
    writeFile(m_root + "/install/cartela.ini", "[Interfaces]\r\nCXltCodePage=1\r\nPCConfigLayer=1\r\n");

    m_relations = "[CodePage]\r\n";
    for (int n = 1; n <= codePages; ++n)
        m_relations += std::to_string(n) + "=\"" + DisplayName(n) + "\"\r\n";
    for (int n = 1; n <= codePages; ++n)
        m_relations += "\r\n[CodePage." + std::to_string(n) + "]\r\nRepository=" + repositoryName(n, sharedEvery) +
                       "\r\nBaseCharSet=1252\r\nCodePageNumber=" + std::to_string(n) +
                       "\r\nIND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n";
    ResetRelations();

    // The inserts below need the table store_values, which nothing else here creates, so the store
    // is opened for writing first.
    std::string error;
    if (!TablesStore::Open(TablesPath(), TablesStore::Access::ReadWrite, error))
        throw std::runtime_error(error);
    sqlite3* db = nullptr;
    sqlite3_open(TablesPath().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store_values(key, name, type, data) VALUES(?, ?, 4, ?)", -1,
                       &insert, nullptr);
    unsigned char pair[512];
    for (int n = 1; n <= codePages; ++n) {
        // The bytes wrap at 256: code page 3 starts with 3, 4, 5 and repeats after 256 entries, so
        // neighbouring code pages hold different tables.
        for (int i = 0; i < 512; ++i)
            pair[i] = static_cast<unsigned char>(i + n);
        const std::string name = repositoryName(n, sharedEvery);
        sqlite3_bind_text(insert, 1, kCodePageStoreKey, -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(insert, 3, pair, sizeof pair, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_close(db);

    QDir::setCurrent(QString::fromStdString(m_root + "/install"));
    IBind_Unload();
}

// The body runs before m_dir is destroyed, so IBind is unloaded while the installation's files
// still exist.
BenchInstallation::~BenchInstallation() {
    IBind_Unload();
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
}

std::string BenchInstallation::DisplayName(int number) const {
    return "Code page " + std::to_string(number) + " (" + std::to_string(number) + ")";
}

void BenchInstallation::ResetRelations() {
    writeFile(RelationsPath(), m_relations);
    // The file was written past the profile code, so a cached parse could still hold what a
    // benchmark changed.
    DropProfileCache(RelationsPath().c_str());
    // The application profile would otherwise carry the recent list from run to run.
    QFile::remove(QString::fromStdString(m_root + "/config/tavex/cartela.ini"));
    DropProfileCache((m_root + "/config/tavex/cartela.ini").c_str());
}
