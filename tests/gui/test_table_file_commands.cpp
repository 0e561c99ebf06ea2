// File > Import Tables and Export Tables in the main window: the menu entries, the question
// with the number of changed entries, one edit that Save stores, the export of unsaved
// tables, and the messages for a file that cannot be read or written.

#include "dialogs/pcdialog_launcher.h"
#include "dialogs/table_file_commands.h"
#include "exchange/table_file.h"
#include "resources/resource_ids.h"
#include "tests/gui/started_window.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>

#include <deque>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the table import and export commands through a real main window, with the file dialog and
// the message boxes replaced by callbacks. A test names a file with `choose`, queues its answers
// in a `DetailRecorder`, triggers the menu action, and then compares three places: the messages
// recorded, the pair held by the document, and the pair stored in the fixture. The choice has to
// be made before the trigger, because the chooser callback reads `m_choice` while the command
// runs. The chooser state and the temporary folder belong to the test object and carry over from
// one test to the next, while windows and recorders are made anew.
struct Shown {
    int id;
    std::string detail;
};

// Records each numbered message with its detail, and answers the questions in turn.
class DetailRecorder {
public:
    // The handler captures `this`, so the recorder must stay where it was built for as long as the
    // handler is installed. The handler it replaces is kept for the destructor.
    DetailRecorder() {
        m_previous = SetMessageHandler([this](int id, MessageIcon, MessageButtons buttons) {
            // The detail is taken inside the handler, so that it is stored together with the id it
            // came with.
            shown.push_back({id, TakeMessageDetail()});
            // A box with only an OK button uses up no queued answer, so tests queue answers for
            // questions alone.
            if (buttons == MessageButtons::Ok)
                return MessageAnswer::Ok;
            // A question with no answer left gets No. Tests that only look at the wording of the
            // import question queue nothing and leave the tables as they were.
            const MessageAnswer next = answers.empty() ? MessageAnswer::No : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return next;
        });
    }
    // Puts the earlier handler back before the captured `this` dies. Tests declare the recorder
    // after the window, so it is destroyed first.
    ~DetailRecorder() { SetMessageHandler(std::move(m_previous)); }

    // Grows over the recorder's whole life. A test that triggers two commands sees the messages of
    // both, in order.
    std::vector<Shown> shown;
    std::deque<MessageAnswer> answers;

private:
    MessageHandler m_previous;
};

// Copies the document's two tables into one array, which later edits to the document do not
// change. The first 256 bytes are the table whose entry 0x41 is byte 0x41. A document without a
// pair gives an empty array, which compares unequal to a real pair.
QByteArray pairOf(const PCCartelaDoc& document) {
    const std::optional<standards::TablePair>& pair = document.TablePair();
    if (!pair)
        return {};
    return QByteArray(reinterpret_cast<const char*>(pair->data()), static_cast<qsizetype>(pair->size()));
}

// A failing QVERIFY here returns from this helper only; the test is marked as failed but its
// caller runs on. The file is flushed and closed when `file` goes out of scope, so the command
// that follows reads the complete bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// Lets the enum be stored in a QVariant, which the data columns and QFETCH of the format test use.
// The macro has to stand outside the namespaces.
Q_DECLARE_METATYPE(exchange::TableFormat)

class TestTableFileCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;
    // What the replaced file dialog returns. Empty stands for a dialog that was cancelled.
    std::optional<TableFileChoice> m_choice;
    bool m_askedForImport = false;
    // Counts how often a command asked for a file, so a test can also show that no dialog came up.
    int m_chooserCalls = 0;

    // Only sets what the next dialog returns. The name may include folders that do not exist,
    // which is how the tests make a write fail.
    void choose(const QString& name, exchange::TableFormat format) {
        m_choice = TableFileChoice{m_files.path() + "/" + name, format};
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(LoadLanguageForTests());
        // The callback hands out `m_choice` as it is at the time of the call, so one installation
        // serves all the tests.
        SetTableFileChooser([this](QWidget*, bool forImport) {
            m_askedForImport = forImport;
            ++m_chooserCalls;
            return m_choice;
        });
    }

    // The callback holds `this`, so it is taken out before the test object goes away.
    void cleanupTestCase() { SetTableFileChooser(nullptr); }

    void theFileMenuOffersBothCommands() {
        StartedWindow window;
        QVERIFY(window.Ready());
        // Relies on File being the first menu of the bar.
        QMenu* file = window.frame->menuBar()->actions().front()->menu();
        QVERIFY(file);
        QStringList texts;
        for (QAction* action : file->actions())
            texts << action->text();
        // The texts are compared with their ampersands, so moving a mnemonic to another letter
        // fails here too.
        QVERIFY2(texts.contains("&Import Tables...") && texts.contains("Ex&port Tables..."), qPrintable(texts.join('|')));
        QVERIFY(window.frame->Action(res::ID_IMPORT_TABLES)->isEnabled());
    }

    void theCountIsWordedForOneAndForMore_data() {
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("detail");
        // A changed entry no longer comes back, which the question says too.
        QTest::newRow("one") << 1
                             << "1 of the 512 entries changes (file in.bin). 2 entries of the file's tables do not "
                                "translate back to their code; the round-trip check lists them.";
        QTest::newRow("two") << 2
                             << "2 of the 512 entries change (file in.bin). 4 entries of the file's tables do not "
                                "translate back to their code; the round-trip check lists them.";
    }

    void theCountIsWordedForOneAndForMore() {
        QFETCH(int, changed);
        QFETCH(QString, detail);
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        QByteArray incoming = *window.fixture.StoredPair("CP273");
        // Flipping the lowest bit gives entry 100 a value v^1 that another code already has. Code
        // 100 then no longer comes back, and neither does v, whose reverse entry still leads to
        // 100. One change thus makes 2 one-way entries, and two changes make 4.
        for (int i = 0; i < changed; ++i)
            incoming[100 + i] = static_cast<char>(incoming[100 + i] ^ 0x01);
        writeFile(m_files.path() + "/in.bin", incoming);
        choose("in.bin", exchange::TableFormat::Binary);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(messages.shown[0].detail), detail);
    }

    void theFileDialogOffersEveryFormatAndAll_data() {
        QTest::addColumn<bool>("forImport");
        QTest::newRow("import") << true;
        QTest::newRow("export") << false;
    }

    void theFileDialogOffersEveryFormatAndAll() {
        QFETCH(bool, forImport);
        const QStringList filters = TableFileFilters(forImport);
        // Checked first, because `front()` and `back()` below need a list that is not empty.
        QVERIFY2(filters.size() >= 4, qPrintable(filters.join('|')));
        QVERIFY2(filters.front().startsWith("All table files (*.ttbl *.ucm *.bin"), qPrintable(filters.front()));
        QCOMPARE(filters.back(), QString("All files (*)"));
        QVERIFY(filters.contains(language::String(res::IDS_FILTER_UCM)));
        // C source is read as well as written; a character map only read.
        QVERIFY(filters.contains(language::String(res::IDS_FILTER_C_SOURCE)));
        QVERIFY(filters.front().contains("*.c"));
        // The character map filter has to be there for an import and missing for an export, so one
        // comparison with `forImport` covers both rows.
        QCOMPARE(filters.contains(language::String(res::IDS_FILTER_CHARMAP)), forImport);
    }

    void anExportStartsWithTheCodePagesName() {
        StartedWindow window;
        QVERIFY(window.Ready());
        QCOMPARE(DefaultTableFileName(*window.document), QString("Beta (273).ttbl"));
        installation::CodePageProperties properties = *window.document->OpenProperties();
        // A slash in the name would be taken as a folder separator in a path, so it has to come
        // out as an underscore.
        properties.name = "EBCDIC/ANSI";
        window.document->SetOpenProperties(properties);
        window.frame->OnCommand(res::ID_FILE_SAVE);
        QCOMPARE(DefaultTableFileName(*window.document), QString("EBCDIC_ANSI (273).ttbl"));
    }

    void anImportAsksWithTheCountAndIsOneEditThatSaveStores() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        const QByteArray stored = *window.fixture.StoredPair("CP273");
        // This pair differs from the stored one in all 512 entries and translates back completely,
        // so the question below carries no sentence about one-way entries.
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
        QCOMPARE(window.frame->statusBar()->currentMessage(), QString());

        // Yes: both tables replaced, shown at once, stored on Save.
        messages.answers.push_back(MessageAnswer::Yes);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QCOMPARE(window.frame->statusBar()->currentMessage(), QString("Imported in.bin into Beta (273); saved with Save."));
        QVERIFY(window.document->IsModified());
        QCOMPARE(pairOf(*window.document), incoming);
        // The cast matters where `char` is signed: a byte such as C1 would otherwise be printed as
        // FFFFFFC1.
        QCOMPARE(window.CellText(1, 1), QString::asprintf("%02X", static_cast<unsigned char>(incoming[0])));
        // The import has changed the document only. The stored pair must stay the old one until
        // Save runs.
        QCOMPARE(*window.fixture.StoredPair("CP273"), stored);
        window.frame->Action(res::ID_FILE_SAVE)->trigger();
        QCOMPARE(*window.fixture.StoredPair("CP273"), incoming);
        QVERIFY(!window.document->IsModified());
    }

    // A one-table file whose entries repeat comes in; the question says how many entries the
    // round-trip check will list.
    void anImportOfATableWithRepeatsTellsTheOneWayEntries() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        // One table of 256 bytes in which the upper half repeats the lower: 0x01 and 0x81 both
        // give 0x01, so at most one of the two can come back.
        QByteArray sevenBit;
        for (int i = 0; i < 256; ++i)
            sevenBit += char(i & 0x7F);
        writeFile(m_files.path() + "/seven.bin", sevenBit);
        choose("seven.bin", exchange::TableFormat::Binary);
        messages.answers.push_back(MessageAnswer::Yes);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_IMPORT_CONFIRM);
        const QByteArray now = pairOf(*window.document);
        // Only the first half is compared, since the file holds just that table.
        QCOMPARE(now.left(256), sevenBit);
        // The number of changed entries at the start of the text is left open; the file name and
        // the one-way count are fixed.
        QVERIFY2(QString::fromStdString(messages.shown[0].detail)
                     .endsWith(" entries change (file seven.bin). 125 entries of the file's tables do not translate "
                               "back to their code; the round-trip check lists them."),
                 messages.shown[0].detail.c_str());
        window.document->OnCommand(res::ID_SHOW_EBCDIC_TO_ANSI);
        // The list must have as many entries as the question announced, so the two counts have to
        // change together.
        QCOMPARE(int(window.document->BuildRoundTripList().size()), 125);
    }

    void aFileThatCannotBeReadChangesNothing() {
        StartedWindow window;
        QVERIFY(window.Ready());
        DetailRecorder messages;
        const QByteArray before = pairOf(*window.document);
        // Columns count from 1: "00" is at 1, "01" at 4 and "zz" at 7, which is the column the
        // message must name.
        writeFile(m_files.path() + "/bad.ttbl", "00 01 zz\n");
        choose("bad.ttbl", exchange::TableFormat::HexText);
        window.frame->Action(res::ID_IMPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_IMPORT_FAILED);
        QCOMPARE(QString::fromStdString(messages.shown[0].detail),
                 m_files.path() + "/bad.ttbl: line 1, column 7: \"zz\" is not a hex byte");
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
        // The comparison above would also pass if the edit had never reached the document, so the
        // edited entry is checked by its value.
        QCOMPARE(int(read[0x41]), 0x99);
        // The status bar says what was done.
        QCOMPARE(window.frame->statusBar()->currentMessage(), QString("Exported the tables of Beta (273) to out.ucm."));

        // The text of the successful export would still be in the status bar and hide whether the
        // failing one wrote a message.
        window.frame->statusBar()->clearMessage();
        choose("no/such/folder/out.ttbl", exchange::TableFormat::HexText);
        window.frame->Action(res::ID_EXPORT_TABLES)->trigger();
        QCOMPARE(window.frame->statusBar()->currentMessage(), QString());
        // The first export showed no message, so the one counted here comes from the failing
        // export.
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_EXPORT_FAILED);
        QVERIFY(QString::fromStdString(messages.shown[0].detail).startsWith(m_files.path() + "/no/such/folder/out.ttbl: could not be written"));
    }

    void aSaveAfterCartelaToolImportAsksFirst_data() {
        // The answer travels as an int and is cast back in the test, so the message enum needs no
        // metatype declaration.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("exportTo");  // the file chosen when the export is offered; "" cancels
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("loadsTheTools");
        QTest::addColumn<bool>("exported");
        // A file is named here and in the Cancel row although no export may be offered. If one ran
        // by mistake, mine.bin would appear and the test would fail.
        QTest::newRow("Yes overwrites the import") << int(MessageAnswer::Yes) << "mine.bin" << true << false << false;
        QTest::newRow("No exports the edits, then loads the import")
            << int(MessageAnswer::No) << "mine.bin" << false << true << true;
        QTest::newRow("No without a file loads the import") << int(MessageAnswer::No) << "" << false << true << false;
        // After a failed export the window holds the only copy of the edits, so the stored tables
        // must not be loaded over them.
        QTest::newRow("No with a failing export loads nothing")
            << int(MessageAnswer::No) << "no/such/folder/mine.bin" << false << false << false;
        QTest::newRow("Cancel keeps editing") << int(MessageAnswer::Cancel) << "mine.bin" << false << false << false;
    }

    void aSaveAfterCartelaToolImportAsksFirst() {
        QFETCH(int, answer);
        QFETCH(QString, exportTo);
        QFETCH(bool, saved);
        QFETCH(bool, loadsTheTools);
        QFETCH(bool, exported);
        StartedWindow window;
        QVERIFY(window.Ready());
        // The document keeps a pointer to this local object, which is destroyed before the window.
        // The pointer is therefore cleared at the end of the test.
        PCCartelaDialogLauncher launcher;
        window.document->SetDialogLauncher(&launcher);
        DetailRecorder messages;
        const QByteArray opened = pairOf(*window.document);

        // cartela-tool changes C1 while the window shows the code page unchanged.
        QByteArray tools = opened;
        tools[0xC1] = char(0x42);
        writeFile(m_files.path() + "/mod.bin", tools);
        QProcess tool;
        // Runs as a separate process, so the stored tables change without the window taking part.
        tool.start(CARTELA_TOOL, {"import", "Beta (273)", m_files.path() + "/mod.bin"});
        QVERIFY(tool.waitForFinished(60000));
        // The exit code means something only after a normal exit, so both are checked.
        QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(tool.readAllStandardError())));
        QCOMPARE(*window.fixture.StoredPair("CP273"), tools);
        // The window must still show the old value. A cell's row and column are the two hex digits
        // of its code plus one, the headings coming first: C1 is at row 12 + 1 = 13, column 1 + 1
        // = 2.
        QCOMPARE(window.CellText(13, 2), QString::number(TestEntry(0xC1), 16).toUpper());

        // The user types 44 into C3 and saves.
        window.Select(0xC3);
        QTest::keyClicks(window.view->Editor(), "44");
        // Built from the tables as opened, so it has 44 at C3 but not the 42 the tool put at C1.
        // `mine` and `tools` therefore differ in two entries, and each check below can tell which
        // one it sees.
        QByteArray mine = opened;
        mine[0xC3] = char(0x44);
        messages.answers.push_back(static_cast<MessageAnswer>(answer));
        if (exportTo.isEmpty())
            m_choice.reset();
        else
            choose(exportTo, exchange::TableFormat::Binary);
        // The folder is shared by the data rows, so a file exported by an earlier row would be
        // mistaken for one from this row. The call count is reset for the same reason.
        QFile::remove(m_files.path() + "/mine.bin");
        m_chooserCalls = 0;
        window.frame->statusBar()->clearMessage();
        window.frame->Action(res::ID_FILE_SAVE)->trigger();

        QVERIFY(!messages.shown.empty());
        QCOMPARE(messages.shown[0].id, res::IDS_STORED_TABLES_CHANGED);
        QCOMPARE(messages.shown[0].detail, std::string("\"Beta (273)\""));
        const bool exportOffered = answer == int(MessageAnswer::No);
        // Only No leads to the file dialog, and it must come up just once.
        QCOMPARE(m_chooserCalls, exportOffered ? 1 : 0);
        // A second message is due only if the export was offered and its folder does not exist.
        QCOMPARE(messages.shown.size(), std::size_t(exportTo.startsWith("no/") && exportOffered ? 2 : 1));
        if (messages.shown.size() == 2)
            QCOMPARE(messages.shown[1].id, res::IDS_EXPORT_FAILED);
        QFile exportedFile(m_files.path() + "/mine.bin");
        QCOMPARE(exportedFile.exists(), exported);
        if (exported) {
            QVERIFY(exportedFile.open(QIODevice::ReadOnly));
            QCOMPARE(exportedFile.readAll(), mine);
        }

        // Only Yes writes to the store, and it replaces the whole pair: the tool's change at C1 is
        // lost with it.
        QCOMPARE(*window.fixture.StoredPair("CP273"), saved ? mine : tools);
        QCOMPARE(window.frame->statusBar()->currentMessage(),
                 saved ? QString("Saved the tables of Beta (273).") : QString());
        // The window ends up with the tool's tables only after a No whose export succeeded or was
        // cancelled. Then C1 shows 42 and C3 its opened value; otherwise C3 shows 44 and C1 its
        // opened value.
        const QByteArray shown = saved || !loadsTheTools ? mine : tools;
        QCOMPARE(pairOf(*window.document), shown);
        QCOMPARE(window.CellText(13, 2), QString::number(static_cast<unsigned char>(shown[0xC1]), 16).toUpper());
        QCOMPARE(window.CellText(13, 4), QString::number(static_cast<unsigned char>(shown[0xC3]), 16).toUpper());
        // The edits remain unsaved after Cancel and after the failed export. In the other rows
        // they were either stored or replaced by the loaded tables.
        const bool modified = !saved && !loadsTheTools;
        QCOMPARE(window.document->IsModified(), modified);
        QCOMPARE(window.frame->isWindowModified(), modified);
        // The loaded tables are a fresh start: nothing of the edits on the old ones to undo.
        QCOMPARE(window.frame->Action(res::ID_EDIT_UNDO)->isEnabled(), !loadsTheTools);
        window.document->SetDialogLauncher(nullptr);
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
        // The target does not exist. An export that followed the link would create it, which the
        // check at the end would notice.
        QCOMPARE(::symlink(QFile::encodeName(target).constData(), link.constData()), 0);
        // `lchown` changes the owner of the link itself; `chown` would follow it and fail on the
        // missing target.
        QCOMPARE(::lchown(link.constData(), nobody->pw_uid, nobody->pw_gid), 0);
        choose("planted.bin", exchange::TableFormat::Binary);
        window.frame->Action(res::ID_EXPORT_TABLES)->trigger();
        QCOMPARE(messages.shown.size(), std::size_t(1));
        QCOMPARE(messages.shown[0].id, res::IDS_EXPORT_FAILED);
        QVERIFY2(QString::fromStdString(messages.shown[0].detail).contains("a symbolic link of another user"),
                 messages.shown[0].detail.c_str());
        QVERIFY(!QFile::exists(target));
        // The link must also survive: the export may not replace it with a file of its own.
        QVERIFY(QFileInfo(QFile::decodeName(link)).isSymLink());
    }

    // The rows fix an order: a known extension decides, in upper or lower case, and the chosen
    // filter counts only where the extension is unknown, missing or not usable for the direction.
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
        QTest::newRow("C source by extension") << "/t/a.h" << F::HexText << true << "/t/a.h" << F::CSource;
        QTest::newRow("glibc's compressed map") << "/t/IBM037.gz" << F::HexText << true << "/t/IBM037.gz" << F::Charmap;
        // The same path as in the row before, now for an export: the filter decides the format,
        // and since the name already has an extension, none is added.
        QTest::newRow("a map is not written: the filter") << "/t/IBM037.gz" << F::Ucm << false << "/t/IBM037.gz" << F::Ucm;
        QTest::newRow("export without extension gets the filter's") << "/t/a" << F::Ucm << false << "/t/a.ucm" << F::Ucm;
        // C source can be named .c or .h, but a name without an extension gets .h.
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

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestTableFileCommands)
#include "test_table_file_commands.moc"
