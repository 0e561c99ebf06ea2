#pragma once
// The table view: the caption, the grid of the shown table and the in-place editor over the
// selected cell. Made from form template 101 of the language library. The grid shows the
// document's table through a TableGridModel; the editor and the keys, the guard of the label
// cells, find and the table clipboard are units of their own that the view puts together.

#include "document/document_links.h"
#include "ui/table_cell_look.h"
#include "ui/table_view_link.h"

#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class CellCommands;
class CellEditor;
class CGridCtrl;
struct CommandState;
class LabelGuard;
class PCCartelaDoc;
class PCCartelaFrame;
class PCTestTextPanel;
class QLabel;
class QLineEdit;
class QMenu;
class TableClipboard;
class TableFindCommand;
class TableGridModel;
namespace ui {
class EditHistory;
}

class PCCartelaView : public QWidget, public PCDocumentView, public PCTableViewLink {
    Q_OBJECT
public:
    PCCartelaView(PCCartelaFrame* frame, PCCartelaDoc* document);
    ~PCCartelaView() override;

    /// Loads form template 101 and finds its controls; false when one is missing.
    bool Create();

    PCCartelaDoc* Document() const { return m_document; }
    /// The edit history of the document, made with the view; null without a document.
    ui::EditHistory* History() const override { return m_history.get(); }
    std::string CompareWith() const override;
    void SetCompareWith(const std::string& choice) override;

    // PCDocumentView
    void OnUpdate() override;
    /// Lays out the grid, sizes the main window to it and shows the cells.
    void OnInitialUpdate();

    /// Handles the view's own commands; false for the others.
    bool OnCommand(int id);
    /// Enabled state of the view's own commands; nullopt for the others.
    std::optional<CommandState> UpdateCommand(int id) const;

    /// Runs the differences dialog on the open code page.
    virtual void OpenDifferencesDialog();
    /// Opens the test text panel beside the main window, or brings it to the front.
    void OpenTestTextPanel();
    /// The test text panel once opened, else null.
    PCTestTextPanel* TestTextPanel() const { return m_testText.get(); }
    /// Characters, difference marks and tool tips of the cells, and the reference behind them.
    const TableCellLook& CellLook() const;

    virtual void OpenGoToCodeDialog();
    /// Cells along each side: the square root of the shown table's size, 0 while none is open.
    virtual int GridDimension() const;

    void SetupGrid();
    /// Gives the main window the size that fits the grid, as its smallest, and places it.
    void FitWindowToGrid();
    /// Shares the view's room out to the cells beyond their fitted size.
    void GrowGridToView();
    void UpdateCaption();
    /// Makes (row, column) current and shows its entry afresh.
    void RefreshCell(int row, int column) override;
    /// Selects data cell (row, column); the caller has set the edit cell to it.
    void SelectCell(int row, int column);
    void CellClicked();
    /// Escape in the editor: the entry and the editor go back to the value at selection.
    void CancelCellEdit();
    void GoToCode(int code) override;

    /// Keeps the entry typed in the selected cell as one undoable edit, when it changed.
    void CommitEntry();
    /// True while Undo acts on the text typed in the cell rather than on the edits.
    bool UndoActsOnCellText() const;
    /// The code of the selected data cell, -1 for none.
    int SelectedCode() const;
    /// Edit > Find: asks what to find, then Find.
    virtual void OpenFindDialog();
    /// Highlights the cells that match `text` and goes to the first at or after the selected
    /// cell; the status bar tells "1 of 5", or that none was found.
    void Find(const QString& text);
    /// Find Next and Find Previous: the next match after (or before) the selected cell.
    void FindStep(bool forward);
    /// What the last find looked for; empty before any.
    QString FindText() const;
    /// The shown table on the clipboard as the 16 x 16 hex block of the hex table text.
    void CopyTable();
    /// Replaces the shown table with the clipboard's 256 hex bytes as one undoable edit; a
    /// message and no change for anything else.
    void PasteTable();

    // For the dialogs and for tests.
    CGridCtrl* Grid() const { return m_grid; }
    TableGridModel* GridModel() const { return m_model; }
    QLineEdit* Editor() const { return m_editor; }
    QLabel* Caption() const { return m_caption; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int EditRow() const;
    int EditColumn() const;
    int SavedValue() const;
    /// Row height and column width given to the grid at the last layout, in twips.
    int RowTwips() const { return m_rowTwips; }
    int ColumnTwips() const { return m_columnTwips; }
    /// The editor's menu while it is open, else null.
    QMenu* EditorMenu() const;
    /// The grid's context menu and its cell commands.
    CellCommands* Commands() const { return m_cellCommands.get(); }
    /// True while the view holds the mouse to keep it off the label cells.
    bool HoldsMouse() const;
    /// The grid's data area in view coordinates, painted white.
    QRect DataArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    PCCartelaFrame* m_frame;
    PCCartelaDoc* m_document;
    std::unique_ptr<ui::EditHistory> m_history;

    int m_cellHeight = 0;
    int m_cellWidth = 0;
    QLabel* m_caption = nullptr;
    QLineEdit* m_editor = nullptr;
    CGridCtrl* m_grid = nullptr;
    TableGridModel* m_model = nullptr;  // the grid's child
    std::unique_ptr<CellEditor> m_cells;
    std::unique_ptr<LabelGuard> m_guard;
    std::unique_ptr<TableFindCommand> m_find;
    std::unique_ptr<TableClipboard> m_clipboard;
    std::unique_ptr<PCTestTextPanel> m_testText;  // a window of the frame's, made on first use
    std::unique_ptr<CellCommands> m_cellCommands;

    /// The caption's whole text, shown cut where the caption is too narrow.
    void showCaption();

    int m_rowTwips = 0;
    int m_columnTwips = 0;
    // The fitted layout: cell pitch, the room beside and below the grid, the caption's width.
    int m_baseColumnPixels = 0;
    int m_baseRowPixels = 0;
    QSize m_room;
    int m_captionWidth = 0;
    QString m_captionText;
    /// What each code page (by display name) is compared with during this run.
    std::map<std::string, std::string> m_compareWith;
};
