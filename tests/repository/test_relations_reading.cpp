// Reading the relations file into the two lists, and the dialog's value readers.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// The display name is left empty because the tests write the names themselves, in the [CodePage]
// list.
std::string section(int n, const std::string& repository, int number = 37, int charSet = 819) {
    return FixtureInstallation::SectionText(n, {"", repository, number, charSet});
}

// Code page numbers start at 1, so the loop includes the count itself.
std::vector<std::string> names(const PCCartelaDoc& document) {
    std::vector<std::string> result;
    for (int i = 1; i <= document.CodePageCount(); ++i)
        result.push_back(document.CodePageNameAt(i));
    return result;
}

// CodePageCount follows the list of names, so a surplus repository behind the last name would not
// appear in this result.
std::vector<std::string> repositories(const PCCartelaDoc& document) {
    std::vector<std::string> result;
    for (int i = 1; i <= document.CodePageCount(); ++i)
        result.push_back(document.RepositoryNameAt(i));
    return result;
}

} // namespace

// The tests write relations texts directly and compare them with what the document makes of them:
// the name and repository lists built at the start, and the two readers that return a value from
// each section as one string.
class TestRelationsReading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void listsFollowTheFile_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expectedNames");
        QTest::addColumn<QStringList>("expectedRepositories");
        QTest::addColumn<int>("missingNameMessages");

        QTest::newRow("three code pages")
            << QString::fromStdString("[CodePage]\r\n1=\"A (37)\"\r\n2=\"B (273)\"\r\n3=\"C (500)\"\r\n" +
                                      section(1, "R1") + section(2, "R2") + section(3, "R3"))
            << QStringList{"A (37)", "B (273)", "C (500)"} << QStringList{"R1", "R2", "R3"} << 0;
        // Sections are counted from 1 and the first missing one ends the count. Section 3 and the
        // names 2 and 3 are therefore ignored, without a message.
        QTest::newRow("gap at section 2")
            << QString::fromStdString("[CodePage]\r\n1=A (37)\r\n2=B (273)\r\n3=C (500)\r\n" +
                                      section(1, "R1") + section(3, "R3"))
            << QStringList{"A (37)"} << QStringList{"R1"} << 0;
        // A missing name, unlike a missing section, does not end the count. Its place is filled
        // with Error and one message is raised, so C stays at 3 and the name and repository lists
        // keep the same numbering.
        QTest::newRow("display name 2 missing")
            << QString::fromStdString("[CodePage]\r\n1=A (37)\r\n3=C (500)\r\n" + section(1, "R1") +
                                      section(2, "R2") + section(3, "R3"))
            << QStringList{"A (37)", "Error", "C (500)"} << QStringList{"R1", "R2", "R3"} << 1;
        QTest::newRow("quoted and unquoted names read alike")
            << QString::fromStdString("[CodePage]\r\n1=\"A (37)\"\r\n2=B (273)\r\n" + section(1, "R1") +
                                      section(2, "R2"))
            << QStringList{"A (37)", "B (273)"} << QStringList{"R1", "R2"} << 0;
        // NoMore as a repository value acts like a missing section: page 2 is dropped and section
        // 3 behind it is not reached, although both have names.
        QTest::newRow("a repository named NoMore ends the count")
            << QString::fromStdString("[CodePage]\r\n1=A (37)\r\n2=B (273)\r\n3=C (500)\r\n" +
                                      section(1, "R1") + section(2, "NoMore") + section(3, "R3"))
            << QStringList{"A (37)"} << QStringList{"R1"} << 0;
        QTest::newRow("other sections and comments are left alone")
            << QString::fromStdString("; installation\r\n[General]\r\nOwner=x\r\n[CodePage]\r\n1=A (37)\r\n" +
                                      section(1, "R1") + "\r\n[Trailer]\r\nKey=1\r\n")
            << QStringList{"A (37)"} << QStringList{"R1"} << 0;
    }

    void listsFollowTheFile() {
        QFETCH(QString, text);
        QFETCH(QStringList, expectedNames);
        QFETCH(QStringList, expectedRepositories);
        QFETCH(int, missingNameMessages);
        FixtureInstallation fixture;
        fixture.WriteRelations(text.toStdString());
        // Each repository the document is expected to list gets a pair, so that the start finds
        // tables to load. The content is the same for each because this test does not compare it.
        for (const QString& repository : expectedRepositories)
            fixture.StorePair(repository.toStdString(), FixtureInstallation::MakePair(7));
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // Only this one id is counted; other messages would not fail the test.
        QCOMPARE(messages.Count(res::IDS_DISPLAY_NAME_MISSING), missingNameMessages);
        std::vector<std::string> expected;
        for (const QString& name : expectedNames)
            expected.push_back(name.toStdString());
        QCOMPARE(names(*document), expected);
        expected.clear();
        for (const QString& name : expectedRepositories)
            expected.push_back(name.toStdString());
        QCOMPARE(repositories(*document), expected);
    }

    void badFilesReadAsNoCodePages_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QByteArray garbage(4096, '\0');
        // The pattern is fixed, so a failure can be repeated: the first bytes are 7, 138 and 13.
        // As 131 is odd, 256 bytes in a row contain each byte value once, including NUL, line ends
        // and brackets.
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        QTest::newRow("binary garbage") << garbage;
        QTest::newRow("long line without sections") << QByteArray(100000, 'x');
        // A name and a later section do not help: the count starts at section 1, finds none and
        // stays at zero.
        QTest::newRow("no first section") << QByteArray("[CodePage]\r\n1=A (37)\r\n[CodePage.2]\r\nRepository=R\r\n");
    }

    void badFilesReadAsNoCodePages() {
        QFETCH(QByteArray, content);
        FixtureInstallation fixture;
        fixture.WriteRelations(content.toStdString());
        MessageRecorder messages;
        // The document is built directly because OnNewDocument is expected to fail here, and its
        // result is what the test checks.
        PCCartelaDoc document;
        QVERIFY(!document.OnNewDocument());
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_NO_CODE_PAGES});
        // A failed start must not rewrite or repair the file. The conversion to std::string keeps
        // NUL bytes, so the binary content is compared in full.
        QCOMPARE(fixture.ReadRelations(), content.toStdString());
    }

    void valueReaders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("numbers");
        QTest::addColumn<QString>("charSets");
        // Each value is followed by a colon, the last one too, and repeats are not merged: 37,
        // 273, 37 gives 37:273:37: with the third value still in its place.
        QTest::newRow("repeats kept in order")
            << QString::fromStdString("[CodePage]\r\n1=A (37)\r\n2=B (273)\r\n3=C (37)\r\n" +
                                      section(1, "R1", 37, 819) + section(2, "R2", 273, 1252) +
                                      section(3, "R3", 37, 819))
            << "37:273:37:" << "819:1252:819:";
        // Section 2 has a number, but without section 1 nothing is read and both readers return an
        // empty string.
        QTest::newRow("no first section")
            << QString::fromStdString("[CodePage]\r\n1=A (37)\r\n" + section(2, "R2", 273)) << "" << "";
    }

    void valueReaders() {
        QFETCH(QString, text);
        QFETCH(QString, numbers);
        QFETCH(QString, charSets);
        FixtureInstallation fixture;
        fixture.Install({{"A (37)", "R1"}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        // The file is replaced after the start, for a document cannot start on a text without a
        // first section. It also proves that the readers go back to the file: the document was
        // started with one code page, yet three values are expected.
        fixture.WriteRelations(text.toStdString());
        QCOMPARE(QString::fromStdString(document->ReadCodePageNumbers()), numbers);
        QCOMPARE(QString::fromStdString(document->ReadBaseCharSets()), charSets);
    }

    void removingEntriesTakesTheFirstEqualOne() {
        FixtureInstallation fixture;
        // The name A (37) stands at 1 and 3, so the result shows which of two equal entries was
        // taken.
        fixture.Install({{"A (37)", "R1"}, {"B (273)", "R2"}, {"A (37)", "R3"}});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        document->RemoveCodePageEntry("A (37)");
        // B now comes first, so the entry at 1 was removed and not the one at 3.
        QCOMPARE(names(*document), (std::vector<std::string>{"B (273)", "A (37)"}));
        document->RemoveCodePageEntry("Z (1)");
        QCOMPARE(document->CodePageCount(), 2);
        // Names and repositories are removed independently: taking out a name above left R1, R2
        // and R3 in place. R3 goes now, while the unknown R9 changes nothing.
        document->RemoveRepositoryName("R3");
        document->RemoveRepositoryName("R9");
        QCOMPARE(document->RepositoryNameAt(1), std::string("R1"));
        QCOMPARE(document->RepositoryNameAt(2), std::string("R2"));
        // A number behind the end of the list gives an empty string.
        QCOMPARE(document->RepositoryNameAt(3), std::string());
    }
};

QTEST_GUILESS_MAIN(TestRelationsReading)
#include "test_relations_reading.moc"
