// cartela-demo-store: fills the tables store of the demo installation with the reference
// pairs of its code pages, built from ICU, and writes the current-user hive that points the
// program at it; without a hive, it makes the store that an installed program ships.
//
//   cartela-demo-store --installation DIR [--hive FILE] --relations FILE [--faults FILE]
//
// Every code page that the relations file lists is stored under its repository name with the
// reference pair of its CodePageNumber and BaseCharSet; the faults file changes the entries
// of the deliberately faulty page. The store is DIR/tables.db (created when missing); the
// hive names it and DIR/relations.ini. Values that are not named (code pages made in the
// demo) are left alone.

#include "demo/demo_pages.h"
#include "ibind/tables_store.h"
#include "platform/registry_hive.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr const char* kSettingsKey = "Software\\Tavex\\Orrin";
constexpr const char* kLanguage = "ENG";

int fail(const std::string& message) {
    std::fprintf(stderr, "cartela-demo-store: %s\n", message.c_str());
    return 1;
}

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

RegistryValue text(const std::string& value) {
    RegistryValue v;
    v.type = RegistryValue::String;
    v.data = value;
    return v;
}

/// Writes every pair into the store at `storePath`, one transaction each.
int storePairs(const std::vector<DemoPage>& pages, const std::string& storePath) {
    std::string error;
    const std::unique_ptr<TablesStore> store =
        TablesStore::Open(storePath, TablesStore::Access::ReadWrite, error);
    if (!store)
        return fail(storePath + ": " + error);
    for (const DemoPage& p : pages) {
        if (store->SetValue(kCodePageStoreKey, p.repository.c_str(), 0, TablePairValueType, p.pair.data(),
                            p.pair.size()) != 0)
            return fail(storePath + ": " + p.repository + ": " + store->LastError());
    }
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cartela-demo-store"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fills the demo tables store with reference pairs from ICU and writes the demo hive."));
    parser.addHelpOption();
    const QCommandLineOption installationOption(
        QStringLiteral("installation"),
        QStringLiteral("The installation folder: tables.db goes there, beside relations.ini."),
        QStringLiteral("dir"));
    const QCommandLineOption hiveOption(QStringLiteral("hive"),
                                        QStringLiteral("The current-user hive to write (none: the store only)."),
                                        QStringLiteral("file"));
    const QCommandLineOption relationsOption(
        QStringLiteral("relations"), QStringLiteral("The relations file that lists the code pages."),
        QStringLiteral("file"));
    const QCommandLineOption faultsOption(
        QStringLiteral("faults"), QStringLiteral("The documented faults of the faulty page."),
        QStringLiteral("file"));
    parser.addOption(installationOption);
    parser.addOption(hiveOption);
    parser.addOption(relationsOption);
    parser.addOption(faultsOption);
    parser.process(app);

    if (!parser.isSet(installationOption) || !parser.isSet(relationsOption) ||
        !parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    // Build every pair before anything is written, so a broken file changes nothing.
    std::string error;
    std::vector<DemoFault> faults;
    if (parser.isSet(faultsOption) && !ReadDemoFaults(localPath(parser.value(faultsOption)), faults, error))
        return fail(error);
    std::vector<DemoPage> pages;
    if (!BuildDemoPages(localPath(parser.value(relationsOption)), faults, pages, error))
        return fail(error);

    const QDir installation(parser.value(installationOption));
    if (!installation.exists())
        return fail(localPath(installation.path()) + ": no such folder");
    const std::string storePath = localPath(installation.absoluteFilePath(QStringLiteral("tables.db")));
    const std::string relationsPath =
        localPath(installation.absoluteFilePath(QStringLiteral("relations.ini")));
    // The program reads both paths of the hive into 260-byte buffers.
    const bool writesHive = parser.isSet(hiveOption);
    for (const std::string& path : {storePath, relationsPath}) {
        if (writesHive && path.size() > 259)
            return fail(path + ": longer than the 259 characters the program reads; use a "
                               "shorter build folder");
    }

    if (const int status = storePairs(pages, storePath); status != 0)
        return status;

    // The hive last: it points at a store that is complete.
    if (!writesHive) {
        std::printf("cartela-demo-store: %zu table pairs in %s\n", pages.size(), storePath.c_str());
        return 0;
    }
    const std::string hivePath = localPath(QFileInfo(parser.value(hiveOption)).absoluteFilePath());
    const std::vector<std::pair<std::string, RegistryValue>> values = {
        {"Language", text(kLanguage)},
        {"XltTables", text(storePath)},
        {"XltRelations", text(relationsPath)},
    };
    if (!WriteRegistryHive(hivePath, RegistryRoot::CurrentUser, kSettingsKey, values))
        return fail(hivePath + ": the hive could not be written");

    std::printf("cartela-demo-store: %zu table pairs in %s\n", pages.size(), storePath.c_str());
    return 0;
}
