#pragma once
// What a dialog does to the table view that opened it, without depending on the main window.

#include <string>

namespace ui {
class EditHistory;
}

/// The table view as the dialogs see it; cells are the grid's (row and column 1 to 16).
class PCTableViewLink {
public:
    virtual ~PCTableViewLink() = default;
    /// Makes the cell of `code` in the shown table the selected one.
    virtual void GoToCode(int code) = 0;
    /// Redraws cell (row, column) from the document.
    virtual void RefreshCell(int row, int column) = 0;
    /// What the dialog's edits go into, to be undone; null for none.
    virtual ui::EditHistory* History() const { return nullptr; }
    /// What the view compares the open code page with (see ReadComparison); empty for the
    /// code page's own standard. A choice of the view: the code page is not changed by it.
    virtual std::string CompareWith() const { return {}; }
    virtual void SetCompareWith(const std::string& /*choice*/) {}
};
