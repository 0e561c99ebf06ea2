// Replays every saved fuzz input (the seeds and each input that once made a fuzz target
// fail) through the checks the fuzz targets run, so a fixed fault stays fixed.

#include "fuzz/fuzz_checks.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <string>

namespace {

using Check = std::string (*)(const uint8_t*, size_t);

Check checkFor(const QString& target) {
    if (target == "profile")
        return fuzz::CheckProfileText;
    if (target == "registry_hive")
        return fuzz::CheckRegistryHive;
    if (target == "hex_entry")
        return fuzz::CheckHexEntry;
    if (target == "table_file")
        return fuzz::CheckTableFile;
    if (target == "utf8_text")
        return fuzz::CheckUtf8Text;
    return nullptr;
}

} // namespace

class TestFuzzCorpus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { fuzz::PrepareWorkspace(); }

    void replay_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("path");
        const QDir corpus(CARTELA_FUZZ_CORPUS);
        for (const char* target : {"profile", "registry_hive", "hex_entry", "table_file", "utf8_text"}) {
            const QFileInfoList inputs = QDir(corpus.filePath(target)).entryInfoList(QDir::Files, QDir::Name);
            // Every target keeps at least its seeds; an empty folder means the corpus went missing.
            QVERIFY2(!inputs.isEmpty(), qPrintable(corpus.filePath(target)));
            for (const QFileInfo& input : inputs)
                QTest::newRow(qPrintable(QString(target) + "/" + input.fileName())) << QString(target) << input.filePath();
        }
    }

    void replay() {
        QFETCH(QString, target);
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray input = file.readAll();
        const Check check = checkFor(target);
        QVERIFY(check);
        const std::string failure =
            check(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
        QVERIFY2(failure.empty(), failure.c_str());
    }
};

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
