#pragma once
// The table view: the caption, the grid of the shown table and the in-place editor over the
// selected cell. Made from form template 101 of the language library.

#include "document/document_links.h"
#include "mainwindow/table_cell_look.h"
#include "document/pccartela_doc.h"
#include "mainwindow/table_find.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class CGridCtrl;
struct CommandState;
class PCCartelaDoc;
class PCCartelaFrame;
class QLabel;
class QKeyEvent;
class QLineEdit;
class QMenu;

class PCCartelaView : public QWidget, public PCDocumentView {
    Q_OBJECT
public:
    PCCartelaView(PCCartelaFrame* frame, PCCartelaDoc* document);
    ~PCCartelaView() override;

    /// Loads form template 101 and finds its controls; false when one is missing.
    bool Create();

    PCCartelaDoc* Document() const { return m_document; }

    // PCDocumentView
    void OnUpdate() override;
    /// Lays out the grid, sizes the main window to it and fills the cells.
    void OnInitialUpdate();

    /// Handles the view's own commands; false for the others.
    bool OnCommand(int id);
    /// Enabled state of the view's own commands; nullopt for the others.
    std::optional<CommandState> UpdateCommand(int id) const;

    /// Runs the differences dialog on the open code page.
    virtual void OpenDifferencesDialog();
    /// Characters, difference marks and tool tips of the cells, and the reference behind them.
    const TableCellLook& CellLook() const { return m_look; }

    virtual void OpenGoToCodeDialog();
    virtual void FillHeaders();
    virtual void FillCells();
    /// Cells along each side: the square root of the shown table's size, 0 while none is open.
    virtual int GridDimension() const;

    void SetupGrid();
    void FitWindowToGrid();
    void UpdateCaption();
    /// Makes (row, column) current and writes its text from the document.
    void RefreshCell(int row, int column);
    /// Selects data cell (row, column); the caller has set the edit cell to it.
    void SelectCell(int row, int column);
    void CellClicked();
    /// Escape in the editor: the entry and the editor go back to the value at selection.
    void CancelCellEdit();
    void GoToCode(int code);

    /// Keeps the entry typed in the selected cell as one undoable edit, when it changed.
    void CommitEntry();
    /// True while Undo acts on the text typed in the cell rather than on the edits.
    bool UndoActsOnCellText() const;
    /// Edit > Find: asks what to find, then Find.
    virtual void OpenFindDialog();
    /// Highlights the cells that match `text` and goes to the first at or after the selected
    /// cell; the status bar tells "1 of 5", or that none was found.
    void Find(const QString& text);
    /// Find Next and Find Previous: the next match after (or before) the selected cell.
    void FindStep(bool forward);
    /// What the last find looked for; empty before any.
    QString FindText() const { return m_findText; }
    /// The shown table on the clipboard as the 16 x 16 hex block of the hex table text.
    void CopyTable();
    /// Replaces the shown table with the clipboard's 256 hex bytes as one undoable edit; a
    /// message and no change for anything else.
    void PasteTable();

    // For the dialogs and for tests.
    CGridCtrl* Grid() const { return m_grid; }
    QLineEdit* Editor() const { return m_editor; }
    QLabel* Caption() const { return m_caption; }
    int CellWidth() const { return m_cellWidth; }
    int CellHeight() const { return m_cellHeight; }
    int EditRow() const { return m_editRow; }
    int EditColumn() const { return m_editColumn; }
    int SavedValue() const { return m_savedValue; }
    /// Row height and column width given to the grid at the last layout, in twips.
    int RowTwips() const { return m_rowTwips; }
    int ColumnTwips() const { return m_columnTwips; }
    /// The editor's menu while it is open, else null.
    QMenu* EditorMenu() const { return m_editorMenu; }
    /// True while the view holds the mouse to keep it off the label cells.
    bool HoldsMouse() const { return m_holdsMouse; }
    /// The grid's data area in view coordinates, painted white.
    QRect DataArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditorChanged(const QString& text);
    void onEditorFocusLost();
    void onGridMouseMove(short button, short shift, int x, int y);
    void moveCell(int id);
    void decorateCell(int row, int column);
    /// Goes to match `index` of `codes` and tells its place in the status bar.
    void showMatch(const std::vector<int>& codes, int index);
    int selectedCode() const;
    /// Selects data cell (row, column) after refreshing the cell left.
    void goToCell(int row, int column);
    /// Home, End, Page Up, Page Down (with Control: codes 00 and FF) and Escape.
    bool handleTableKey(const QKeyEvent& key);
    void hideEditor();
    void showEditorMenu(const QPoint& at);
    void placeEditor(int x, int y);
    int cellInset() const;
    void releaseMouseGuard();
    /// True when `at` (view coordinates) lies over the grid's label row or column.
    bool overLabelCells(const QPoint& at) const;
    bool isMoveAccelerator(const QKeySequence& key) const;
    PCCartelaFrame* frame() const { return m_frame; }

    PCCartelaFrame* m_frame;
    PCCartelaDoc* m_document;

    int m_cellHeight = 0;
    int m_cellWidth = 0;
    int m_savedValue = 0;
    short m_editColumn = 1;
    short m_editRow = 1;
    QColor m_editBrush{255, 255, 255};
    QLabel* m_caption = nullptr;
    QLineEdit* m_editor = nullptr;
    QString m_editText;
    CGridCtrl* m_grid = nullptr;
    TableCellLook m_look;
    std::optional<FindQuery> m_findQuery;
    QString m_findText;

    int m_rowTwips = 0;
    int m_columnTwips = 0;
    bool m_headersFilled = false;
    bool m_holdsMouse = false;
    QMenu* m_editorMenu = nullptr;  // while the editor's menu is open
    Qt::FocusPolicy m_gridFocusPolicy = Qt::StrongFocus;
};
