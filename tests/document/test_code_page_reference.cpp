// What a code page is compared with: the standard of its number, a converter or another code
// page picked by the user and kept as "Reference" in its section, and the failures.

#include "document/code_page_reference.h"
#include "document/pccartela_doc.h"
#include "platform/profile.h"
#include "platform/string_table.h"
#include "resources/resource_ids.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QTest>

namespace {

// Checks which table pair a code page is compared with, and what gets stored when another
// reference is picked. A test installs some of these pages, starts a document on them, stores a
// choice with WriteReferenceChoice and reads the outcome back through ReadCodePageReference, while
// readKey looks at the relations file directly. Positions count from 1 in the order of
// installation, so the list given to Install decides which page a position means. The installation
// has to be in place before the document starts.
const FixtureCodePage kLatin{"Latin (37)", "CP037", 37, 819};
const FixtureCodePage kGerman{"German (273)", "CP273", 273, 819};
const FixtureCodePage kEuro{"Euro (1140)", "CP1140", 1140, 1252};
const FixtureCodePage kUnknown{"Unknown (9999)", "CP9999", 9999, 819};

// The size is passed explicitly because a pair can hold zero bytes, and a copy measured by string
// length would stop at the first one.
QByteArray bytes(const standards::TablePair& pair) {
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

// Builds the expected pair without a document. The converter must be one that BuildReferencePair
// can build, since the pair is taken from its result directly.
standards::TablePair standard(const char* converter, int baseCharSet) {
    return standards::BuildReferencePair(converter, baseCharSet).reference->pair;
}

std::string readKey(const FixtureInstallation& fixture, int position) {
    char value[260] = {};
    GetPrivateProfileStringA(("CodePage." + std::to_string(position)).c_str(), kReferenceKey, "<none>", value,
                             sizeof value, fixture.RelationsPath().c_str());
    return value;
}

} // namespace

class TestCodePageReference : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void referenceFollowsTheChoice_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isCodePage");
        QTest::addColumn<QByteArray>("pair");
        QTest::newRow("the number's standard") << 2 << "" << "ibm-273" << false << bytes(standard("ibm-273", 819));
        QTest::newRow("base character set 1252") << 3 << "" << "ibm-1140" << false << bytes(standard("ibm-1140", 1252));
        // A chosen converter replaces the one derived from the number, but the base character set
        // stays that of the section: page 273 is compared with ibm-1047 built for 819.
        QTest::newRow("another converter") << 2 << "ibm-1047" << "ibm-1047" << false
                                           << bytes(standard("ibm-1047", 819));
        // A code page's name selects its stored tables instead of a converter. Latin (37) is
        // installed first, hence MakePair(1).
        QTest::newRow("another code page") << 2 << "Latin (37)" << "Latin (37)" << true
                                           << FixtureInstallation::MakePair(1);
    }

    void referenceFollowsTheChoice() {
        QFETCH(int, position);
        QFETCH(QString, choice);
        QFETCH(QString, name);
        QFETCH(bool, isCodePage);
        QFETCH(QByteArray, pair);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman, kEuro});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(WriteReferenceChoice(*document, position, choice.toStdString()));
        // An empty choice must leave no key behind, so the first two rows expect the default of
        // readKey.
        QCOMPARE(QString::fromStdString(readKey(fixture, position)), choice.isEmpty() ? "<none>" : choice);

        const CodePageReference reference = ReadCodePageReference(*document, position);
        QCOMPARE(reference.failure, ReferenceFailure::None);
        QCOMPARE(QString::fromStdString(reference.choice), choice);
        QCOMPARE(QString::fromStdString(reference.name), name);
        QCOMPARE(reference.isCodePage, isCodePage);
        QVERIFY(reference.pair);
        QCOMPARE(bytes(*reference.pair), pair);
        // The characters stay those of the code page's own number and base set.
        QVERIFY(reference.ebcdicCharacters && reference.ansiCharacters);
        // EBCDIC 0xC1 is the letter A, U+0041. Both sides are made unsigned int so that QCOMPARE
        // gets one type.
        QCOMPARE(uint((*reference.ebcdicCharacters)[0xC1]), 0x41u);
        QVERIFY(messages.Ids().empty());
    }

    // An empty choice takes the key out again; the other sections keep theirs.
    void clearingTheChoiceRemovesTheKey() {
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman});
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(WriteReferenceChoice(*document, 1, "ibm-1140"));
        QVERIFY(WriteReferenceChoice(*document, 2, "Latin (37)"));
        QVERIFY(WriteReferenceChoice(*document, 2, ""));
        QCOMPARE(readKey(fixture, 2), std::string("<none>"));
        QCOMPARE(readKey(fixture, 1), std::string("ibm-1140"));
        // The text runs from the section header to IND$FILEDefault, so these lines must stand
        // together in this order with CRLF ends. A reference line left between them would break
        // the match; one after them is caught by readKey above.
        QVERIFY(fixture.ReadRelations().find("[CodePage.2]\r\nRepository=CP273\r\nBaseCharSet=819\r\n"
                                             "CodePageNumber=273\r\nIND$FILEName=IND$File\r\nIND$FILEDefault=53\r\n") !=
                std::string::npos);
    }

    void failuresSayWhatIsMissing_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("missing");
        // Position 3 is the page numbered 9999, from which the converter name ibm-9999 is derived.
        // The failure travels as an int because the column is declared so.
        QTest::newRow("ICU lacks the number's converter") << 3 << "" << int(ReferenceFailure::NoConverter) << "ibm-9999";
        QTest::newRow("not an EBCDIC converter") << 1 << "ibm-850" << int(ReferenceFailure::NoConverter) << "ibm-850";
        // A choice that names neither a converter nor an installed page is reported as a missing
        // stored pair, not as a missing converter.
        QTest::newRow("no such code page") << 1 << "Nobody (12)" << int(ReferenceFailure::NoStoredPair)
                                           << "Nobody (12)";
    }

    void failuresSayWhatIsMissing() {
        QFETCH(int, position);
        QFETCH(QString, choice);
        QFETCH(int, failure);
        QFETCH(QString, missing);
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman, kUnknown});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(WriteReferenceChoice(*document, position, choice.toStdString()));
        const CodePageReference reference = ReadCodePageReference(*document, position);
        QCOMPARE(int(reference.failure), failure);
        QCOMPARE(QString::fromStdString(reference.missing), missing);
        QVERIFY(!reference.pair);
        // Three pages are installed, so position 4 is the first one past the end.
        QCOMPARE(int(ReadCodePageReference(*document, 4).failure), int(ReferenceFailure::NoCodePage));
        QVERIFY(messages.Ids().empty());
    }

    // Deleting a code page moves the sections above it down, unknown keys with them.
    void theChoiceMovesWithItsSection() {
        FixtureInstallation fixture;
        fixture.Install({kLatin, kGerman, kEuro});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        QVERIFY(WriteReferenceChoice(*document, 3, "ibm-37"));
        // The answer has to be queued before DeleteCodePage, which asks for confirmation while it
        // runs.
        messages.AnswerNext(MessageAnswer::Yes);
        document->DeleteCodePage("German (273)");
        // Euro moves from position 3 to 2 and its key must arrive there with it. Position 1 lies
        // below the deleted page and stays without a key.
        QCOMPARE(document->CodePageNameAt(2), std::string("Euro (1140)"));
        QCOMPARE(readKey(fixture, 2), std::string("ibm-37"));
        QCOMPARE(readKey(fixture, 1), std::string("<none>"));
        QCOMPARE(QString::fromStdString(ReadCodePageReference(*document, 2).name), QString("ibm-37"));
    }

    void aChoiceThatCannotBeWrittenIsReported() {
        FixtureInstallation fixture;
        fixture.Install({kLatin});
        MessageRecorder messages;
        auto document = StartDocument();
        QVERIFY(document);
        const std::string before = fixture.ReadRelations();
        if (!SetImmutable(fixture.RelationsPath(), true))
            QSKIP("the file system cannot make the relations file read-only here");
        // The result is kept and checked later: a failing QVERIFY returns at once, and the
        // relations file would then stay immutable when the fixture is cleaned up.
        const bool written = WriteReferenceChoice(*document, 1, "ibm-500");
        SetImmutable(fixture.RelationsPath(), false);
        QVERIFY(!written);
        QCOMPARE(messages.Ids(), std::vector<int>{res::IDS_RELATIONS_WRITE_FAILED});
        QCOMPARE(fixture.ReadRelations(), before);
        // The refused choice must not linger in the document either, so the reference is still the
        // standard of number 37.
        QCOMPARE(QString::fromStdString(ReadCodePageReference(*document, 1).name), QString("ibm-37"));
    }
};

QTEST_GUILESS_MAIN(TestCodePageReference)
#include "test_code_page_reference.moc"
