// A random run of creations, deletions and saves against a model of what the lists must
// hold; after every step a fresh start must read exactly that.

#include "document/pccartela_doc.h"
#include "platform/string_table.h"
#include "tests/common/fixture_installation.h"
#include "tests/common/message_recorder.h"
#include "tests/document/started_document.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The position in the model's vector plus one is the code page number expected in the document.
struct ModelPage {
    std::string displayName;
    QByteArray pair;
};

} // namespace

// Each step changes the installation and the model alike through one started document, then a
// second start compares the two in full. An error that only shows after several renumberings is
// thus caught at the step that caused it.
class TestCreateDeleteSequence : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        SetStringLoader([](int id) { return "string " + std::to_string(id); });
    }

    void randomSequenceMatchesTheModel_data() {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << quint32(1);
        QTest::newRow("seed 2024") << quint32(2024);
    }

    void randomSequenceMatchesTheModel() {
        QFETCH(quint32, seed);
        // A fixed seed repeats the same sequence of steps, so a failure can be reproduced from the
        // row name and the step number.
        QRandomGenerator random(seed);
        FixtureInstallation fixture;
        fixture.Install({{"Base (37)", "CP037", 37}, {"Other (273)", "CP273", 273}});
        std::vector<ModelPage> model{{"Base (37)", FixtureInstallation::MakePair(1)},
                                     {"Other (273)", FixtureInstallation::MakePair(2)}};
        MessageRecorder messages;
        int created = 0;

        for (int step = 0; step < 50; ++step) {
            auto document = StartDocument();
            QVERIFY(document);
            const int choice = random.bounded(10);
            // Of ten equally likely choices, five create, three delete and two save. With only two
            // pages left a creation is forced, so a deletion starts from at least three and there
            // is always a page that is not open.
            if (choice < 5 || model.size() < 3) {
                const int base = random.bounded(static_cast<int>(model.size()));
                const int number = 30 + random.bounded(5);
                // The counter is never reset, so display names stay unique although the numbers,
                // 30 to 34, repeat.
                const std::string name = "Page" + std::to_string(++created);
                document->CreateCodePage({model[base].displayName, name, 819, number});
                // A new page is appended at the end and starts with a copy of its base's pair.
                // Later changes to either must not reach the other.
                model.push_back({name + " (" + std::to_string(number) + ")", model[base].pair});
            } else if (choice < 8) {
                int victim = random.bounded(static_cast<int>(model.size()));
                // Deleting the open page is refused, so the next one is taken, wrapping from the
                // last to the first.
                if (model[victim].displayName == document->CurrentName())
                    victim = (victim + 1) % static_cast<int>(model.size());
                document->DeleteCodePage(model[victim].displayName);
                model.erase(model.begin() + victim);
            } else {
                const int page = random.bounded(static_cast<int>(model.size()));
                document->SwitchToCodePage(model[page].displayName);
                const int code = random.bounded(256);
                const unsigned value = random.bounded(256);
                document->SetShownEntry(code, value);
                QVERIFY(document->SaveTables());
                model[page].pair[code] = static_cast<char>(value);
            }
            QVERIFY2(messages.Ids().empty(), qPrintable(QString("step %1").arg(step)));
            // The document is destroyed first, so the restart sees only what was really written.
            document.reset();

            auto restarted = StartDocument();
            QVERIFY(restarted);
            QCOMPARE(restarted->CodePageCount(), static_cast<int>(model.size()));
            for (size_t i = 0; i < model.size(); ++i) {
                QCOMPARE(restarted->CodePageNameAt(static_cast<int>(i) + 1), model[i].displayName);
                restarted->SwitchToCodePage(model[i].displayName);
                QCOMPARE(restarted->CurrentIndex(), static_cast<int>(i) + 1);
                // Pairs of untouched pages are compared too, which reveals a save that went to the
                // wrong repository.
                QCOMPARE(ShownPair(*restarted), model[i].pair);
            }
            QVERIFY2(messages.Ids().empty(), qPrintable(QString("restart after step %1").arg(step)));
        }
    }
};

QTEST_GUILESS_MAIN(TestCreateDeleteSequence)
#include "test_create_delete_sequence.moc"
