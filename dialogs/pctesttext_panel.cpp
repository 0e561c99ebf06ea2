/*
 * Runs typed text or host bytes through the open document's pair of tables and back, beside what a
 * reference standard makes of the same input. New input, a change of source and an edit of the
 * tables all lead to convert, which rebuilds m_trial from m_tables and the input and then
 * refreshes the message, the marks, the rows and the summary. Tips, copying, saving and the way
 * back to a table cell work from that m_trial. OnUpdate reads m_tables whole, while FollowEdit
 * replaces only the pair in it. Construction can stop early, so IsReady must hold before the
 * controls are used.
 */
#include "dialogs/pctesttext_panel.h"

#include "dialogs/trial_row_view.h"
#include "document/differences_logic.h"
#include "document/pccartela_doc.h"
#include "platform/atomic_file.h"
#include "resources/resource_ids.h"
#include "standards/character_names.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"
#include "ui/table_cell_look.h"
#include "ui/table_view_link.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// The panel lays out every byte and character it is given, four times: a file of 64 KiB
// takes some tenths of a second to show and again on every edit of the tables (measured
// offscreen; 1 MiB took seconds). Larger files are for the tool.
constexpr qint64 kLargestFile = 64 << 10;

// The length is passed along, so a NUL character inside the text does not cut it short.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// For messages only; the file calls keep the path as Qt gave it.
QString fileName(const QString& path) { return QDir::toNativeSeparators(path); }

/// Host bytes as the input shows them: hex pairs, 16 a line.
QString hexLines(const QByteArray& bytes) {
    // Each byte is followed by a space, or by a line break after every 16th and after the last. 17
    // bytes give a line of 16 pairs and a line of one; no bytes give an empty text.
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without the cast a signed char such as F1 would be widened to a negative int and print
        // as FFFFFFF1.
        text += QString::asprintf("%02X", static_cast<unsigned char>(bytes[i]));
        text += (i + 1) % 16 == 0 || i + 1 == bytes.size() ? QStringLiteral("\n") : QStringLiteral(" ");
    }
    return text;
}

/// A button's text as a window title: without its mnemonic and dots.
QString titleOf(const QPushButton* button) {
    // "&Open..." becomes "Open".
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text.trimmed();
}

} // namespace

// Stops early when the template or a control is missing. IsReady is then false, nothing is
// connected or registered, and the other methods do nothing that needs the missing controls.
PCTestTextPanel::PCTestTextPanel(QWidget* owner, PCCartelaDoc* document, PCTableViewLink* view)
    : QDialog(owner), m_document(document), m_view(view) {
    if (!language::LoadTemplateInto(res::IDD_TEST_TEXT, this))
        return;
    // The tables must stay editable while the panel is open, since its rows follow each edit.
    setModal(false);
    m_fromText = language::FindControl<QRadioButton>(this, res::IDC_TRIAL_FROM_TEXT);
    m_fromBytes = language::FindControl<QRadioButton>(this, res::IDC_TRIAL_FROM_BYTES);
    m_input = language::FindControl<QPlainTextEdit>(this, res::IDC_TRIAL_INPUT);
    m_open = language::FindControl<QPushButton>(this, res::IDC_TRIAL_OPEN);
    m_summary = language::FindControl<QLabel>(this, res::IDC_TRIAL_SUMMARY);
    m_message = language::FindControl<QLabel>(this, res::IDC_TRIAL_MESSAGE);
    m_rowLabels[0] = language::FindControl<QLabel>(this, res::IDC_TRIAL_ROW1_LABEL);
    m_rowLabels[1] = language::FindControl<QLabel>(this, res::IDC_TRIAL_ROW2_LABEL);
    m_standardHeading = language::FindControl<QLabel>(this, res::IDC_TRIAL_STANDARD_HEADING);
    const int fields[4] = {res::IDC_TRIAL_ROW1, res::IDC_TRIAL_ROW2, res::IDC_TRIAL_STANDARD_ROW1,
                           res::IDC_TRIAL_STANDARD_ROW2};
    // The first two fields are the rows of the document's tables, the last two those of the
    // standard: i = 2 fills m_standardRows[0].
    for (int i = 0; i < 4; ++i) {
        auto* field = language::FindControl<QTextEdit>(this, fields[i]);
        if (!field)
            return;
        (i < 2 ? m_rows[i] : m_standardRows[i - 2]) = new TrialRowView(field);
    }
    m_copyText = language::FindControl<QPushButton>(this, res::IDC_TRIAL_COPY_TEXT);
    m_copyHex = language::FindControl<QPushButton>(this, res::IDC_TRIAL_COPY_HEX);
    m_save = language::FindControl<QPushButton>(this, res::IDC_TRIAL_SAVE);
    m_close = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;

    // One connection covers both buttons: choosing the other one of the pair unchecks this one,
    // which reports false here.
    connect(m_fromText, &QRadioButton::toggled, this, [this](bool on) {
        SetSource(on ? TrialSource::Text : TrialSource::HostBytes);
    });
    // This also fires for setPlainText, so loading a file or swapping inputs converts without a
    // further call.
    connect(m_input, &QPlainTextEdit::textChanged, this, &PCTestTextPanel::convert);
    connect(m_open, &QPushButton::clicked, this, &PCTestTextPanel::onOpen);
    connect(m_copyText, &QPushButton::clicked, this, &PCTestTextPanel::CopyText);
    connect(m_copyHex, &QPushButton::clicked, this, &PCTestTextPanel::CopyHex);
    connect(m_save, &QPushButton::clicked, this, &PCTestTextPanel::onSave);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    for (int row = 1; row <= 2; ++row) {
        // A standard's byte or character goes to the table's cell in the same place.
        connect(Row(row), &TrialRowView::Activated, this, [this, row](int item) { GoToItem(row, item); });
        connect(Row(row, true), &TrialRowView::Activated, this, [this, row](int item) { GoToItem(row, item); });
    }
    m_message->hide();
    // Without a view or its history no edit signal arrives, and the rows then change through
    // OnUpdate alone.
    if (m_view && m_view->History()) {
        // Every edit, undo and redo of the tables, typing in a cell included.
        connect(&m_view->History()->Stack(), &QUndoStack::indexChanged, this, &PCTestTextPanel::FollowEdit);
    }
    // Reached only when IsReady holds, the same condition under which the destructor takes the
    // view out again.
    if (m_document)
        m_document->AddView(this);
    // Sets the labels and fonts even without a document, where OnUpdate returns at once.
    SetSource(TrialSource::Text);
    OnUpdate();
}

// A panel whose construction stopped early was never added as a view, hence the second condition.
PCTestTextPanel::~PCTestTextPanel() {
    if (m_document && IsReady())
        m_document->RemoveView(this);
}

// Covers the four row views as well as the plain controls, so later code can use Row(1) and Row(2)
// unchecked.
bool PCTestTextPanel::IsReady() const {
    return m_fromText && m_fromBytes && m_input && m_open && m_summary && m_message && m_rowLabels[0] &&
           m_rowLabels[1] && m_standardHeading && m_rows[0] && m_rows[1] && m_standardRows[0] &&
           m_standardRows[1] && m_copyText && m_copyHex && m_save && m_close;
}

// Rows count from 1, as the controls do; any other number gives null.
TrialRowView* PCTestTextPanel::Row(int row, bool standard) const {
    if (row != 1 && row != 2)
        return nullptr;
    return standard ? m_standardRows[row - 1] : m_rows[row - 1];
}

// Each time the panel is shown the keys go to the input. The check is needed because a panel
// without its template can still be shown.
void PCTestTextPanel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_input)
        m_input->setFocus(Qt::OtherFocusReason);
}

// Reads everything anew: the pair, the reference and the character sets. Use this when more than
// the table bytes may have changed; FollowEdit keeps the rest.
void PCTestTextPanel::OnUpdate() {
    if (!IsReady() || !m_document)
        return;
    // Cleared first, so that the reason for an earlier failure is not shown for a later one.
    m_why = {};
    m_tables = ReadTrialTables(*m_document, &m_why);
    convert();
}

// Runs after each step of the edit history. The reference and the character names already read are
// kept, and only the pair is fetched again.
void PCTestTextPanel::FollowEdit() {
    if (!IsReady() || !m_document)
        return;
    // Without earlier tables there is nothing to put a pair into, and a table of another size
    // needs the full read, which can also report why it fails.
    if (!m_tables || m_document->ShownTableSize() != kTableBytes) {
        OnUpdate();
        return;
    }
    m_tables->pair = DocumentPair(*m_document);
    convert();
}

// Also called with the source already set, as the constructor may do; then no input is swapped and
// only the labels, fonts and rows are refreshed.
void PCTestTextPanel::SetSource(TrialSource source) {
    if (!IsReady())
        return;
    if (source != m_source) {
        // Each source keeps its own input.
        const QString shown = m_input->toPlainText();
        // Must precede setPlainText, whose textChanged runs convert at once: with the old source,
        // hex pairs would be converted as typed text. m_otherInput is overwritten only after it
        // has been shown. With "AB" typed and "C1 C2" kept, the switch shows "C1 C2" and keeps
        // "AB".
        m_source = source;
        m_input->setPlainText(m_otherInput);
        m_otherInput = shown;
    }
    // Without the blocker, setting the buttons would report a toggle and call this method again
    // from within itself.
    const QSignalBlocker blocker(m_fromText);
    m_fromText->setChecked(source == TrialSource::Text);
    // Needed beside the line above: Qt does not let the checked button of an exclusive group be
    // unchecked directly, so checking this one is what clears the other.
    m_fromBytes->setChecked(source == TrialSource::HostBytes);
    const bool text = source == TrialSource::Text;
    m_rowLabels[0]->setText(language::String(text ? res::IDS_TRIAL_LABEL_EBCDIC : res::IDS_TRIAL_LABEL_TEXT));
    m_rowLabels[1]->setText(language::String(text ? res::IDS_TRIAL_LABEL_TEXT_BACK : res::IDS_TRIAL_LABEL_BYTES_BACK));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Bytes are shown in the fixed font and characters in the dialog's own, so a row changes its
    // font with the source.
    m_input->setFont(text ? font() : fixed);
    for (int row = 1; row <= 2; ++row)
        for (const bool standard : {false, true})
            Row(row, standard)->Field()->setFont(RowShowsBytes(source, row) ? fixed : font());
    // After a swap the rows were filled before their labels and fonts were set, and without a swap
    // they have not been refreshed yet.
    convert();
}

// Rebuilds the whole result on every call. Without tables the result is an empty Trial, which
// blanks the rows and disables copying and saving.
void PCTestTextPanel::convert() {
    if (!IsReady())
        return;
    const QString input = m_input->toPlainText();
    m_inputFaulty = false;
    QString problem;
    if (m_source == TrialSource::Text) {
        // In UTF-32 a character above U+FFFF is one unit, so it becomes one item rather than two
        // surrogate halves.
        m_trial = m_tables ? TryText(*m_tables, input.toStdU32String()) : Trial{};
    } else {
        const HostBytesParse parse = ParseHostBytes(input.toStdString());
        if (!parse.ok) {
            // The bytes before the fault still show; the message says where it is.
            m_inputFaulty = true;
            // An empty parse.found means a lone hex digit, so that message has only line and
            // column to give; otherwise the offending text comes first.
            problem = parse.found.empty()
                          ? language::String(res::IDS_TRIAL_HALF_BYTE).arg(parse.line).arg(parse.column)
                          : language::String(res::IDS_TRIAL_BAD_HEX).arg(utf8(parse.found)).arg(parse.line).arg(parse.column);
        }
        m_trial = m_tables ? TryHostBytes(*m_tables, parse.bytes) : Trial{};
        // Set here because the empty Trial used without tables has not been told its source.
        m_trial.source = TrialSource::HostBytes;
    }
    // An empty problem hides whatever message stood there, a confirmed save included. The three
    // calls after it read m_trial, so they must follow its assignment.
    showMessage(problem);
    markInput();
    showRows();
    showSummary();
}

void PCTestTextPanel::markInput() {
    // The characters typed carry the marks of what became of them; host bytes do not, their
    // hex digits being no bytes yet.
    QList<QTextEdit::ExtraSelection> marks;
    if (m_source == TrialSource::Text) {
        int position = 0;
        for (const TrialItem& item : m_trial.items) {
            // Cursor positions count UTF-16 units, and a character above U+FFFF takes two. After
            // U+1F600 at position 0 the next mark starts at 2. The positions stay in step only
            // while m_trial has one item for each character typed.
            const int length = item.typed > 0xFFFF ? 2 : 1;
            // Outside is tested first, so a character not in the base set is never marked as one
            // that does not come back.
            const TrialMark mark = !item.InBaseSet() ? TrialMark::Outside
                                   : item.ComesBack() ? TrialMark::None
                                                      : TrialMark::NotBack;
            if (mark != TrialMark::None) {
                QTextEdit::ExtraSelection selection;
                selection.cursor = QTextCursor(m_input->document());
                selection.cursor.setPosition(position);
                selection.cursor.setPosition(position + length, QTextCursor::KeepAnchor);
                selection.format = TrialRowView::MarkFormat(mark);
                marks.append(selection);
            }
            position += length;
        }
    }
    // Replaces all earlier marks; for host bytes the empty list removes those left from typed
    // text.
    m_input->setExtraSelections(marks);
}

// Describes the table entry behind one item: row 1 is the way out, from the input to made.first,
// and row 2 the way back, from there to made.second. An item without a cell has no tip.
QString PCTestTextPanel::tipOf(int row, int item) const {
    const std::optional<TrialCell> cell = CellOfItem(m_trial, item, row);
    if (!cell || !m_tables)
        return {};
    const TrialItem& made = m_trial.items[static_cast<std::size_t>(item)];
    const standards::ByteCharacters* ebcdic =
        m_tables->reference.ebcdicCharacters ? &*m_tables->reference.ebcdicCharacters : nullptr;
    const standards::ByteCharacters* ansi = &m_tables->ansiCharacters;
    QString tip = utf8(standards::DescribeEntrySides(cell->direction, cell->code, row == 1 ? made.first : made.second,
                                                     ebcdic, ansi));
    if (m_trial.hasStandard) {
        // On the way out both start from the same code. On the way back the standard starts from
        // its own first result: if the tables gave 5A and the standard 4F, its line describes the
        // entry at 4F.
        const int standardCode = row == 1 ? cell->code : made.standardFirst;
        const int standardValue = row == 1 ? made.standardFirst : made.standardSecond;
        tip += QLatin1Char('\n') + utf8(m_tables->reference.name) + QStringLiteral(": ") +
               utf8(standards::DescribeEntrySides(cell->direction, standardCode, standardValue, ebcdic, ansi));
    }
    return tip;
}

void PCTestTextPanel::showRows() {
    for (int row = 1; row <= 2; ++row) {
        // Without tables all four rows get an empty note, so that no items of an earlier result
        // stay visible.
        if (!m_tables) {
            Row(row)->ShowNote(QString());
            Row(row, true)->ShowNote(QString());
            continue;
        }
        const auto tip = [this, row](int item) { return tipOf(row, item); };
        Row(row)->Show(TrialRow(m_trial, *m_tables, row, false), tip);
        Row(row, true)->Show(TrialRow(m_trial, *m_tables, row, true), tip);
    }
}

// The early returns go from the general to the particular: no tables, then no input, then the full
// summary. The buttons are set before them, so they are right in each case.
void PCTestTextPanel::showSummary() {
    const bool haveItems = !m_trial.items.empty();
    m_copyText->setEnabled(haveItems);
    m_copyHex->setEnabled(haveItems);
    m_save->setEnabled(haveItems);
    if (!m_tables) {
        m_summary->setText(ReferenceProblemText(m_why));
        m_standardHeading->setText(ReferenceProblemText(m_why));
        return;
    }
    const CodePageReference& reference = m_tables->reference;
    const QString standardName = reference.isCodePage ? QString::fromLocal8Bit(reference.name.c_str()) : utf8(reference.name);
    // A reference without a pair still leaves the tables' own result to show, so only the heading
    // gives the reason and the summary goes on.
    m_standardHeading->setText(reference.pair ? language::String(res::IDS_TRIAL_STANDARD_HEADING).arg(standardName)
                                              : ReferenceProblemText(reference));
    if (!haveItems) {
        m_summary->setText(QString());
        return;
    }
    QStringList lines;
    const bool text = m_trial.source == TrialSource::Text;
    const std::vector<int> notBack = m_trial.NotBack();
    const std::vector<int> outside = m_trial.Outside();
    // Characters outside the base set are not counted as converted: of 10 items with 2 outside, 8
    // were converted, and that is the total the first line gives.
    const int converted = static_cast<int>(m_trial.items.size() - outside.size());
    if (notBack.empty())
        lines << language::String(text ? res::IDS_TRIAL_TEXT_BACK : res::IDS_TRIAL_BYTES_BACK).arg(converted);
    else
        lines << language::String(text ? res::IDS_TRIAL_TEXT_NOT_BACK : res::IDS_TRIAL_BYTES_NOT_BACK)
                     .arg(notBack.size())
                     .arg(converted)
                     .arg(utf8(ItemsText(m_trial, notBack)));
    // Both texts go in with one arg call, which fills the places in a single pass; a "%2" inside
    // the first would otherwise be taken for a place.
    if (!outside.empty())
        lines << language::String(res::IDS_TRIAL_OUTSIDE_BASE)
                     .arg(utf8(m_tables->baseCharSetName), utf8(ItemsText(m_trial, outside)));
    if (m_trial.hasStandard) {
        const std::vector<int> differing = m_trial.Differing();
        lines << (differing.empty() ? language::String(res::IDS_TRIAL_STANDARD_SAME).arg(standardName)
                                    : language::String(res::IDS_TRIAL_STANDARD_DIFFERS)
                                          .arg(standardName, utf8(ItemsText(m_trial, differing))));
    }
    m_summary->setText(lines.join(QLatin1Char('\n')));
}

// An empty text hides the label, so this both shows and clears a message.
void PCTestTextPanel::showMessage(const QString& text) {
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void PCTestTextPanel::GoToItem(int row, int item) {
    // An item without a cell, or a panel without a view, has nowhere to go.
    const std::optional<TrialCell> cell = CellOfItem(m_trial, item, row);
    if (!cell || !m_view || !m_document)
        return;
    // The user edits the cell next: the main window takes the keys. Asked only when it is
    // not active already, as the way through inactive and back would close the cell's editor.
    if (QWidget* owner = parentWidget(); owner && !owner->isActiveWindow()) {
        owner->raise();
        owner->activateWindow();
    }
    // A code belongs to one direction's table, so that table has to be shown before GoToCode;
    // otherwise the same code would select a cell in the opposite table.
    const bool forward = cell->direction == standards::TableDirection::EbcdicToAnsi;
    if (m_document->ShowsEbcdicToAnsi() != forward)
        m_document->OnCommand(forward ? res::ID_SHOW_EBCDIC_TO_ANSI : res::ID_SHOW_ANSI_TO_EBCDIC);
    m_view->GoToCode(cell->code);
}

// Returns false after a message on failure, with the input left as it was. On success setPlainText
// starts the conversion.
bool PCTestTextPanel::OpenFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(language::String(res::IDS_TRIAL_FILE_UNREADABLE).arg(fileName(path), file.errorString()));
        return false;
    }
    // Tested before reading, so an oversized file is not loaded. A file of exactly 65536 bytes is
    // still accepted.
    if (file.size() > kLargestFile) {
        showMessage(language::String(res::IDS_TRIAL_FILE_TOO_LARGE).arg(fileName(path)).arg(kLargestFile / 1024));
        return false;
    }
    const QByteArray content = file.readAll();
    // readAll has no way to report an error itself; without this test a partly read file would
    // pass for the whole one.
    if (file.error() != QFileDevice::NoError) {
        showMessage(language::String(res::IDS_TRIAL_FILE_UNREADABLE).arg(fileName(path), file.errorString()));
        return false;
    }
    // The raw bytes are written out as hex pairs, which convert then parses like typed ones; no
    // text decoding applies here.
    if (m_source == TrialSource::HostBytes) {
        m_input->setPlainText(hexLines(content));
        return true;
    }
    const TextDecoding decoding = DecodeUtf8(content.toStdString());
    if (!decoding.ok) {
        showMessage(language::String(res::IDS_TRIAL_FILE_NOT_UTF8).arg(fileName(path)).arg(decoding.badOffset));
        return false;
    }
    // Reached only when the whole file decoded; a bad sequence is reported with its offset rather
    // than replaced.
    m_input->setPlainText(QString::fromStdU32String(decoding.text));
    return true;
}

// Writes the bytes of the current m_trial, so after faulty hex input these are the ones from
// before the fault.
bool PCTestTextPanel::SaveBytes(const QString& path) {
    const std::vector<unsigned char> bytes = m_trial.FirstBytes();
    std::string reason;
    if (!WriteFileAtomically(QFile::encodeName(path).toStdString(),
                             std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), reason)) {
        showMessage(language::String(res::IDS_TRIAL_SAVE_FAILED).arg(fileName(path), QString::fromLocal8Bit(reason.c_str())));
        return false;
    }
    // The name goes in last, so a percent sign in it is not taken for a place to fill. The message
    // stays until the next conversion clears it.
    showMessage(language::String(res::IDS_TRIAL_SAVED).arg(bytes.size()).arg(fileName(path)));
    return true;
}

// Copies the row that holds characters: row 2 when row 1 shows bytes, otherwise row 1. RowText
// needs the tables, so without them the clipboard is left alone.
void PCTestTextPanel::CopyText() {
    if (m_tables)
        QGuiApplication::clipboard()->setText(utf8(RowText(m_trial, *m_tables, RowShowsBytes(m_source, 1) ? 2 : 1)));
}

// Works from m_trial alone and so needs no tables; it takes row 1 whatever the source.
void PCTestTextPanel::CopyHex() { QGuiApplication::clipboard()->setText(utf8(RowBytesAsHex(m_trial, 1))); }

void PCTestTextPanel::onOpen() {
    const QString path = QFileDialog::getOpenFileName(this, titleOf(m_open));
    // An empty path means the file dialog was cancelled; input and message then stay as they are.
    if (!path.isEmpty())
        OpenFile(path);
}

void PCTestTextPanel::onSave() {
    const QString path = QFileDialog::getSaveFileName(this, titleOf(m_save));
    // Cancelling gives an empty path, and nothing is written.
    if (!path.isEmpty())
        SaveBytes(path);
}
