// Bytes through one table: every code reaches its entry, in place as well as copied.

#include "standards/byte_conversion.h"

#include <QTest>

#include <numeric>
#include <vector>

using namespace standards;

class TestByteConversion : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyCodeGivesItsEntry_data();
    void everyCodeGivesItsEntry();
    void convertsInPlace();
    void leavesBytesPastTheCountAlone_data();
    void leavesBytesPastTheCountAlone();
};

void TestByteConversion::everyCodeGivesItsEntry_data() {
    QTest::addColumn<int>("shift");
    // A table that moves every code, and one that sends every code to the same byte.
    QTest::newRow("rotated") << 77;
    QTest::newRow("identity") << 0;
}

void TestByteConversion::everyCodeGivesItsEntry() {
    QFETCH(int, shift);
    unsigned char table[kTableBytes];
    for (int code = 0; code < kTableBytes; ++code)
        table[code] = static_cast<unsigned char>((code + shift) % kTableBytes);
    // Longer than a vector register and not a multiple of one.
    std::vector<unsigned char> in(3 * kTableBytes + 5);
    for (std::size_t i = 0; i < in.size(); ++i)
        in[i] = static_cast<unsigned char>((i * 31) % kTableBytes);
    std::vector<unsigned char> out(in.size());
    ConvertBytes(table, in.data(), out.data(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i)
        QCOMPARE(int(out[i]), (int(in[i]) + shift) % kTableBytes);
}

void TestByteConversion::convertsInPlace() {
    unsigned char table[kTableBytes];
    for (int code = 0; code < kTableBytes; ++code)
        table[code] = static_cast<unsigned char>(255 - code);
    std::vector<unsigned char> data(kTableBytes);
    std::iota(data.begin(), data.end(), 0);
    ConvertBytes(table, data.data(), data.data(), data.size());
    for (int code = 0; code < kTableBytes; ++code)
        QCOMPARE(int(data[code]), 255 - code);
}

void TestByteConversion::leavesBytesPastTheCountAlone_data() {
    QTest::addColumn<int>("count");
    // Nothing, less than a vector register, one, one and a piece, just short of two.
    for (const int count : {0, 5, 64, 70, 127})
        QTest::newRow(qPrintable(QString::number(count))) << count;
}

void TestByteConversion::leavesBytesPastTheCountAlone() {
    QFETCH(int, count);
    unsigned char table[kTableBytes] = {};
    std::vector<unsigned char> in(200, 1);
    std::vector<unsigned char> out(200, 0xAA);
    ConvertBytes(table, in.data(), out.data(), static_cast<std::size_t>(count));
    QCOMPARE(std::vector<unsigned char>(out.begin(), out.begin() + count), std::vector<unsigned char>(count, 0));
    QCOMPARE(std::vector<unsigned char>(out.begin() + count, out.end()), std::vector<unsigned char>(200 - count, 0xAA));
}

QTEST_APPLESS_MAIN(TestByteConversion)
#include "test_byte_conversion.moc"
