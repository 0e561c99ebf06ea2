/*
 * Moves the shown half of the document's table pair to and from the clipboard as hex text. The
 * pair is one run of bytes, EBCDIC to ANSI first and the other direction kTableBytes further on,
 * so copying and pasting both pick their half by the direction shown. A paste parses the whole
 * text before it touches the document, then replaces the pair through the edit history.
 */
#include "mainwindow/table_clipboard.h"

#include "document/pccartela_doc.h"
#include "exchange/hex_table_text.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <array>

void TableClipboard::Copy() const {
    if (m_document.ShownTableSize() == 0)
        return;
    const standards::TablePair& pair = *m_document.TablePair();
    const unsigned char* shown = pair.data() + (m_document.ShowsEbcdicToAnsi() ? 0 : kTableBytes);
    const std::string title = m_document.DirectionLabel() + " - " + m_document.CurrentName();
    const std::string text = exchange::FormatHexTable(shown, title);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

void TableClipboard::Paste(const std::function<void()>& beforeEdit) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (m_document.ShownTableSize() == 0 || !clipboard)
        return;
    std::array<unsigned char, kTableBytes> table{};
    std::string error;
    if (!exchange::ParseHexTable(clipboard->text().toLocal8Bit().toStdString(), "clipboard", table, error)) {
        SetMessageDetail(error);
        ShowMessage(res::IDS_PASTE_TABLE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    // Runs after the text has parsed and before the pair is copied below, so a change the callback
    // makes to the tables is in the copy and not overwritten by it.
    if (beforeEdit)
        beforeEdit();
    standards::TablePair pair = *m_document.TablePair();
    // The half not shown goes back as it was.
    std::copy(table.begin(), table.end(), pair.begin() + (m_document.ShowsEbcdicToAnsi() ? 0 : kTableBytes));
    m_history.Perform(language::String(res::IDS_EDIT_PASTE_TABLE), [&] { m_document.ReplaceTables(pair); });
}

bool TableClipboard::CanPaste() const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return m_document.ShownTableSize() > 0 && clipboard && !clipboard->text().isEmpty();
}
