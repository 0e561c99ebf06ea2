// The go to code dialog's OK rule: which texts go to a code and which are refused.

#include "document/go_to_code_logic.h"
#include "resources/resource_ids.h"
#include "tests/common/message_recorder.h"

#include <QTest>

// GoToTypedCode gets the typed text and a function to call with the code. The test passes a
// function that records its calls, so it sees both whether and how often a code is reached.
class TestGoToCodeLogic : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void typedCode_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("code"); // -1: refused
        QTest::newRow("41") << QByteArray("41") << 0x41;
        QTest::newRow("0") << QByteArray("0") << 0;
        QTest::newRow("00") << QByteArray("00") << 0;
        QTest::newRow("FF") << QByteArray("FF") << 255;
        // One digit is enough and counts as the low one: F is 15, the same as 0F.
        QTest::newRow("F") << QByteArray("F") << 15;
        QTest::newRow("0F") << QByteArray("0F") << 15;
        QTest::newRow("empty") << QByteArray("") << -1;
        QTest::newRow("lower case f") << QByteArray("f") << -1;
        // The whole text has to be valid. A reader that stops at the first bad character would
        // take this as 1.
        QTest::newRow("1G") << QByteArray("1G") << -1;
        QTest::newRow("blank before digit") << QByteArray(" 1") << -1;
        QTest::newRow("blank after digit") << QByteArray("1 ") << -1;
    }

    void typedCode() {
        QFETCH(QByteArray, text);
        QFETCH(int, code);
        MessageRecorder messages;
        std::vector<int> reached;
        const bool went = GoToTypedCode(text.toStdString(), [&](int c) { reached.push_back(c); });
        // Code 0 is valid, so the marker for a refused text is negative and the test is for zero
        // or more.
        QCOMPARE(went, code >= 0);
        if (code >= 0) {
            QCOMPARE(reached, (std::vector<int>{code}));
            QVERIFY(messages.Ids().empty());
        } else {
            // A refused text must not move anywhere, not even to code 0, and gives exactly one
            // error.
            QVERIFY(reached.empty());
            QCOMPARE(messages.Ids(), (std::vector<int>{res::IDS_INVALID_CODE}));
            QCOMPARE(messages.Messages().front().icon, MessageIcon::Error);
            QCOMPARE(messages.Messages().front().buttons, MessageButtons::Ok);
        }
    }
};

QTEST_GUILESS_MAIN(TestGoToCodeLogic)
#include "test_go_to_code_logic.moc"
