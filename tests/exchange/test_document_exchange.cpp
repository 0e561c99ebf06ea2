// Import and export through the document: every demo code page exported in every readable
// format and imported into a new code page gives the same stored pair byte for byte; an
// import is one edit that a save stores, and a refused file changes nothing.

#include "document/pccartela_doc.h"
#include "document/document_exchange.h"
#include "platform/string_table.h"
#include "installation/relations_access.h"
#include "resources/resource_ids.h"
#include "tests/common/demo_code_pages.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace exchange;

namespace {

// A file that can't be opened gives the same empty array as an empty file. For the demo's
// relations file this shows up later, when the number of code pages is checked.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The demo's relations file, with each code page's pair as the demo's build stores it.
void installDemo(FixtureInstallation& fixture) {
    // The relations text goes in unchanged, and the pairs are stored under the repository names by
    // which the tests later look them up.
    fixture.WriteRelations(readFile(QString::fromStdString(DemoRelationsPath())).toStdString());
    for (const DemoPage& page : DemoCodePages())
        fixture.StorePair(page.repository, DemoPair(page.repository));
}

// Reads a number straight from the relations file, in the section of the code page at this
// position, counted from 1. A value that doesn't start with a number makes std::stoi throw, which
// fails the test.
int sectionValue(const PCCartelaDoc& document, int position, const char* key) {
    const std::string& path = document.GetInstallation().GetSettings().relationsPath;
    return std::stoi(relations::ReadValue(path.c_str(), relations::CodePageSection(position), key, "0"));
}

} // namespace

// The tests keep three places apart: the exchanged file, the tables held by the document, and the
// store. An import changes only the document's tables, and SaveTables carries them to the store,
// so the checks look at both sides of that step.
class TestDocumentExchange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void everyDemoCodePageComesBackByteForByte_data() {
        QTest::addColumn<TableFormat>("format");
        // The round trip needs both directions, so a format that can only be read or only be
        // written gets no row.
        for (TableFormat format : AllFormats())
            if (CanRead(format) && CanWrite(format))
                QTest::newRow(FormatName(format).c_str()) << format;
    }

    void everyDemoCodePageComesBackByteForByte() {
        QFETCH(TableFormat, format);
        FixtureInstallation fixture;
        installDemo(fixture);
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QTemporaryDir files;
        // Taken before the loop, because each turn adds a code page and the copies must not be
        // exported in their turn.
        const int demoCount = document->CodePageCount();
        // Without this check, a demo that failed to load would leave the loop nothing to do and
        // the test would pass.
        QCOMPARE(demoCount, 21);
        for (int position = 1; position <= demoCount; ++position) {
            const std::string name = document->CodePageNameAt(position);
            const QByteArray stored = *fixture.StoredPair(document->RepositoryNameAt(position));
            // The export works on the open code page, and after the first turn that is still the
            // copy made in the turn before.
            document->SwitchToCodePage(name);
            const std::string path = (files.path() + "/" + QString::number(position) + "." +
                                      QString::fromStdString(FormatExtension(format))).toStdString();
            std::string error;
            QVERIFY2(ExportOpenCodePage(*document, path, format, error), error.c_str());

            // The new code page starts as a copy of another one, with the exported page's
            // character set, so that a .ucm reads back through the same characters.
            const std::string base = document->CodePageNameAt(position == 1 ? 2 : 1);
            // The base is the first code page, or the second when the first is being exported, so
            // a code page is never copied from itself. The new one is added at the end and opened:
            // after position 3 there are 24 code pages and number 24 is open.
            document->CreateCodePage({base, "Copy" + std::to_string(position), sectionValue(*document, position, "BaseCharSet"),
                                      sectionValue(*document, position, "CodePageNumber")});
            QCOMPARE(document->CodePageCount(), demoCount + position);
            QVERIFY(document->CurrentIndex() == document->CodePageCount());
            const std::string copy = document->RepositoryNameAt(document->CurrentIndex());
            // The copy must differ from the exported pair beforehand, or the equality after the
            // save would prove nothing about the import.
            QVERIFY(*fixture.StoredPair(copy) != stored);

            TablePair pair{};
            QVERIFY2(ReadForOpenCodePage(*document, path, format, pair, error), error.c_str());
            QVERIFY(ImportIntoOpenCodePage(*document, pair));
            QVERIFY(document->IsModified());
            // Until the save, the imported pair is only in the document, and the comparison below
            // reads the store.
            QVERIFY(document->SaveTables());
            QVERIFY2(*fixture.StoredPair(copy) == stored, name.c_str());
        }
        // The recorder is not cleared between turns, so this covers the start and every export,
        // creation, import and save.
        QCOMPARE(messages.Ids(), std::vector<int>{});
    }

    void anImportIsOneEditThatSaveStores() {
        FixtureInstallation fixture;
        fixture.Install({{"A (37)", "CPA", 37, 819}, {"B (273)", "CPB", 273, 819}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->SwitchToCodePage("A (37)");
        const QByteArray before = *fixture.StoredPair("CPA");
        const QByteArray other = FixtureInstallation::MakePair(9);
        TablePair pair;
        std::copy(other.begin(), other.end(), pair.begin());

        // The pair made from 9 differs from the open one in every byte, so both tables count in
        // full: 2 times 256.
        QCOMPARE(CountChangedEntries(*OpenCodePagePair(*document), pair), 512);
        document->OnCommand(res::ID_SHOW_ANSI_TO_EBCDIC);  // whichever table is shown, the pair goes in whole
        QVERIFY(ImportIntoOpenCodePage(*document, pair));
        QVERIFY(document->IsModified());
        // The other direction is on show by now, yet the pair still compares in its stored order.
        QCOMPARE(ShownPair(*document), other);
        QCOMPARE(*fixture.StoredPair("CPA"), before);  // not saved yet
        QVERIFY(document->SaveTables());
        QCOMPARE(*fixture.StoredPair("CPA"), other);
        QVERIFY(!document->IsModified());

        // A file refused by its reader leaves the document as it was.
        QTemporaryDir files;
        const QString bad = files.path() + "/bad.ttbl";
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Three bytes are neither one table nor a pair, so the reader must refuse the file.
        file.write("00 01 02\n");
        file.close();
        // Starts as a copy of the imported pair, so that the comparison below shows a refused read
        // leaves its output argument untouched.
        TablePair read = pair;
        std::string error;
        QVERIFY(!ReadForOpenCodePage(*document, bad.toStdString(), TableFormat::HexText, read, error));
        QCOMPARE(QString::fromStdString(error), bad + ": line 1: the file ends after 3 bytes; expected 256 bytes (one table) or 512 (the pair)");
        QVERIFY(read == pair);
        QVERIFY(!document->IsModified());
        QCOMPARE(ShownPair(*document), other);
    }

    void exportNamesTheCodePageAndNeedsOne() {
        FixtureInstallation fixture;
        fixture.Install({{"Latin (500)", "CPL", 500, 1252}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The fixture's 500 and 1252 must arrive in the right fields: the first is the code page
        // number, the second the base character set.
        const TableSource source = OpenCodePageSource(*document);
        QCOMPARE(source.displayName, std::string("Latin (500)"));
        QCOMPARE(source.codePageNumber, 500);
        QCOMPARE(source.baseCharSet, 1252);

        // A document that was constructed but never started has no code page open. The export must
        // fail before it creates the file, and the import must return false without marking the
        // document modified.
        PCCartelaDoc unopened;
        std::string error;
        QVERIFY(!ExportOpenCodePage(unopened, "/tmp/never-written.ttbl", TableFormat::HexText, error));
        QCOMPARE(error, std::string("/tmp/never-written.ttbl: not written: no code page is open"));
        QVERIFY(!QFile::exists("/tmp/never-written.ttbl"));
        QVERIFY(!ImportIntoOpenCodePage(unopened, TablePair{}));
        QVERIFY(!unopened.IsModified());
    }
};

QTEST_GUILESS_MAIN(TestDocumentExchange)
#include "test_document_exchange.moc"
