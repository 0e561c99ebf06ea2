// Changing a code page's properties: what the relations file holds afterwards, what is
// refused and that a refusal or a failed write leaves the file as it was.

#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"

#include "installation/installation.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"

#include <QTest>

using installation::CodePageProperties;
using installation::Installation;
using installation::Problem;
using installation::Result;

// Qt Test keeps the data columns as QVariant values, so both types must be declared to the meta
// type system before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(CodePageProperties)
Q_DECLARE_METATYPE(std::vector<Problem>)

namespace {

// Beta, at position 2, is the page the tests change; Alpha and Gamma are the neighbours that must
// stay intact or whose names are taken. A base set that is left out reads back as 819.
const std::vector<FixtureCodePage> kPages = {
    {"Alpha (37)", "R1"}, {"Beta (273)", "R2", 273, 1252}, {"Gamma (500)", "R3", 500}};

Installation installationOf(const FixtureInstallation& fixture) {
    return Installation(installation::Settings{fixture.RelationsPath(), fixture.TablesPath(), "ENG"});
}

/// The relations file as the next run reads it: the held copy dropped first.
CodePageProperties readBack(const Installation& installation, const std::string& displayName) {
    // With four null arguments the call flushes the profile cache. Without it a read could return
    // held values and hide a difference from the file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    CodePageProperties properties;
    // The Result is not passed on; callers judge by the properties alone.
    installation.ReadCodePageProperties(displayName, properties);
    return properties;
}

// Reads the raw key instead of going through Installation, so the check does not depend on the
// code under test. Positions count from 1, as in [CodePage.1], and a missing key gives an empty
// string.
std::string referenceOf(const FixtureInstallation& fixture, int position) {
    char value[260] = {};
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    GetPrivateProfileStringA(("CodePage." + std::to_string(position)).c_str(), "Reference", "", value, sizeof value,
                             fixture.RelationsPath().c_str());
    return value;
}

} // namespace

// Each test writes a relations file into its own fixture and makes its calls through
// installationOf. Outcomes are judged by the Result, by the file's text and by values read again
// after the cache is dropped, since any one of them could be right while another is wrong.
class TestCodePageProperties : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheSection();
    void changes_data();
    void changes();
    void refusals_data();
    void refusals();
    void referencesFollowARename();
    void goneCodePageIsNotFound();
    void unwritableFileStaysAsItWas();
};

void TestCodePageProperties::readsTheSection() {
    FixtureInstallation fixture;
    // The added line falls into the last section, the one for Gamma. The quotes keep the blank at
    // the end of the value, which the profile functions would otherwise strip.
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages) + "Reference=\"ibm-1140 \"\r\n");
    const Installation installation = installationOf(fixture);
    CodePageProperties properties;
    QVERIFY(installation.ReadCodePageProperties("Gamma (500)", properties).done);
    // The display name "Gamma (500)" comes back split into the name and the number 500.
    QCOMPARE(properties, (CodePageProperties{"Gamma", 500, 819, "ibm-1140 "}));
    // A page is found only by its whole display name; the name without its number is not enough.
    const Result missing = installation.ReadCodePageProperties("Gamma", properties);
    QCOMPARE(missing.problems, (std::vector<Problem>{{res::IDS_CODE_PAGE_NOT_FOUND, ""}}));
}

void TestCodePageProperties::changes_data() {
    QTest::addColumn<CodePageProperties>("properties");
    QTest::addColumn<QString>("listed"); // the display name key 2 of [CodePage] holds afterwards
    // The display name is built from the name and the number, so changing either one changes the
    // entry in the list, while the base set and the reference leave it alone.
    QTest::newRow("rename") << CodePageProperties{"Deutsch", 273, 1252, ""} << "Deutsch (273)";
    QTest::newRow("number") << CodePageProperties{"Beta", 1141, 1252, ""} << "Beta (1141)";
    QTest::newRow("base set") << CodePageProperties{"Beta", 273, 819, ""} << "Beta (273)";
    QTest::newRow("converter") << CodePageProperties{"Beta", 273, 1252, "ibm-1141"} << "Beta (273)";
    QTest::newRow("another code page") << CodePageProperties{"Beta", 273, 1252, "Alpha (37)"} << "Beta (273)";
    // 65535 is still accepted as a number; refusals_data has 65536 as refused. Keeping the name
    // must not count as a name in use.
    QTest::newRow("its own name part kept, number changed")
        << CodePageProperties{"Beta", 65535, 1, ""} << "Beta (65535)";
    QTest::newRow("blank kept by quotes") << CodePageProperties{"Beta", 273, 1252, " ibm-273"} << "Beta (273)";
}

void TestCodePageProperties::changes() {
    QFETCH(CodePageProperties, properties);
    QFETCH(QString, listed);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    // The recorder has to exist before the change is made, so that a message shown on the way
    // would be noted.
    MessageRecorder recorder;
    const Installation installation = installationOf(fixture);
    const Result result = installation.SetCodePageProperties("Beta (273)", properties);
    QCOMPARE(result.problems, std::vector<Problem>{});
    QVERIFY(result.done);
    QCOMPARE(recorder.Ids(), std::vector<int>());

    const std::string text = fixture.ReadRelations();
    // The page keeps its position when renamed: for the row "rename" the line must read 2="Deutsch
    // (273)", with the quotes.
    QVERIFY2(text.find("2=\"" + listed.toStdString() + "\"\r\n") != std::string::npos, text.c_str());
    // The page is looked up by its new display name, so this fails too if the list and the section
    // no longer belong together.
    QCOMPARE(readBack(installation, listed.toStdString()), properties);
    // The others and the section's other keys are untouched.
    QCOMPARE(readBack(installation, "Alpha (37)"), (CodePageProperties{"Alpha", 37, 819, ""}));
    // The repository is not one of the properties, so a change has to leave this key where it
    // stands, directly below the section's header.
    QVERIFY(text.find("[CodePage.2]\r\nRepository=R2\r\n") != std::string::npos);
    QVERIFY(text.find("IND$FILEDefault=53") != std::string::npos);
    std::vector<installation::CodePageEntry> listing;
    installation.ListCodePages(listing);
    // QCOMPARE wants the same type on both sides, hence the explicit std::size_t.
    QCOMPARE(listing.size(), std::size_t(3));
    // The listing counts from 0, so index 1 is the page at position 2.
    QCOMPARE(listing[1].repository, std::string("R2"));
}

void TestCodePageProperties::refusals_data() {
    QTest::addColumn<CodePageProperties>("properties");
    QTest::addColumn<std::vector<Problem>>("problems");
    // Each row breaks a single rule and expects exactly one problem; the detail stays empty for
    // problems that name no value.
    const auto one = [](int id, std::string detail = {}) { return std::vector<Problem>{{id, std::move(detail)}}; };
    QTest::newRow("empty name") << CodePageProperties{"", 273, 1252, ""} << one(res::IDS_NAME_EMPTY);
    QTest::newRow("control character") << CodePageProperties{"Be\tta", 273, 1252, ""}
                                       << one(res::IDS_NAME_CONTROL_CHARACTER);
    QTest::newRow("too long") << CodePageProperties{std::string(241, 'x'), 273, 1252, ""} << one(res::IDS_NAME_TOO_LONG);
    // "Alpha (273)" is not in the list, yet it is refused: names are compared without their
    // numbers. The next row shows the same with "Gamma (37)".
    QTest::newRow("another's name") << CodePageProperties{"Alpha", 273, 1252, ""} << one(res::IDS_NAME_IN_USE);
    QTest::newRow("another's name, other number") << CodePageProperties{"Gamma", 37, 1252, ""}
                                                  << one(res::IDS_NAME_IN_USE);
    // The detail carries the refused number as text.
    QTest::newRow("number 0") << CodePageProperties{"Beta", 0, 1252, ""} << one(res::IDS_NUMBER_OUT_OF_RANGE, "0");
    QTest::newRow("number too high") << CodePageProperties{"Beta", 65536, 1252, ""}
                                     << one(res::IDS_NUMBER_OUT_OF_RANGE, "65536");
    QTest::newRow("negative base set") << CodePageProperties{"Beta", 273, -1, ""}
                                       << one(res::IDS_BASE_CHAR_SET_OUT_OF_RANGE, "-1");
    // "Delta (37)" is refused because no such page is listed, while a converter such as "ibm-1141"
    // in changes_data is accepted without being in the list.
    QTest::newRow("unlisted code page") << CodePageProperties{"Beta", 273, 1252, "Delta (37)"}
                                        << one(res::IDS_REFERENCE_NOT_LISTED, "Delta (37)");
    QTest::newRow("itself") << CodePageProperties{"Beta", 273, 1252, "Beta (273)"} << one(res::IDS_REFERENCE_IS_ITSELF);
    // "Deutsch (273)" is not listed yet, but the problem must be the reference to itself and not
    // an unlisted page. The new display name therefore has to be part of that check.
    QTest::newRow("itself under its new name")
        << CodePageProperties{"Deutsch", 273, 1252, "Deutsch (273)"} << one(res::IDS_REFERENCE_IS_ITSELF);
}

void TestCodePageProperties::refusals() {
    QFETCH(CodePageProperties, properties);
    QFETCH(std::vector<Problem>, problems);
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    const std::string before = fixture.ReadRelations();
    const Installation installation = installationOf(fixture);
    const Result result = installation.SetCodePageProperties("Beta (273)", properties);
    QVERIFY(!result.done);
    QCOMPARE(result.problems, problems);
    // Comparing the whole text also catches a rewrite that would leave the values equal; the read
    // after it goes through Installation.
    QCOMPARE(fixture.ReadRelations(), before);
    QCOMPARE(readBack(installation, "Beta (273)"), (CodePageProperties{"Beta", 273, 1252, ""}));
}

void TestCodePageProperties::referencesFollowARename() {
    FixtureInstallation fixture;
    // Alpha is compared with Beta, Gamma with a converter.
    std::string text = "[CodePage]\r\n1=\"Alpha (37)\"\r\n2=\"Beta (273)\"\r\n3=\"Gamma (500)\"\r\n";
    // A Reference line belongs to the section written just before it, so the order of these
    // additions decides which page refers to what.
    text += FixtureInstallation::SectionText(1, kPages[0]) + "Reference=Beta (273)\r\n";
    text += FixtureInstallation::SectionText(2, kPages[1]);
    text += FixtureInstallation::SectionText(3, kPages[2]) + "Reference=ibm-500\r\n";
    fixture.WriteRelations(text);
    const Installation installation = installationOf(fixture);
    // Name and number change together, so Alpha's reference has to take over the whole new display
    // name, not only the name part.
    QVERIFY(installation.SetCodePageProperties("Beta (273)", {"Deutsch", 1141, 1252, ""}).done);
    QCOMPARE(referenceOf(fixture, 1), std::string("Deutsch (1141)"));
    // A reference that does not name the renamed page must stay as it is.
    QCOMPARE(referenceOf(fixture, 3), std::string("ibm-500"));
}

void TestCodePageProperties::goneCodePageIsNotFound() {
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    const std::string before = fixture.ReadRelations();
    // The new properties are valid and a page named Beta exists, but none is listed as "Beta
    // (1141)", so not being found is the only problem.
    const Result result = installationOf(fixture).SetCodePageProperties("Beta (1141)", {"Beta", 273, 1252, ""});
    QCOMPARE(result.problems, (std::vector<Problem>{{res::IDS_CODE_PAGE_NOT_FOUND, ""}}));
    QCOMPARE(fixture.ReadRelations(), before);
}

void TestCodePageProperties::unwritableFileStaysAsItWas() {
    FixtureInstallation fixture;
    fixture.WriteRelations(FixtureInstallation::RelationsText(kPages));
    const std::string before = fixture.ReadRelations();
    // Setting the attribute can fail, for instance for lack of rights; the test is then skipped,
    // since the write would not be prevented.
    if (!SetImmutable(fixture.RelationsPath(), true))
        QSKIP("the immutable attribute cannot be set here");
    const Installation installation = installationOf(fixture);
    // All four properties differ from the stored ones, so a partial write of any of them would
    // show.
    const Result result = installation.SetCodePageProperties("Beta (273)", {"Deutsch", 1141, 819, "ibm-1141"});
    // The attribute is removed before the first comparison, because a failing QCOMPARE returns at
    // once and would leave the file locked against the fixture's cleanup.
    SetImmutable(fixture.RelationsPath(), false);
    QCOMPARE(result.problems, (std::vector<Problem>{{res::IDS_RELATIONS_WRITE_FAILED, ""}}));
    QCOMPARE(fixture.ReadRelations(), before);
    // The held copy forgot the change too.
    QCOMPARE(readBack(installation, "Beta (273)"), (CodePageProperties{"Beta", 273, 1252, ""}));
}

// No widgets are used here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestCodePageProperties)
#include "test_code_page_properties.moc"
