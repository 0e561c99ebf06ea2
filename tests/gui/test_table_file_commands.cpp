// File > Import Tables and Export Tables in the main window: the menu entries, the question
// with the number of changed entries, one edit that Save stores, the export of unsaved
// tables, and the messages for a file that cannot be read or written.

#include "dialogs/table_file_commands.h"
#include "exchange/table_file.h"
#include "resources/resource_ids.h"
#include "tests/gui/started_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <deque>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Shown {
    int id;
    std::string detail;
};

// Records each numbered message with its detail, and answers the questions in turn.
class DetailRecorder {
public:
    DetailRecorder() {
        m_previous = SetMessageHandler([this](int id, MessageIcon, MessageButtons buttons) {
            shown.push_back({id, TakeMessageDetail()});
            if (buttons == MessageButtons::Ok)
                return MessageAnswer::Ok;
            const MessageAnswer next = answers.empty() ? MessageAnswer::No : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return next;
        });
    }
    ~DetailRecorder() { SetMessageHandler(std::move(m_previous)); }

    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;

private:
    MessageHandler m_previous;
};

QByteArray pairOf(const PCCartelaDoc& document) {
    const ByteTable pair = document.TablePair();
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

Q_DECLARE_METATYPE(exchange::TableFormat)

class TestTableFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    std::optional<TableFileChoice> m_choice;
    bool m_askedForImport = false;

    void choose(const QString& name, exchange::TableFormat format) {
        m_choice = TableFileChoice{m_files.path() + "/" + name, format};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(LoadLanguageForTests());
        SetTableFileChooser([this](QWidget*, bool forImport) {
            m_askedForImport = forImport;
            return m_choice;
        });
    }

    void cleanupTestCase() { SetTableFileChooser(nullptr); }

    void theFileMenuOffersBothCommands() {
        StartedWindow window;
        QVERIFY(window.Ready());
        QMenu* file = window.frame->menuBar()->actions().front()->menu();
        QVERIFY(file);
        QStringList texts;
        for (QAction* action : file->actions())
            texts << action->text();
        QVERIFY2(texts.contains("&Import Tables...") && texts.contains("Ex&port Tables..."), qPrintable(texts.join('|')));
        QVERIFY(window.frame->Action(res::ID_IMPORT_TABLES)->isEnabled());
    }

    void anImportAsksWithTheCountAndIsOneEditThatSaveStores() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        const QByteArray stored = *window.fixture.StoredPair("CP273");
        const QByteArray incoming = FixtureInstallation::MakePair(7);
        writeFile(m_files.path() + "/in.bin", incoming);
        choose("in.bin", exchange::TableFormat::Binary);

        // No: nothing changes.
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QVERIFY(m_askedForImport);
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_IMPORT_CONFIRM);
        QCOMPARE(messages.shown[0].detail, std::string("512 of the 512 entries change (file in.bin)."));
        QVERIFY(!window.document->IsModified());
        QCOMPARE(pairOf(*window.document), stored);

        // Yes: both tables replaced, shown at once, stored on Save.
        messages.answers.push_back(MessageAnswer::Yes);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QVERIFY(window.document->IsModified());
        QCOMPARE(pairOf(*window.document), incoming);
        QCOMPARE(window.CellText(1, 1), QString::number(static_cast<unsigned char>(incoming[0]), 16).toUpper());
        QCOMPARE(*window.fixture.StoredPair("CP273"), stored);
        window.frame->Action(res::ID_FILE_SAVE)->trigger();
        QCOMPARE(*window.fixture.StoredPair("CP273"), incoming);
        QVERIFY(!window.document->IsModified());
    }

    void aFileThatCannotBeReadChangesNothing() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        const QByteArray before = pairOf(*window.document);
        writeFile(m_files.path() + "/bad.ttbl", "00 01 zz\n");
        choose("bad.ttbl", exchange::TableFormat::HexText);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_IMPORT_FAILED);
        QCOMPARE(QString::fromStdString(messages.shown[0].detail),
                 m_files.path() + "/bad.ttbl: line 1, column 7: \"zz\" is not a two-digit hex byte");
        QVERIFY(!window.document->IsModified());
        QCOMPARE(pairOf(*window.document), before);
    }

    void anExportWritesTheTablesSavedOrNot() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        window.document->SetShownEntry(0x41, 0x99);  // not saved
        choose("out.ucm", exchange::TableFormat::Ucm);
        window.frame->Action(res::ID_EXPORT_TABLES)->trigger();
        QVERIFY(!m_askedForImport);
        QVERIFY(messages.shown.empty());
        exchange::TablePair read{};
        std::string error;
        QVERIFY2(exchange::ReadTableFile((m_files.path() + "/out.ucm").toStdString(), exchange::TableFormat::Ucm,
                                         {"", 273, 819}, read, error), error.c_str());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(read.data()), 512), pairOf(*window.document));
        QCOMPARE(int(read[0x41]), 0x99);

        choose("no/such/folder/out.ttbl", exchange::TableFormat::HexText);
        window.frame->Action(res::ID_EXPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_EXPORT_FAILED);
        QVERIFY(QString::fromStdString(messages.shown[0].detail).startsWith(m_files.path() + "/no/such/folder/out.ttbl: could not be written"));
    }

    void anExportNeverGoesThroughAnotherUsersLink() {
        // Export Tables writes as the tool's export does: another user's link is not followed.
        const passwd* nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
        if (!nobody)
            QSKIP("needs root, to make a link of another user");
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        const QString target = m_files.path() + "/not-for-export.conf";
        const QByteArray link = QFile::encodeName(m_files.path() + "/planted.bin");
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        QCOMPARE(::lchown(link.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        choose("planted.bin", exchange::TableFormat::Binary);
        window.frame->Action(res::ID_EXPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_EXPORT_FAILED);
        QVERIFY2(QString::fromStdString(messages.shown[0].detail).contains("a symbolic link of another user"),
                 messages.shown[0].detail.c_str());
        QVERIFY(!QFile::exists(target));
        QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
    }

    void theFormatComesFromTheExtensionOrTheFilter_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<exchange::TableFormat>("filter");
        QTest::addColumn<bool>("forImport");
        QTest::addColumn<QString>("resolvedPath");
        QTest::addColumn<exchange::TableFormat>("format");
        using F = exchange::TableFormat;
        QTest::newRow("extension over filter") << "/t/a.ucm" << F::HexText << true << "/t/a.ucm" << F::Ucm;
        QTest::newRow("upper-case extension") << "/t/A.TTBL" << F::Binary << true << "/t/A.TTBL" << F::HexText;
        QTest::newRow("unknown extension: the filter") << "/t/a.txt" << F::Binary << true << "/t/a.txt" << F::Binary;
        QTest::newRow("C source is not read: the filter") << "/t/a.h" << F::HexText << true << "/t/a.h" << F::HexText;
        QTest::newRow("export without extension gets the filter's") << "/t/a" << F::Ucm << false << "/t/a.ucm" << F::Ucm;
        QTest::newRow("export of C source") << "/t/tables" << F::CSource << false << "/t/tables.h" << F::CSource;
        QTest::newRow("export by extension") << "/t/a.c" << F::Binary << false << "/t/a.c" << F::CSource;
    }

    void theFormatComesFromTheExtensionOrTheFilter() {
        QFETCH(QString, path);
        QFETCH(exchange::TableFormat, filter);
        QFETCH(bool, forImport);
        QFETCH(QString, resolvedPath);
        QFETCH(exchange::TableFormat, format);
        const TableFileChoice choice = ResolveTableFileChoice(path, filter, forImport);
        QCOMPARE(choice.path, resolvedPath);
        QCOMPARE(choice.format, format);
    }
};

QTEST_MAIN(TestTableFileCommands)
#include "test_table_file_commands.moc"
