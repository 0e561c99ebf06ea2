// The hex entry rule shared by the table view's editor and the dialogs.

#include "platform/hex_entry.h"

#include <QTest>

// Pins down which texts count as a hex byte, what number they give and how a number is written
// back. Rows from the _data slots are fetched one at a time by the slot of the same name, which
// puts the same text or value through the narrow and the wide form of the functions so that both
// keep one rule. Two further slots use exhaustive loops instead of rows: one over the one- and
// two-byte texts, one over the 256 byte values.
class TestHexEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void acceptedText_data();
    void acceptedText();
    void rejectedText_data();
    void rejectedText();
    void wideCharactersAreNoDigits_data();
    void wideCharactersAreNoDigits();
    void everyAcceptedTextIsAByte();
    void formatting_data();
    void formatting();
    void everyByteSurvivesFormatAndParse();
};

void TestHexEntry::acceptedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << QByteArray("0") << 0;
    QTest::newRow("00") << QByteArray("00") << 0;
    QTest::newRow("9") << QByteArray("9") << 9;
    QTest::newRow("F") << QByteArray("F") << 15;
    QTest::newRow("0F leading zero") << QByteArray("0F") << 15;
    QTest::newRow("0A") << QByteArray("0A") << 10;
    QTest::newRow("0B") << QByteArray("0B") << 11;
    QTest::newRow("A0") << QByteArray("A0") << 160;
    QTest::newRow("41") << QByteArray("41") << 0x41;
    QTest::newRow("7F") << QByteArray("7F") << 127;
    QTest::newRow("FF") << QByteArray("FF") << 255;
    // Past two characters nothing is examined, and the value comes from the first alone.
    QTest::newRow("FFX third not examined") << QByteArray("FFX") << 15;
    QTest::newRow("12 blank") << QByteArray("12 ") << 1;
}

void TestHexEntry::acceptedText() {
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    const std::string bytes = text.toStdString();
    QVERIFY(IsValidHexEntry(bytes));
    QCOMPARE(ParseHexEntry(bytes), value);
    // Latin-1 maps byte n to U+00nn, so the wide text has the same length and the same character
    // numbers as the narrow one.
    const QString wide = QString::fromLatin1(text);
    QVERIFY(IsValidHexEntry(wide));
    QCOMPARE(ParseHexEntry(wide), value);
}

void TestHexEntry::rejectedText_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("a lower case") << QByteArray("a");
    QTest::newRow("ff lower case") << QByteArray("ff");
    QTest::newRow("1b lower case second") << QByteArray("1b");
    QTest::newRow("Fa mixed case") << QByteArray("Fa");
    QTest::newRow("G") << QByteArray("G");
    QTest::newRow("1G") << QByteArray("1G");
    QTest::newRow("G1") << QByteArray("G1");
    QTest::newRow("leading blank") << QByteArray(" 1");
    QTest::newRow("trailing blank") << QByteArray("1 ");
    QTest::newRow("blank") << QByteArray(" ");
    QTest::newRow("sign") << QByteArray("-1");
    QTest::newRow("prefix") << QByteArray("0x");
    // Bytes from 0x80 up are negative where char is signed, so a range check or table lookup on a
    // plain char would go wrong here.
    QTest::newRow("byte 0x80") << QByteArray("\x80");
    // The literal is split because a hex escape takes in as many hex digits as follow: "\xB01"
    // would be one oversized escape.
    QTest::newRow("byte 0xB0 then digit") << QByteArray("\xB0" "1");
    QTest::newRow("digit then byte 0xFF") << QByteArray("A\xFF");
    QTest::newRow("byte 0xC1") << QByteArray("\xC1");
    QTest::newRow("UTF-8 of A with acute") << QByteArray("\xC3\x81");
    // The length 2 is needed because the constructor without it stops at the first zero and would
    // give an empty text. The split keeps "\01" from being read as one octal escape.
    QTest::newRow("NUL then digit") << QByteArray("\0" "1", 2);
}

void TestHexEntry::rejectedText() {
    QFETCH(QByteArray, text);
    QVERIFY(!IsValidHexEntry(text.toStdString()));
    QVERIFY(!IsValidHexEntry(QString::fromLatin1(text)));
}

void TestHexEntry::wideCharactersAreNoDigits_data() {
    QTest::addColumn<QString>("text");
    // Characters whose low byte is a hex digit must not pass as one.
    QTest::newRow("U+0130 low byte '0'") << QString(QChar(0x0130));
    // 0x0141 cut to its low byte is 0x41, the letter A, so a check that narrows before it compares
    // would accept this.
    QTest::newRow("U+0141 low byte 'A'") << QString(QChar(0x0141));
    QTest::newRow("U+0141 then 1") << (QString(QChar(0x0141)) + u'1');
    QTest::newRow("1 then U+0146") << (u'1' + QString(QChar(0x0146)));
    // Digits and letters of other scripts are no hex digits either.
    QTest::newRow("Arabic-Indic zero") << QString(QChar(0x0660));
    QTest::newRow("full-width A") << QString(QChar(0xFF21));
    QTest::newRow("superscript two") << QString(QChar(0x00B2));
    // The four UTF-8 bytes become two UTF-16 units, so the text has an acceptable length and must
    // fail on its units.
    QTest::newRow("surrogate pair") << QString::fromUtf8("\xF0\x9D\x9F\x8E");
}

void TestHexEntry::wideCharactersAreNoDigits() {
    QFETCH(QString, text);
    QVERIFY(!IsValidHexEntry(text));
    // The narrow form is UTF-8 here, not Latin-1: U+0141 becomes the bytes C5 81, neither of which
    // is a digit.
    QVERIFY(!IsValidHexEntry(text.toStdString()));
}

void TestHexEntry::everyAcceptedTextIsAByte() {
    // Every one- and two-byte text: both forms agree, and what is accepted is a byte.
    int accepted = 0;
    for (int first = 0; first < 256; ++first) {
        // The value -1 stands for no second byte, so each first byte gives one short text and 256
        // long ones.
        for (int second = -1; second < 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second >= 0)
                bytes += static_cast<char>(second);
            // The explicit size keeps zero bytes in the text; without it the wide form would end
            // early and the two forms would be given different input.
            const QString wide = QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
            const bool valid = IsValidHexEntry(bytes);
            QCOMPARE(IsValidHexEntry(wide), valid);
            if (!valid)
                continue;
            ++accepted;
            const int value = ParseHexEntry(bytes);
            QVERIFY2(value >= 0 && value <= 255, bytes.c_str());
            QCOMPARE(ParseHexEntry(wide), value);
        }
    }
    // 16 one-character texts and 16 x 16 two-character texts.
    QCOMPARE(accepted, 16 + 256);
}

void TestHexEntry::formatting_data() {
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("0 one character") << 0u << "0";
    QTest::newRow("5 no leading zero") << 5u << "5";
    QTest::newRow("10") << 10u << "A";
    QTest::newRow("11") << 11u << "B";
    QTest::newRow("65") << 65u << "41";
    QTest::newRow("160") << 160u << "A0";
    QTest::newRow("255") << 255u << "FF";
    // 256 is 0x100, whose low byte is 0, and zero is written as one character, not as an empty
    // text.
    QTest::newRow("256 keeps the low byte") << 256u << "0";
    QTest::newRow("0x1A5 keeps the low byte") << 0x1A5u << "A5";
    QTest::newRow("all bits") << 0xFFFFFFFFu << "FF";
}

void TestHexEntry::formatting() {
    QFETCH(uint, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatHexByte(value)), text);
    QCOMPARE(FormatHexByteQString(value), text);
}

void TestHexEntry::everyByteSurvivesFormatAndParse() {
    for (unsigned value = 0; value < 256; ++value) {
        const std::string text = FormatHexByte(value);
        QVERIFY2(IsValidHexEntry(text), text.c_str());
        QCOMPARE(ParseHexEntry(text), int(value));
    }
    // The way back is not exact for texts: "0B" parses to 11, and 11 is written without its
    // leading zero.
    QCOMPARE(FormatHexByte(unsigned(ParseHexEntry("0B"))), std::string("B"));
}

// Runs on a QCoreApplication, so no display is needed. The .moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestHexEntry)
#include "test_hex_entry.moc"
