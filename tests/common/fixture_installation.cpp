/*
 * Builds a throwaway installation for one test: the constructor fills a temporary folder, points
 * the XDG variables at it and makes its install folder current, and the destructor undoes this.
 * Text files are written whole by one helper, while pairs go through the program's own
 * configuration layer. Environment and current folder belong to the whole process, so instances
 * that overlap must be destroyed in reverse order of creation.
 */
#include "tests/common/fixture_installation.h"

#include "ibind/ibind.h"
#include "platform/profile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A file that cannot be opened is recorded as a test failure, but QVERIFY2 returns from this
// helper alone and the caller runs on. Missing parent folders are made first, since QFile does not
// create them.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    file.write(content);
}

std::string escapeRegistry(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

std::string hiveText(const char* root, const std::vector<std::pair<std::string, std::string>>& values,
                     int globalRegistry) {
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[";
    text += root;
    text += "\\Software\\Tavex\\Orrin]\r\n";
    // A negative number leaves the line out, while 0 is written. The value goes out as eight hex
    // digits, so 26 becomes dword:0000001a.
    if (globalRegistry >= 0) {
        char dword[64];
        std::snprintf(dword, sizeof dword, "\"GlobalRegistry\"=dword:%08x\r\n", globalRegistry);
        text += dword;
    }
    for (const auto& [name, value] : values)
        text += "\"" + name + "\"=\"" + escapeRegistry(value) + "\"\r\n";
    return text;
}

} // namespace

FixtureInstallation::FixtureInstallation()
    : m_oldConfigHome(qgetenv("XDG_CONFIG_HOME")), m_oldConfigDirs(qgetenv("XDG_CONFIG_DIRS")),
      m_oldCurrent(QDir::currentPath()) {
    QDir(Root()).mkpath("config/tavex");
    QDir(Root()).mkpath("machine/tavex");
    QDir(Root()).mkpath("install");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Root() + "/config"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(Root() + "/machine"));
    WriteHive({{"Language", "ENG"}, {"XltTables", TablesPath()}, {"XltRelations", RelationsPath()}});
    WriteInterfaceConfig("[Interfaces]\r\nCXltCodePage=1\r\nPCConfigLayer=1\r\nPCAboutBoxDialog=1\r\n");
    QDir::setCurrent(Root() + "/install");
    // Unloading comes last, so that the next load happens under the new environment and current
    // folder.
    IBind_Unload();
}

// The members are destroyed after this body, so the process has left the temporary folder before
// QTemporaryDir removes it. A variable that was unset comes back as an empty one, which the XDG
// base directory rules treat as unset.
FixtureInstallation::~FixtureInstallation() {
    IBind_Unload();
    // Drop cached copies of this installation's files before the folder goes.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    QDir::setCurrent(m_oldCurrent);
    qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    qputenv("XDG_CONFIG_DIRS", m_oldConfigDirs);
}

std::string FixtureInstallation::RelationsPath() const {
    return QFile::encodeName(Root() + "/install/relations.ini").toStdString();
}
std::string FixtureInstallation::TablesPath() const {
    return QFile::encodeName(Root() + "/install/tables.db").toStdString();
}
std::string FixtureInstallation::HivePath() const {
    return QFile::encodeName(Root() + "/config/tavex/registry.reg").toStdString();
}
std::string FixtureInstallation::ProfilePath() const {
    return QFile::encodeName(Root() + "/config/tavex/cartela.ini").toStdString();
}

void FixtureInstallation::WriteHive(const std::vector<std::pair<std::string, std::string>>& values) {
    writeFile(QString::fromStdString(HivePath()),
              QByteArray::fromStdString(hiveText("HKEY_CURRENT_USER", values, -1)));
}

void FixtureInstallation::WriteMachineHive(const std::vector<std::pair<std::string, std::string>>& values,
                                           int globalRegistry) {
    writeFile(Root() + "/machine/tavex/registry.reg",
              QByteArray::fromStdString(hiveText("HKEY_LOCAL_MACHINE", values, globalRegistry)));
}

void FixtureInstallation::WriteInterfaceConfig(const std::string& text) {
    writeFile(Root() + "/install/cartela.ini", QByteArray::fromStdString(text));
}

std::string FixtureInstallation::KeyLines(const FixtureCodePage& page) {
    return "Repository=" + page.repository + "\r\nBaseCharSet=" + std::to_string(page.baseCharSet) +
           "\r\nCodePageNumber=" + std::to_string(page.codePageNumber) +
           "\r\nIND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n";
}

std::string FixtureInstallation::SectionText(int number, const FixtureCodePage& page) {
    return "\r\n[CodePage." + std::to_string(number) + "]\r\n" + KeyLines(page);
}

std::string FixtureInstallation::RelationsText(const std::vector<FixtureCodePage>& pages) {
    std::string text = "[CodePage]\r\n";
    for (size_t i = 0; i < pages.size(); ++i)
        text += std::to_string(i + 1) + "=\"" + pages[i].displayName + "\"\r\n";
    for (size_t i = 0; i < pages.size(); ++i)
        text += SectionText(static_cast<int>(i) + 1, pages[i]);
    return text;
}

void FixtureInstallation::WriteRelations(const std::string& text) {
    writeFile(QString::fromStdString(RelationsPath()), QByteArray::fromStdString(text));
    // The program would see an outside edit after its next flush; so does the test.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, RelationsPath().c_str());
}

std::string FixtureInstallation::ReadRelations() const {
    QFile file(QString::fromStdString(RelationsPath()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void FixtureInstallation::Install(const std::vector<FixtureCodePage>& pages) {
    WriteRelations(RelationsText(pages));
    for (size_t i = 0; i < pages.size(); ++i)
        StorePair(pages[i].repository, MakePair(static_cast<int>(i) + 1));
}

// The halves are opposite shifts modulo 256, so the pair round trips: with seed 1, position 41 hex
// of the first half holds 42, and position 42 of the second half holds 41.
QByteArray FixtureInstallation::MakePair(int seed) {
    QByteArray pair(512, '\0');
    for (int i = 0; i < 256; ++i) {
        pair[i] = static_cast<char>((i + seed) & 0xFF);
        pair[256 + i] = static_cast<char>((i - seed) & 0xFF);
    }
    return pair;
}

namespace {
// Returns what use returns, or false without running it when the interface does not load or is no
// PCConfigLayer. The configuration path is relative, so the installation must be the current
// folder.
template <typename Use> bool withStore(const std::string& tablesPath, Use use) {
    if (IBind_LoadInterface(".\\cartela.ini") == 0)
        return false;
    auto* layer = dynamic_cast<PCConfigLayer*>(Bind_QueryInterface("PCConfigLayer"));
    if (!layer)
        return false;
    PCTableStore* store = nullptr;
    layer->AttachStore(TableStoreId, tablesPath.c_str(), TableStoreMode);
    layer->GetStore(TableStoreId, &store);
    // The pointer stays null unless GetStore sets it, and use is then skipped. The reference must
    // not be kept beyond the call, because the store is detached right after it.
    bool ok = store && use(*store);
    layer->DetachStore(TableStoreId);
    Bind_ReleaseInterface(layer, layer->ReleaseToken());
    return ok;
}
} // namespace

void FixtureInstallation::StorePair(const std::string& repository, const QByteArray& pair) {
    bool ok = withStore(TablesPath(), [&](PCTableStore& store) {
        return store.SetValue(kCodePageStoreKey, repository.c_str(), 0, TablePairValueType,
                              reinterpret_cast<const unsigned char*>(pair.constData()),
                              static_cast<unsigned>(pair.size())) == 0;
    });
    QVERIFY2(ok, repository.c_str());
}

// Gives no value when the query returns a negative size or the store is not reached. The buffer is
// larger than a pair, so a stored value of the wrong length is noticed.
std::optional<QByteArray> FixtureInstallation::StoredPair(const std::string& repository) {
    std::optional<QByteArray> result;
    withStore(TablesPath(), [&](PCTableStore& store) {
        QByteArray data(4096, '\0');
        int size = store.QueryValue(kCodePageStoreKey, repository.c_str(),
                                    reinterpret_cast<unsigned char*>(data.data()), 4096);
        if (size >= 0)
            result = data.left(size);
        return true;
    });
    return result;
}

// An empty name leaves its number out and the later ones keep theirs: a, empty, b give file1=a and
// file3=b.
void FixtureInstallation::WriteRecentList(const std::vector<std::string>& names) {
    std::string text = "[MRU]\r\n";
    for (size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty())
            text += "file" + std::to_string(i + 1) + "=" + names[i] + "\r\n";
    writeFile(QString::fromStdString(ProfilePath()), QByteArray::fromStdString(text));
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ProfilePath().c_str());
}

#include <QProcess>

// Also fails when chattr cannot be started or runs longer than ten seconds. A file left immutable
// cannot be deleted, so the attribute must be cleared before the temporary folder goes.
bool SetImmutable(const std::string& path, bool immutable) {
    QProcess chattr;
    chattr.start("chattr", {immutable ? "+i" : "-i", QString::fromStdString(path)});
    if (!chattr.waitForFinished(10000))
        return false;
    return chattr.exitStatus() == QProcess::NormalExit && chattr.exitCode() == 0;
}
