#pragma once
// Edit > Copy Table and Paste Table: the shown table on the clipboard as the 16 x 16 hex block
// of the hex table text, and back.

#include <functional>

class PCCartelaDoc;
namespace ui {
class EditHistory;
}

class TableClipboard {
public:
    TableClipboard(PCCartelaDoc& document, ui::EditHistory& history) : m_document(document), m_history(history) {}

    /// The shown table on the clipboard, titled with its direction and code page.
    void Copy() const;
    /// Replaces the shown table with the clipboard's 256 hex bytes as one undoable edit,
    /// after `beforeEdit`; a message and no change for anything else.
    void Paste(const std::function<void()>& beforeEdit);
    /// True when a table is shown and the clipboard holds text.
    bool CanPaste() const;

private:
    PCCartelaDoc& m_document;
    ui::EditHistory& m_history;
};
