// UTF-8 text to and from the bytes of a base character set: the same bytes as ICU's own
// converter of the set, whatever the blocks the text comes in, and each fault at its place.

#include "standards/text_encoding.h"

#include <QTest>

#include <unicode/ucnv.h>

#include <string>
#include <vector>

using namespace standards;

namespace {

// ICU's conversion of UTF-8 `text` to the set `converter`, through UTF-16.
std::string icuFromUtf8(const char* converter, const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(text.size() * 2 + 8, '\0');
    const int32_t length = ucnv_convert(converter, "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                        text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return "<ICU: " + std::string(u_errorName(status)) + ">";
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string icuToUtf8(const char* converter, const std::string& bytes) {
    UErrorCode status = U_ZERO_ERROR;
    std::string out(bytes.size() * 4 + 8, '\0');
    const int32_t length = ucnv_convert("UTF-8", converter, out.data(), static_cast<int32_t>(out.size()),
                                        bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return "<ICU: " + std::string(u_errorName(status)) + ">";
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// Every character of the set that round-trips, in UTF-8, one after the other.
std::string wholeSet(const ByteMappings& set) {
    std::string text;
    for (int byte = 0; byte < 256; ++byte)
        if (set.roundTrip[byte])
            text += std::string(QString::fromUcs4(&set.characters[byte], 1).toUtf8());
    return text;
}

// The text fed in blocks of `block` bytes, so that characters are cut at every place.
bool encodeInBlocks(Utf8Encoder& encoder, const std::string& text, std::size_t block, std::string& out) {
    for (std::size_t at = 0; at < text.size(); at += block)
        if (!encoder.Convert(std::string_view(text).substr(at, block), out, nullptr))
            return false;
    return encoder.Finish();
}

} // namespace

class TestTextEncoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void likeIcuInAnyBlocks_data() {
        QTest::addColumn<QString>("set");
        QTest::newRow("ISO-8859-1") << "ISO-8859-1";
        QTest::newRow("windows-1252") << "windows-1252";
        QTest::newRow("ibm-850") << "ibm-850";
    }

    // The set's every character, and back: the bytes ICU makes of the text, for blocks of one
    // byte (every multi-byte character cut), of two and three bytes, and the whole at once.
    void likeIcuInAnyBlocks() {
        QFETCH(QString, set);
        const std::string name = set.toStdString();
        const std::optional<ByteMappings> mappings = SingleByteMappings(name);
        QVERIFY(mappings);
        const std::string text = wholeSet(*mappings);
        const std::string expected = icuFromUtf8(name.c_str(), text);
        QVERIFY(expected.size() > 200);
        for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{3}, text.size()}) {
            Utf8Encoder encoder(*mappings);
            std::string bytes;
            QVERIFY2(encodeInBlocks(encoder, text, block, bytes), qPrintable(QString::number(block)));
            QCOMPARE(bytes, expected);
        }
        Utf8Decoder decoder(mappings->characters);
        std::string back;
        QVERIFY(decoder.Convert(expected, back));
        QCOMPARE(back, icuToUtf8(name.c_str(), expected));
        QCOMPARE(back, text);
    }

    void faultsAreNamedWhereTheyAre_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qulonglong>("offset");
        QTest::addColumn<qulonglong>("character");
        QTest::addColumn<QString>("description");
        const int notInSet = int(TextFault::Kind::NotInSet);
        const int notUtf8 = int(TextFault::Kind::NotUtf8);
        const int cutOff = int(TextFault::Kind::CutOff);
        // "Grüße €": ü and ß take two bytes each, the euro sign three.
        QTest::newRow("euro sign") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC") << 100 << notInSet << 8ull << 7ull
                                   << "the character U+20AC EURO SIGN ('€') at byte 8 (character 7) is not in L1";
        QTest::newRow("euro sign cut by blocks") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC") << 1 << notInSet
                                                 << 8ull << 7ull << "";
        QTest::newRow("beyond the BMP") << QByteArray("a\xF0\x9F\x98\x80" "b") << 2 << notInSet << 1ull << 2ull << "";
        QTest::newRow("invisible, not dropped") << QByteArray("a\xE2\x80\x8B" "b") << 100 << notInSet << 1ull << 2ull
                                                << "the character U+200B ZERO WIDTH SPACE ('\u200B') at byte 1 "
                                                   "(character 2) is not in L1";
        QTest::newRow("byte-order mark inside") << QByteArray("a\xEF\xBB\xBF") << 100 << notInSet << 1ull << 2ull
                                                << "";
        QTest::newRow("a second byte-order mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF") << 1 << notInSet << 3ull
                                                  << 1ull << "";
        QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF" "a\x80") << 2 << notUtf8 << 4ull
                                                 << 2ull << "";
        QTest::newRow("lone continuation") << QByteArray("ab\x80" "c") << 100 << notUtf8 << 2ull << 3ull
                                           << "the byte 80 at byte 2 (character 3) is not UTF-8";
        QTest::newRow("Latin-1 byte, not UTF-8") << QByteArray("caf\xE9!") << 100 << notUtf8 << 3ull << 4ull << "";
        QTest::newRow("Latin-1 byte at a block's end") << QByteArray("caf\xE9") << 4 << cutOff << 3ull << 4ull << "";
        QTest::newRow("lead byte not continued") << QByteArray("x\xC3y") << 2 << notUtf8 << 1ull << 2ull << "";
        QTest::newRow("overlong") << QByteArray("\xC0\xAF") << 100 << notUtf8 << 0ull << 1ull << "";
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << 100 << notUtf8 << 0ull << 1ull << "";
        QTest::newRow("ends inside a character") << QByteArray("ok\xE2\x82") << 100 << cutOff << 2ull << 3ull
                                                 << "the input ends inside a UTF-8 character that begins at byte 2 "
                                                    "(character 3)";
    }

    void faultsAreNamedWhereTheyAre() {
        QFETCH(QByteArray, text);
        QFETCH(int, block);
        QFETCH(int, kind);
        QFETCH(qulonglong, offset);
        QFETCH(qulonglong, character);
        QFETCH(QString, description);
        Utf8Encoder encoder(*SingleByteMappings("ISO-8859-1"));
        std::string out;
        QVERIFY(!encodeInBlocks(encoder, text.toStdString(), static_cast<std::size_t>(block), out));
        QCOMPARE(int(encoder.Fault().kind), kind);
        QCOMPARE(qulonglong(encoder.Fault().offset), offset);
        QCOMPARE(qulonglong(encoder.Fault().character), character);
        if (!description.isEmpty())
            QCOMPARE(QString::fromStdString(DescribeTextFault(encoder.Fault(), "L1")), description);
    }

    // The mark that opens a text, even cut by the blocks, gives no byte.
    void anOpeningByteOrMarkIsSkipped() {
        for (const std::size_t block : {std::size_t{1}, std::size_t{2}, std::size_t{100}}) {
            Utf8Encoder encoder(*SingleByteMappings("ISO-8859-1"));
            std::string out;
            QVERIFY(encodeInBlocks(encoder, "\xEF\xBB\xBF" "caf\xC3\xA9", block, out));
            QCOMPARE(out, std::string("caf\xE9"));
        }
    }

    // With a place kept for each missing character, the conversion goes on, and the places
    // are those of the missing characters in the bytes made.
    void substitutesKeepTheirPlaces() {
        Utf8Encoder encoder(*SingleByteMappings("ISO-8859-1"));
        std::string out;
        std::vector<std::size_t> places;
        QVERIFY(encoder.Convert("\xE2\x82\xAC" "a\xC3\xA9\xE2\x80", out, &places));
        QVERIFY(encoder.Convert("\x94" "b\xE2\x82\xAC", out, &places));
        QVERIFY(encoder.Finish());
        QCOMPARE(out, std::string("\0a\xE9\0b\0", 6));
        QCOMPARE(places, (std::vector<std::size_t>{0, 3, 5}));
    }

    // A byte without a character in the set stops the way to UTF-8 at that byte.
    void aByteWithoutCharacterIsNamed() {
        ByteCharacters characters{};
        for (int byte = 0; byte < 256; ++byte)
            characters[byte] = static_cast<char32_t>(byte);
        characters[0x81] = kNoCharacter;
        Utf8Decoder decoder(characters);
        std::string out;
        QVERIFY(decoder.Convert("ab", out));
        QVERIFY(!decoder.Convert("c\x81", out));
        QCOMPARE(out, std::string("abc"));
        QCOMPARE(QString::fromStdString(DescribeTextFault(decoder.Fault(), "the set")),
                 QString("the byte 81 at byte 3 has no character in the set"));
    }
};

QTEST_APPLESS_MAIN(TestTextEncoding)
#include "test_text_encoding.moc"
