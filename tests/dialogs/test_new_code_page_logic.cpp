// The rules of the new code page dialog: name check, default name, value lists, base rule
// and the checks of the create button.

#include "document/new_code_page_logic.h"
#include "resources/resource_ids.h"
#include "tests/common/message_recorder.h"

#include <QTest>

#include <climits>

using Names = std::vector<std::string>;

namespace {
// Keeps order, duplicates and empty texts, so an index into the result is also the index into the
// given list. baseSelection() relies on that.
Names fromList(const QStringList& list) {
    Names names;
    for (const QString& text : list)
        names.push_back(text.toStdString());
    return names;
}
} // namespace

// The logic object is built from a snapshot of display names such as "Latin (37)" and needs no
// document. Name checks compare a typed name with the part before the last bracket, and Create()
// runs its checks in a fixed order before it hands the request to a callback. The value list
// functions stand apart and work on plain text. Where messages matter, the recorder is set up
// before the logic is called, so that silence can be checked as well.
class TestNewCodePageLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultName_data() {
        QTest::addColumn<QStringList>("snapshot");
        QTest::addColumn<QString>("expected");
        // The stem is tried first, then the stem with 1, 2 and so on until a name is free. Here
        // the stem and 1 are taken, which gives 2.
        QTest::newRow("first two taken")
            << QStringList{"MyCodePage (37)", "MyCodePage1 (273)"} << "MyCodePage2";
        // The bare stem wins as soon as it is free, even though a numbered name exists.
        QTest::newRow("free stem")
            << QStringList{"Latin (37)", "MyCodePage1 (273)"} << "MyCodePage";
        QTest::newRow("no code pages") << QStringList{} << "MyCodePage";
        // The lowest free number is taken, not the one after the highest: 2 is in use, but 1 is
        // free.
        QTest::newRow("gap is used")
            << QStringList{"MyCodePage (37)", "MyCodePage2 (500)"} << "MyCodePage1";
        // The comparison is case-sensitive: another spelling does not take the stem.
        QTest::newRow("other case") << QStringList{"mycodepage (37)"} << "MyCodePage";
        // Takes the stem and the numbers 1 to 10, so the search has to go past a single digit to
        // reach 11.
        QTest::newRow("two digits") << [] {
            QStringList names{"MyCodePage (37)"};
            for (int i = 1; i <= 10; ++i)
                names << QString("MyCodePage%1 (%2)").arg(i).arg(100 + i);
            return names;
        }() << "MyCodePage11";
    }

    void defaultName() {
        QFETCH(QStringList, snapshot);
        QFETCH(QString, expected);
        MessageRecorder messages;
        const NewCodePageLogic logic(fromList(snapshot));
        QCOMPARE(QString::fromStdString(logic.MakeDefaultName()), expected);
        // Each snapshot name here has a bracket, so building the default name has nothing to
        // report.
        QVERIFY(messages.Ids().empty());
    }

    void nameInUse_data() {
        QTest::addColumn<QStringList>("snapshot");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("inUse");
        const QStringList test{"Latin (37)", "Test (500)"};
        // The key of "Test (500)" is "Test": the blank before the bracket goes, and so does
        // everything from the bracket on.
        QTest::newRow("same name") << test << QByteArray("Test") << true;
        QTest::newRow("other case") << test << QByteArray("test") << false;
        QTest::newRow("trailing blank not trimmed") << test << QByteArray("Test ") << false;
        QTest::newRow("leading blank not trimmed") << test << QByteArray(" Test") << false;
        // The typed name is compared with the key only, so the full display name does not count as
        // taken.
        QTest::newRow("whole display name") << test << QByteArray("Test (500)") << false;
        QTest::newRow("blanks only") << test << QByteArray("   ") << false;
        // The key loses the character before "(" and then its trailing white space.
        QTest::newRow("two blanks before bracket")
            << QStringList{"Wide  (37)"} << QByteArray("Wide") << true;
        // The blank goes as the character before the bracket, the tab as trailing white space.
        QTest::newRow("tab before blank") << QStringList{"Tab\t (37)"} << QByteArray("Tab") << true;
        // The character before the bracket is dropped whatever it is, so "Tight(37)" loses its "t"
        // and gives the key "Tigh".
        QTest::newRow("no blank before bracket")
            << QStringList{"Tight(37)"} << QByteArray("Tigh") << true;
        QTest::newRow("last bracket counts")
            << QStringList{"A (b) (37)"} << QByteArray("A (b)") << true;
        QTest::newRow("bracket in the name")
            << QStringList{"Delta(1) (37)"} << QByteArray("Delta(1)") << true;
        // "Delt" would be the key if the first bracket were used: "Delta" without its last
        // character.
        QTest::newRow("part before a bracket of the name")
            << QStringList{"Delta(1) (37)"} << QByteArray("Delt") << false;
        // Nothing stands before the bracket, so the key is empty and equals an empty name.
        QTest::newRow("bracket first") << QStringList{"(37)"} << QByteArray("") << true;
    }

    void nameInUse() {
        QFETCH(QStringList, snapshot);
        QFETCH(QByteArray, name);
        QFETCH(bool, inUse);
        MessageRecorder messages;
        const NewCodePageLogic logic(fromList(snapshot));
        QCOMPARE(logic.IsNameInUse(name.toStdString()), inUse);
        QVERIFY(messages.Ids().empty());
    }

    void bytesCompareExactly() {
        // A name whose bytes differ from the key only above 0x7F is not the same name.
        const std::string latin1 = "Fran\xe7"
                                   "ais (297)";
        const NewCodePageLogic logic({latin1});
        QVERIFY(logic.IsNameInUse("Fran\xe7"
                                  "ais"));
        // The same letter in UTF-8 is the two bytes C3 A7 instead of the single byte E7. No
        // conversion takes place, so the names differ.
        QVERIFY(!logic.IsNameInUse("Fran\xc3\xa7"
                                   "ais"));
    }

    void displayNameWithoutBracket() {
        MessageRecorder messages;
        const NewCodePageLogic logic({"Plain", "Other (37)", "Bare"});
        // Each such name is reported on every check and counts as a whole.
        QVERIFY(logic.IsNameInUse("Plain"));
        // "Plain" is reported and then matches, which ends the search before "Bare" could add a
        // second message.
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_NAME_WITHOUT_NUMBER}));
        QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
        QCOMPARE(messages.Messages().front().buttons, MessageButtons::Ok);
        messages.Clear();
        // Nothing matches, so all three names are visited and the two without a bracket are
        // reported. A name without a bracket is not shortened, and its beginning does not count as
        // a match.
        QVERIFY(!logic.IsNameInUse("Pla"));
        QCOMPARE(messages.Count(res::IDS_NAME_WITHOUT_NUMBER), 2);
        messages.Clear();
        // The search stops at the first match: "Bare" is not reached.
        QVERIFY(logic.IsNameInUse("Other"));
        QCOMPARE(messages.Count(res::IDS_NAME_WITHOUT_NUMBER), 1);
        messages.Clear();
        QCOMPARE(logic.MakeDefaultName(), std::string("MyCodePage"));
        // Two messages amount to one pass over the names: the stem is free at the first try.
        QCOMPARE(messages.Count(res::IDS_NAME_WITHOUT_NUMBER), 2);
    }

    void splitValues_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("pieces");
        // A colon ends a value rather than separating two, so the text has to finish with one for
        // the last value to count.
        QTest::newRow("three values")
            << QByteArray("37:273:500:") << QStringList{"37", "273", "500"};
        QTest::newRow("last value without colon is dropped")
            << QByteArray("37:273:500") << QStringList{"37", "273"};
        // Two colons in a row give an empty piece, which is kept, so the later values do not move
        // up.
        QTest::newRow("empty piece") << QByteArray("37::500:") << QStringList{"37", "", "500"};
        QTest::newRow("empty text") << QByteArray("") << QStringList{};
        QTest::newRow("no colon") << QByteArray("37") << QStringList{};
        // The single colon ends one empty value, which is different from the empty text that gives
        // no value at all.
        QTest::newRow("only a colon") << QByteArray(":") << QStringList{""};
        QTest::newRow("blanks kept") << QByteArray(" 37 :x:") << QStringList{" 37 ", "x"};
    }

    void splitValues() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, pieces);
        QCOMPARE(SplitValuesText(text.toStdString()), fromList(pieces));
    }

    void longValueIsCut() {
        const std::string longValue(100, '7');
        // The value of 100 digits is cut to kValueEntryLength and the rest is dropped. It does not
        // spill into another entry, so there are still three.
        const Names entries = ValueListEntries("37:" + longValue + ":500:");
        QCOMPARE(entries.size(), std::size_t(3));
        QCOMPARE(entries[0], std::string("37"));
        QCOMPARE(entries[1], std::string(kValueEntryLength, '7'));
        QCOMPARE(entries[2], std::string("500"));
    }

    void entryValue_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("number") << true << QByteArray("1140") << 1140;
        QTest::newRow("leading blanks") << true << QByteArray("  37") << 37;
        QTest::newRow("plus sign") << true << QByteArray("+500") << 500;
        // The sign is read here, and the range check in Create() is what refuses a negative
        // number.
        QTest::newRow("minus sign") << true << QByteArray("-1") << -1;
        // Reading stops at the first character that is not a digit and keeps the value so far.
        QTest::newRow("digits then text") << true << QByteArray("819abc") << 819;
        QTest::newRow("empty entry") << true << QByteArray("") << 0;
        QTest::newRow("no digits") << true << QByteArray("abc") << 0;
        // The sign has to stand directly before the digits. The blank ends the reading before any
        // digit is seen, which gives 0.
        QTest::newRow("blank between sign and digits") << true << QByteArray("- 5") << 0;
        QTest::newRow("no selection") << false << QByteArray("37") << 0;
        // A value too large for an int is held at INT_MAX instead of wrapping round to a number
        // that might look valid.
        QTest::newRow("too large") << true << QByteArray("99999999999999999999") << INT_MAX;
    }

    void entryValue() {
        QFETCH(bool, selected);
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        // No selection is an empty optional and an empty entry an empty string. Both give 0, which
        // lies outside the range Create() accepts.
        const std::optional<std::string> entry =
            selected ? std::optional<std::string>(text.toStdString()) : std::nullopt;
        QCOMPARE(EntryValue(entry), value);
    }

    void baseSelection_data() {
        QTest::addColumn<QByteArray>("base");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::newRow("own number")
            << QByteArray("Latin (1140)") << QStringList{"37", "1140", "273"} << 1;
        // An entry matches if its text occurs anywhere in the base name. "1" occurs in "1140" and
        // comes later, so it beats the exact number at index 0.
        QTest::newRow("last match wins")
            << QByteArray("Latin (1140)") << QStringList{"1140", "1"} << 1;
        QTest::newRow("earlier longer match loses")
            << QByteArray("Latin (1140)") << QStringList{"1", "1140"} << 1;
        QTest::newRow("no match") << QByteArray("Latin (1140)") << QStringList{"37", "273"} << -1;
        // The whole display name is searched, not just the brackets. "37" matches at index 0, but
        // "500" from the name matches later and wins.
        QTest::newRow("number inside the name")
            << QByteArray("CP500 copy (37)") << QStringList{"37", "500"} << 1;
        // An empty text is found in every string, so index 1 replaces the match of "37". "500"
        // does not occur, so nothing replaces it in turn.
        QTest::newRow("empty entry occurs everywhere")
            << QByteArray("A (37)") << QStringList{"37", "", "500"} << 1;
        QTest::newRow("no entries") << QByteArray("A (37)") << QStringList{} << -1;
    }

    void baseSelection() {
        QFETCH(QByteArray, base);
        QFETCH(QStringList, numbers);
        QFETCH(int, selected);
        const std::optional<std::size_t> match =
            MatchingValueEntry(base.toStdString(), fromList(numbers));
        // Turns "no match" into -1, which cannot be mistaken for index 0.
        QCOMPARE(match ? static_cast<int>(*match) : -1, selected);
    }

    void createChecks_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("message"); // 0: created
        QTest::newRow("empty") << QByteArray("") << res::IDS_NAME_EMPTY;
        QTest::newRow("in use") << QByteArray("Test") << res::IDS_NAME_IN_USE;
        QTest::newRow("other case") << QByteArray("test") << 0;
        // Create() trims before it looks for the name, so this one is refused although
        // IsNameInUse() called directly does not match "Test ".
        QTest::newRow("trailing blank") << QByteArray("Test ") << res::IDS_NAME_IN_USE;
        QTest::newRow("leading blank") << QByteArray(" Test") << res::IDS_NAME_IN_USE;
        // Trimming leaves nothing, so the name counts as empty.
        QTest::newRow("blank only") << QByteArray(" ") << res::IDS_NAME_EMPTY;
        QTest::newRow("blanks and a tab") << QByteArray(" \t  ") << res::IDS_NAME_EMPTY;
        QTest::newRow("new name with edge blanks") << QByteArray("  Lead ") << 0;
        QTest::newRow("name with a bracket") << QByteArray("Gamma(2)") << 0;
        // Trimmed to "Delta(1)", which is the key of "Delta(1) (37)" in the snapshot used below.
        QTest::newRow("same name with a bracket") << QByteArray("Delta(1) ") << res::IDS_NAME_IN_USE;
        // A name that a line of the relations file cannot hold; white space at its edges is
        // trimmed first, as blanks are.
        QTest::newRow("line feed inside") << QByteArray("two\nlines") << res::IDS_NAME_CONTROL_CHARACTER;
        QTest::newRow("carriage return inside") << QByteArray("two\rlines") << res::IDS_NAME_CONTROL_CHARACTER;
        QTest::newRow("tab inside") << QByteArray("two\tcolumns") << res::IDS_NAME_CONTROL_CHARACTER;
        QTest::newRow("escape sequence") << QByteArray("red\x1b[31m") << res::IDS_NAME_CONTROL_CHARACTER;
        // 0x7F lies above the printable ASCII characters, so a test for values below 0x20 alone
        // would miss it.
        QTest::newRow("delete character") << QByteArray("rub\x7fout") << res::IDS_NAME_CONTROL_CHARACTER;
        // The line feed is white space at the edge and is trimmed away, so "Ends" is created.
        QTest::newRow("line feed at the end") << QByteArray("Ends\n") << 0;
        // 0x01 is not white space, so trimming leaves it in place and the name is refused for the
        // character, not as a duplicate of "Test".
        QTest::newRow("control character in a name in use") << QByteArray("Test\x01") << res::IDS_NAME_CONTROL_CHARACTER;
    }

    void createChecks() {
        QFETCH(QByteArray, name);
        QFETCH(int, message);
        MessageRecorder messages;
        const NewCodePageLogic logic({"Latin (37)", "Test (500)", "Delta(1) (37)"});
        const NewCodePageRequest request{"Latin (37)", name.toStdString(), 1252, 500};
        // Collects every request handed over, so the test can tell one call from none or several.
        std::vector<NewCodePageRequest> handed;
        const bool created =
            logic.Create(request, [&](NewCodePageRequest r) { handed.push_back(r); });
        QCOMPARE(created, message == 0);
        if (message == 0) {
            QCOMPARE(handed.size(), std::size_t(1));
            QCOMPARE(handed[0].baseName, request.baseName);
            // The callback gets the trimmed name, not the typed one: "  Lead " arrives as "Lead".
            QCOMPARE(handed[0].name, TrimmedName(request.name));
            // Checks the edges without relying on TrimmedName(). The test for an empty name has to
            // come first, because front() and back() need at least one character.
            QVERIFY(!handed[0].name.empty() && handed[0].name.front() != ' ' && handed[0].name.back() != ' ');
            QCOMPARE(handed[0].baseCharSet, 1252);
            QCOMPARE(handed[0].codePageNumber, 500);
            QVERIFY(messages.Ids().empty());
        } else {
            QVERIFY(handed.empty());
            // Exactly one message: the first check that fails ends the call, and the request is
            // not handed over.
            QCOMPARE(messages.Ids(), (std::vector<int>{message}));
            QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
        }
    }

    void codePageNumberRange_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("created");
        // Numbers from 1 to 65535 are accepted, and the rows test both sides of each limit. 0 is
        // also what EntryValue() gives when nothing is selected.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("65535") << 65535 << true;
        QTest::newRow("65536") << 65536 << false;
        // This is what EntryValue() returns for a number too long for an int, so such an entry
        // ends in the range message too.
        QTest::newRow("past the integer range, cut") << INT_MAX << false;
        QTest::newRow("negative") << -37 << false;
    }

    void codePageNumberRange() {
        QFETCH(int, number);
        QFETCH(bool, created);
        MessageRecorder messages;
        const NewCodePageLogic logic({"Latin (37)"});
        bool handed = false;
        QCOMPARE(logic.Create({"Latin (37)", "New", 819, number}, [&](NewCodePageRequest) { handed = true; }), created);
        QCOMPARE(handed, created);
        // A refused number gives the range message alone, an accepted one no message at all.
        QCOMPARE(messages.Ids(), created ? std::vector<int>{} : std::vector<int>{res::IDS_CODE_PAGE_NUMBER_RANGE});
    }

    void createWithoutBaseDoesNothing() {
        MessageRecorder messages;
        const NewCodePageLogic logic({});
        bool handed = false;
        // The number 0 would bring up the range message if it were checked. The silence shows that
        // a missing base ends the call before that.
        QVERIFY(!logic.Create({"", "New", 0, 0}, [&](NewCodePageRequest) { handed = true; }));
        QVERIFY(!handed);
        QVERIFY(messages.Ids().empty());
    }

    void emptyNameIsCheckedBeforeTheNames() {
        // An empty name never reaches the name check, so 520 is not shown for it.
        MessageRecorder messages;
        const NewCodePageLogic logic({"Plain", "A (37)"});
        // The number 0 is out of range as well, but only the empty name is reported, so the name
        // is checked before the number.
        QVERIFY(!logic.Create({"A (37)", "", 0, 0}, {}));
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_NAME_EMPTY}));
        messages.Clear();
        // With a valid name and number, Create() returns true even though the callback passed is
        // empty. The name check now runs and reports "Plain" once.
        QVERIFY(logic.Create({"A (37)", "New", 819, 37}, {}));
        QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_NAME_WITHOUT_NUMBER}));
    }
};

// As no widgets are used, a QCoreApplication is enough to run these tests.
QTEST_GUILESS_MAIN(TestNewCodePageLogic)
#include "test_new_code_page_logic.moc"
