// The test text panel in the main window: opened by its command, the demo page's faults
// marked in a typed sample, a click or Enter on a byte or character going to the grid cell
// that made it, edits and undo followed at once, another code page followed, host bytes and
// files, copying and saving.

#include "dialogs/pctesttext_panel.h"
#include "dialogs/trial_row_view.h"
#include "resources/resource_ids.h"
#include "standards/reference_pair.h"
#include "tests/common/demo_code_pages.h"
#include "tests/gui/started_window.h"
#include "ui/edit_history.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>

namespace {

const char* const kFaults = "Round-trip faults (37)";
const char* const kGerman = "German (273)";
const char* const kOdd = "Odd (9999)";  // ICU has no standard of that number

QByteArray standardBytes(const char* converter, int baseCharSet) {
    const standards::TablePair pair = standards::BuildReferencePair(converter, baseCharSet).reference->pair;
    return QByteArray(reinterpret_cast<const char*>(pair.data()), static_cast<qsizetype>(pair.size()));
}

/// The demo's faulty page and a standard one, the faulty page open.
struct PanelWindow {
    StartedWindow window{{{kFaults, "CPFAULT", 37, 819}, {kGerman, "CP273", 273, 819}, {kOdd, "CP9", 9999, 819}},
                         {{"CPFAULT", DemoPair("CPFAULT")},
                          {"CP273", standardBytes("ibm-273", 819)},
                          {"CP9", standardBytes("ibm-37", 819)}},
                         {kFaults}};

    PCTestTextPanel* Open() {
        window.frame->OnCommand(res::ID_TEST_TEXT);
        return window.view->TestTextPanel();
    }
};

/// The mark of the character at `position` of a row, read from what the row shows.
TrialMark markAt(const TrialRowView* row, int position) {
    QTextCursor cursor(row->Field()->document());
    cursor.setPosition(position + 1);
    const QBrush background = cursor.charFormat().background();
    for (const TrialMark mark : {TrialMark::NotBack, TrialMark::Outside, TrialMark::Differs})
        if (background == TrialRowView::MarkFormat(mark).background() &&
            cursor.charFormat().underlineStyle() == TrialRowView::MarkFormat(mark).underlineStyle())
            return mark;
    return TrialMark::None;
}

/// The items of a row shown with `mark`, each once, in order.
std::vector<int> markedItems(const TrialRowView* row, TrialMark mark) {
    std::vector<int> items;
    const int length = row->Field()->document()->characterCount() - 1;
    for (int position = 0; position < length; ++position) {
        const int item = row->ItemAt(position);
        if (item >= 0 && markAt(row, position) == mark && (items.empty() || items.back() != item))
            items.push_back(item);
    }
    return items;
}

QString shown(const TrialRowView* row) { return row->Field()->toPlainText(); }

/// A click on the right part of the first character of `item`, nearer the next character
/// than its own start.
void clickItem(TrialRowView* row, int item) {
    QTextEdit* field = row->Field();
    QTextCursor cursor(field->document());
    cursor.setPosition(row->PositionOf(item));
    const QRect before = field->cursorRect(cursor);
    cursor.setPosition(row->PositionOf(item) + 1);
    const QRect after = field->cursorRect(cursor);
    QTest::mouseClick(field->viewport(), Qt::LeftButton, {},
                      QPoint(before.left() + (after.left() - before.left()) * 3 / 4, before.center().y()));
}

std::vector<int> items(std::initializer_list<int> list) { return list; }

/// Types `text` into `widget` key by key, characters beyond ASCII included.
void type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class TestTestTextPanel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(LoadLanguageForTests()); }

    void theDemoFaultsAreMarked() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QVERIFY(!panel->isModal());
        QCOMPARE(panel->parentWidget(), w.window.frame.get());
        // Opened again, the same panel comes to the front.
        w.window.frame->OnCommand(res::ID_TEST_TEXT);
        QCOMPARE(w.window.view->TestTextPanel(), panel);

        type(panel->Input(), QStringLiteral("A0ab \u00E9"));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("00000000  C2 F1 82 82 40 52"));
        QCOMPARE(shown(panel->Row(2)), QStringLiteral("B1bb \u00EA"));
        QCOMPARE(markedItems(panel->Row(1), TrialMark::NotBack), items({0, 1, 2, 5}));
        QCOMPARE(markedItems(panel->Row(2), TrialMark::NotBack), items({0, 1, 2, 5}));
        QCOMPARE(markedItems(panel->Row(2), TrialMark::None), items({3, 4}));
        // The characters typed carry the same marks.
        std::vector<int> typedMarks;
        for (const QTextEdit::ExtraSelection& selection : panel->Input()->extraSelections()) {
            QCOMPARE(selection.format.background(), TrialRowView::MarkFormat(TrialMark::NotBack).background());
            QCOMPARE(selection.cursor.selectionEnd() - selection.cursor.selectionStart(), 1);
            typedMarks.push_back(selection.cursor.selectionStart());
        }
        QCOMPARE(typedMarks, items({0, 1, 2, 5}));
        // The standard beside, its differences marked; and the summary says it in words.
        QCOMPARE(shown(panel->Row(1, true)), QStringLiteral("00000000  C1 F0 81 82 40 51"));
        QCOMPARE(markedItems(panel->Row(1, true), TrialMark::Differs), items({0, 1, 2, 5}));
        QVERIFY2(panel->Summary()->text().contains(QStringLiteral("A 0 a \u00E9")), qPrintable(panel->Summary()->text()));
        QVERIFY(panel->StandardHeading()->text().contains(QStringLiteral("ibm-37")));
    }

    void aByteOrCharacterGoesToItsCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("ebcdicToAnsi");
        QTest::addColumn<int>("code");
        // A byte was made by the ANSI to EBCDIC cell of its character, a character back by
        // the EBCDIC to ANSI cell of its byte; the standard's go where the table's do.
        QTest::newRow("byte of 'A'") << 1 << false << 0 << false << false << 0x41;
        QTest::newRow("byte of '\u00E9', Enter") << 1 << false << 5 << true << false << 0xE9;
        QTest::newRow("'B' back") << 2 << false << 0 << false << true << 0xC2;
        QTest::newRow("'\u00EA' back, Enter") << 2 << false << 5 << true << true << 0x52;
        QTest::newRow("standard's byte of '0'") << 1 << true << 1 << false << false << 0x30;
    }

    void aByteOrCharacterGoesToItsCell() {
        QFETCH(int, row);
        QFETCH(bool, standard);
        QFETCH(int, item);
        QFETCH(bool, byEnter);
        QFETCH(bool, ebcdicToAnsi);
        QFETCH(int, code);
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("A0ab \u00E9"));
        // Start in the other table, so that going there switches it.
        w.window.frame->OnCommand(ebcdicToAnsi ? res::ID_SHOW_ANSI_TO_EBCDIC : res::ID_SHOW_EBCDIC_TO_ANSI);
        TrialRowView* view = panel->Row(row, standard);
        if (byEnter) {
            QTextCursor cursor(view->Field()->document());
            cursor.setPosition(view->PositionOf(item));
            view->Field()->setTextCursor(cursor);
            QTest::keyClick(view->Field(), Qt::Key_Return);
        } else {
            clickItem(view, item);
        }
        QCOMPARE(w.window.document->ShowsEbcdicToAnsi(), ebcdicToAnsi);
        QCOMPARE(w.window.view->SelectedCode(), code);
        QVERIFY(w.window.view->Editor()->isVisible());
    }

    void editsAndOtherCodePagesAreFollowed() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("A0ab \u00E9"));
        clickItem(panel->Row(1), 0);
        QCOMPARE(w.window.view->SelectedCode(), 0x41);

        // Typing the repair into the cell takes the mark away at once, before any save.
        QTest::keyClicks(w.window.view->Editor(), QStringLiteral("C1"));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("00000000  C1 F1 82 82 40 52"));
        QCOMPARE(markedItems(panel->Row(1), TrialMark::NotBack), items({1, 2, 5}));
        QCOMPARE(markedItems(panel->Row(1, true), TrialMark::Differs), items({1, 2, 5}));
        QVERIFY(w.window.document->IsModified());

        // Undo brings it back; Redo takes it away again.
        w.window.frame->OnCommand(res::ID_EDIT_UNDO);
        QCOMPARE(markedItems(panel->Row(1), TrialMark::NotBack), items({0, 1, 2, 5}));
        w.window.frame->OnCommand(res::ID_EDIT_REDO);
        QCOMPARE(markedItems(panel->Row(1), TrialMark::NotBack), items({1, 2, 5}));

        // Another code page: its tables and its standard.
        w.window.messages.AnswerNext(MessageAnswer::No);
        w.window.document->SwitchToCodePage(kGerman);
        QCOMPARE(w.window.document->CurrentName(), std::string(kGerman));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("00000000  C1 F0 81 82 40 51"));
        QVERIFY(markedItems(panel->Row(1), TrialMark::NotBack).empty());
        QVERIFY(markedItems(panel->Row(1, true), TrialMark::Differs).empty());
        QVERIFY(panel->StandardHeading()->text().contains(QStringLiteral("ibm-273")));
    }

    void aCodePageWithoutStandardStillConverts() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("A0"));
        w.window.document->SwitchToCodePage(kOdd);
        QCOMPARE(w.window.document->CurrentName(), std::string(kOdd));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("00000000  C1 F0"));
        QVERIFY(shown(panel->Row(1, true)).isEmpty());
        // The heading says why there is no standard, as the differences do.
        QVERIFY2(panel->StandardHeading()->text().contains(QStringLiteral("ibm-9999")),
                 qPrintable(panel->StandardHeading()->text()));
        QVERIFY(!panel->Summary()->text().contains(QStringLiteral("ibm-9999")));
    }

    void charactersOutsideTheBaseSetStay() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("b\u20ACb"));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("00000000  82 82"));
        QCOMPARE(shown(panel->Row(2)), QStringLiteral("b\u20ACb"));
        QCOMPARE(markedItems(panel->Row(2), TrialMark::Outside), items({1}));
        QCOMPARE(panel->Input()->extraSelections().size(), 1);
        QCOMPARE(panel->Input()->extraSelections()[0].format.underlineStyle(),
                 TrialRowView::MarkFormat(TrialMark::Outside).underlineStyle());
        QVERIFY(panel->Summary()->text().contains(QStringLiteral("ISO-8859-1")));
        QVERIFY(panel->Summary()->text().contains(QStringLiteral("\u20AC")));
    }

    void hostBytesAndTheirFaults() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("kept"));
        panel->FromBytes()->click();
        QCOMPARE(panel->Source(), TrialSource::HostBytes);
        QVERIFY(panel->Input()->toPlainText().isEmpty());
        type(panel->Input(), QStringLiteral("C1 C2 51"));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("AB\u00E9"));
        QCOMPARE(shown(panel->Row(2)), QStringLiteral("00000000  C2 C2 52"));
        QCOMPARE(markedItems(panel->Row(2), TrialMark::NotBack), items({0, 2}));
        QVERIFY(panel->Message()->isHidden());

        // A fault in the hex: said where, and the bytes before it still shown.
        type(panel->Input(), QStringLiteral(" G"));
        QVERIFY(!panel->Message()->isHidden());
        QVERIFY2(panel->Message()->text().contains(QStringLiteral("'G'")) &&
                     panel->Message()->text().contains(QStringLiteral("column 10")),
                 qPrintable(panel->Message()->text()));
        QCOMPARE(shown(panel->Row(1)), QStringLiteral("AB\u00E9"));

        // Each source keeps its input.
        panel->FromText()->click();
        QCOMPARE(panel->Input()->toPlainText(), QStringLiteral("kept"));
    }

    void filesAreReadOrRefused_data() {
        QTest::addColumn<bool>("hostBytes");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("input");       // after the opening
        QTest::addColumn<QString>("message");     // a part of it; empty for none
        QTest::newRow("UTF-8 text") << false << QByteArray("Gr\xC3\xBC\xC3\x9F" "e") << QStringLiteral("Gr\u00FC\u00DFe") << QString();
        QTest::newRow("not UTF-8") << false << QByteArray("Gr\xFC\xDF" "e") << QStringLiteral("before") << QStringLiteral("offset 2");
        QTest::newRow("host bytes") << true << QByteArray("\xC1\xF0\x81") << QStringLiteral("C1 F0 81\n") << QString();
        QTest::newRow("too large") << true << QByteArray((64 << 10) + 1, '\x40') << QStringLiteral("before") << QStringLiteral("64 KiB");
    }

    void filesAreReadOrRefused() {
        QFETCH(bool, hostBytes);
        QFETCH(QByteArray, content);
        QFETCH(QString, input);
        QFETCH(QString, message);
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        panel->SetSource(hostBytes ? TrialSource::HostBytes : TrialSource::Text);
        panel->Input()->setPlainText(QStringLiteral("before"));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("input.dat"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QCOMPARE(panel->OpenFile(path), message.isEmpty());
        QCOMPARE(panel->Input()->toPlainText(), input);
        if (!message.isEmpty()) {
            QVERIFY2(panel->Message()->text().contains(message) && panel->Message()->text().contains(QStringLiteral("input.dat")),
                     qPrintable(panel->Message()->text()));
        }
        // A file that is not there: the input stays as it was.
        panel->Input()->setPlainText(QStringLiteral("kept"));
        QVERIFY(!panel->OpenFile(folder.filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(panel->Input()->toPlainText(), QStringLiteral("kept"));
        QVERIFY(panel->Message()->text().contains(QStringLiteral("missing.txt")));
    }

    void copyAndSave() {
        PanelWindow w;
        QVERIFY(w.window.Ready());
        PCTestTextPanel* panel = w.Open();
        type(panel->Input(), QStringLiteral("A0ab \u00E9"));
        panel->CopyHex();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("C2 F1 82 82 40 52\n"));
        panel->CopyText();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("B1bb \u00EA"));

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("host.bin"));
        QVERIFY(panel->SaveBytes(path));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("\xC2\xF1\x82\x82\x40\x52"));
        QVERIFY(panel->Message()->text().contains(QStringLiteral("host.bin")));

        // A folder that is not there: refused, said why, nothing made.
        const QString nowhere = folder.filePath(QStringLiteral("no/such/host.bin"));
        QVERIFY(!panel->SaveBytes(nowhere));
        QVERIFY(!QFile::exists(nowhere));
        QVERIFY2(panel->Message()->text().contains(QStringLiteral("no/such/host.bin")), qPrintable(panel->Message()->text()));

        // Host bytes save the ANSI bytes the table makes of them.
        panel->SetSource(TrialSource::HostBytes);
        panel->Input()->setPlainText(QStringLiteral("C1 51"));
        QVERIFY(panel->SaveBytes(path));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("\x41\xE9"));
    }
};

QTEST_MAIN(TestTestTextPanel)
#include "test_test_text_panel.moc"
