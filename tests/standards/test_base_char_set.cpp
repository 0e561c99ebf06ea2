// The characters of single-byte sets as ICU defines them.

#include "standards/base_char_set.h"

#include <QTest>

using namespace standards;

// Checks the step from a character set's number to the name of its ICU converter, and the step
// from a converter's name to the characters of its single bytes. The tests take their input from
// data rows and call the two functions separately, so a wrong name does not hide a wrong
// character. Converters that are unknown or need several bytes per character must give no
// characters at all.
class TestBaseCharSet : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void converterNames_data();
    void converterNames();
    void knownCharacters_data();
    void knownCharacters();
    void unknownOrMultiByteConvertersGiveNothing_data();
    void unknownOrMultiByteConvertersGiveNothing();
};

void TestBaseCharSet::converterNames_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::newRow("819") << 819 << "ISO-8859-1";
    QTest::newRow("1252") << 1252 << "windows-1252";
    // A number without a special name becomes "ibm-" and the number.
    QTest::newRow("850") << 850 << "ibm-850";
}

void TestBaseCharSet::converterNames() {
    QFETCH(int, number);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(BaseCharSetConverterName(number)), name);
}

void TestBaseCharSet::knownCharacters_data() {
    QTest::addColumn<QString>("converter");
    QTest::addColumn<int>("byte");
    QTest::addColumn<uint>("character");
    QTest::newRow("latin-1 A") << "ISO-8859-1" << 0x41 << 0x41u;
    QTest::newRow("latin-1 80 is a control") << "ISO-8859-1" << 0x80 << 0x80u;
    QTest::newRow("latin-1 Ä") << "ISO-8859-1" << 0xC4 << 0xC4u;
    // The same byte is a control in the Latin-1 row above, so these two rows tell the sets apart.
    QTest::newRow("1252 euro") << "windows-1252" << 0x80 << 0x20ACu;
    QTest::newRow("ibm-37 A") << "ibm-37" << 0xC1 << 0x41u;
    QTest::newRow("ibm-37 space") << "ibm-37" << 0x40 << 0x20u;
    QTest::newRow("ibm-273 Ä") << "ibm-273" << 0x4A << 0xC4u;
    QTest::newRow("ibm-1140 euro") << "ibm-1140" << 0x9F << 0x20ACu;
}

void TestBaseCharSet::knownCharacters() {
    QFETCH(QString, converter);
    QFETCH(int, byte);
    QFETCH(uint, character);
    const auto characters = SingleByteCharacters(converter.toStdString());
    // Must come before the access below, which needs a value to be there.
    QVERIFY(characters.has_value());
    QCOMPARE(uint((*characters)[byte]), character);
}

void TestBaseCharSet::unknownOrMultiByteConvertersGiveNothing_data() {
    QTest::addColumn<QString>("converter");
    QTest::newRow("no such converter") << "ibm-99999";
    QTest::newRow("utf-8") << "UTF-8";
    // Some of its characters take one byte, yet the set as a whole is refused.
    QTest::newRow("shift-jis") << "Shift_JIS";
}

void TestBaseCharSet::unknownOrMultiByteConvertersGiveNothing() {
    QFETCH(QString, converter);
    QVERIFY(!SingleByteCharacters(converter.toStdString()).has_value());
}

QTEST_GUILESS_MAIN(TestBaseCharSet)
#include "test_base_char_set.moc"
