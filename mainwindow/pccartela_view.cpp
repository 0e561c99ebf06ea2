#include "mainwindow/pccartela_view.h"

#include "ui/language_library.h"
#include "dialogs/pcdifferences_dialog.h"
#include "dialogs/pcgotocode_dialog.h"
#include "document/pccartela_doc.h"
#include "mainwindow/grid_ctrl.h"
#include "platform/hex_entry.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "exchange/hex_table_text.h"
#include "ui/hex_entry_field.h"
#include "ui/owner_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>

#include <cmath>

namespace {
constexpr int kCellHeight = 16;
constexpr int kCellWidth = 30;
constexpr int kGridGap = 5;      // between the caption and the grid
constexpr int kGridBorder = 2;   // one pixel on each side
constexpr int kMargin = 60;
// How long the status bar tells the result of a find before the cell's description is back.
constexpr int kFindMessageMs = 10000;

QString hexText(unsigned value) { return QString::asprintf("%X", value & 0xFF); }

QString local(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

int truncate(float value) { return static_cast<int>(std::trunc(value)); }

// Moves a control of the loaded form into the view, where it keeps its place.
template <class T> T* adopt(QWidget* form, QWidget* view, int id) {
    T* control = language::FindControl<T>(form, id);
    if (!control)
        return nullptr;
    const QRect place = control->geometry();
    control->setParent(view);
    control->setGeometry(place);
    control->show();
    return control;
}
} // namespace

PCCartelaView::PCCartelaView(PCCartelaFrame* frame, PCCartelaDoc* document)
    : QWidget(frame), m_frame(frame), m_document(document) {
    setObjectName(QStringLiteral("c%1").arg(res::IDD_TABLE_FORM));
    setMouseTracking(true);
}

PCCartelaView::~PCCartelaView() {
    if (m_holdsMouse)
        releaseMouse();
    // The editor outlives this object by a little; its focus and text changes have no one
    // to go to any more.
    if (m_editor) {
        m_editor->removeEventFilter(this);
        m_editor->disconnect();
    }
    if (m_document)
        m_document->RemoveView(this);
}

bool PCCartelaView::Create() {
    QWidget* form = language::LoadTemplate(res::IDD_TABLE_FORM, this);
    if (!form)
        return false;
    if (form->layout())
        form->layout()->activate();
    m_caption = adopt<QLabel>(form, this, res::IDC_CAPTION);
    m_grid = adopt<CGridCtrl>(form, this, res::IDC_GRID);
    m_editor = adopt<QLineEdit>(form, this, res::IDC_EDITOR);
    const QSize formSize = form->size();
    delete form;
    if (!m_caption || !m_grid || !m_editor)
        return false;
    resize(formSize);

    m_editor->setMaxLength(2);
    ui::MakeHexEntryField(m_editor, [this] {
        m_frame->statusBar()->showMessage(language::String(res::IDS_HEX_DIGITS_ONLY), 4000);
    });
    m_editor->raise();
    // White behind the editor's text, as the data cells.
    QPalette editorColours = m_editor->palette();
    editorColours.setColor(QPalette::Base, m_editBrush);
    editorColours.setColor(QPalette::Text, Qt::black);
    m_editor->setPalette(editorColours);
    m_editor->installEventFilter(this);
    // The editor's menu offers the program's own Edit commands, in the language library's
    // words and with their true states, instead of the editor's built-in menu.
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { showEditorMenu(at); });

    m_grid->setItemDelegate(new DifferenceMarkDelegate(m_grid));
    connect(m_editor, &QLineEdit::textChanged, this, &PCCartelaView::onEditorChanged);
    // The clipboard commands follow what the editor can do at each moment.
    connect(m_editor, &QLineEdit::selectionChanged, m_frame, &PCCartelaFrame::UpdateCommandStates);
    connect(m_editor, &QLineEdit::textChanged, m_frame, &PCCartelaFrame::UpdateCommandStates);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, m_frame, &PCCartelaFrame::UpdateCommandStates);
    connect(m_grid, &CGridCtrl::Click, this, &PCCartelaView::CellClicked);
    connect(m_grid, &CGridCtrl::DblClick, this, &PCCartelaView::CellClicked);
    connect(m_grid, &CGridCtrl::MouseMove, this, &PCCartelaView::onGridMouseMove);
    m_document->AddView(this);
    return true;
}

int PCCartelaView::GridDimension() const {
    return static_cast<int>(std::sqrt(static_cast<double>(m_document->ShownTableSize())));
}

void PCCartelaView::FillHeaders() {
    const int n = GridDimension();
    m_grid->SetCurrentRow(0);
    for (int c = 1; c <= n; ++c) {
        m_grid->SetCurrentColumn(static_cast<short>(c));
        m_grid->SetCellText(QString::asprintf("%X", c - 1));
    }
    m_grid->SetCurrentColumn(0);
    for (int r = 1; r <= n; ++r) {
        m_grid->SetCurrentRow(static_cast<short>(r));
        m_grid->SetCellText(QString::asprintf("%X0", r - 1));
    }
    m_headersFilled = n > 0;
}

void PCCartelaView::FillCells() {
    const int n = GridDimension();
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            m_grid->SetCurrentRow(static_cast<short>(r));
            m_grid->SetCurrentColumn(static_cast<short>(c));
            m_grid->SetCurrentRow(static_cast<short>(r));
            m_grid->SetCellText(hexText(m_document->ShownEntry((r - 1) * 16 + (c - 1))));
            decorateCell(r, c);
        }
    }
}

void PCCartelaView::decorateCell(int row, int column) {
    const int code = (row - 1) * 16 + (column - 1);
    QTableWidgetItem* cell = m_grid->item(row, column);
    m_look.Decorate(cell, m_document->ShowsEbcdicToAnsi(), code, m_document->ShownEntry(code), m_grid->font());
    // Worked out from the entry each time, so the marks follow every edit.
    const bool found = m_findQuery && EntryMatches(m_document->ShowsEbcdicToAnsi(), m_look.Reference(),
                                                    *m_findQuery, m_document->ShownEntry(code));
    if (cell)
        cell->setData(TableCellLook::kFoundRole, found ? QVariant(true) : QVariant());
}

void PCCartelaView::RefreshCell(int row, int column) {
    m_grid->SetCurrentRow(static_cast<short>(row));
    m_grid->SetCurrentColumn(static_cast<short>(column));
    const int code = (row - 1) * 16 + (column - 1);
    if (row >= 1 && column >= 1 && code < m_document->ShownTableSize()) {
        m_grid->SetCellText(hexText(m_document->ShownEntry(code)));
        decorateCell(row, column);
    }
}

void PCCartelaView::UpdateCaption() {
    m_frame->ToolBar()->SelectCodePage(m_document->CurrentName());
    m_caption->setText(QStringLiteral("%1 - %2").arg(local(m_document->DirectionLabel()),
                                                     local(m_document->CurrentName())));
}

void PCCartelaView::OnUpdate() {
    // A first code page opened after a start without one still needs its labels.
    if (!m_headersFilled && GridDimension() > 0)
        FillHeaders();
    // Read afresh with every refresh: the code page, its settings or the pick may have changed.
    m_look.SetReference(ReadCodePageReference(*m_document, m_document->CurrentIndex()));
    FillCells();
    UpdateCaption();
    if (m_editRow != 0 && m_editColumn != 0)
        SelectCell(m_editRow, m_editColumn);
    m_frame->UpdateCommandStates();
}

void PCCartelaView::OnInitialUpdate() {
    m_editor->setText(m_editText);
    OnUpdate();
    SetupGrid();
    FillHeaders();
    FillCells();

    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->repaint();

    m_grid->SetCurrentRow(1);
    m_grid->SetCurrentColumn(1);
    if (GridDimension() == 0) {
        hideEditor();
        m_frame->ClearCodePair();
        return;
    }
    m_editText = hexText(m_document->ShownEntry(0));
    m_editor->setText(m_editText);
    const QRect g = m_grid->geometry();
    placeEditor(g.left() + m_cellWidth + cellInset(), g.top() + m_cellHeight + cellInset());
    m_editor->selectAll();
}

void PCCartelaView::SetupGrid() {
    m_grid->SetFontName(QStringLiteral("MS Sans Serif"));
    m_grid->SetFontBold(true);
    m_grid->SetFontItalic(false);
    m_grid->SetFontStrikethrough(false);
    m_grid->SetFontUnderline(false);
    m_grid->SetFontSize(8.0f / m_frame->GetDpiScale(1));
    // A resolution given for another display than the one at hand holds for the grid's sizes too.
    if (m_frame->HasDpiScaleOverride())
        m_grid->SetDotsPerInch(static_cast<int>(std::lround(96.0f * m_frame->GetDpiScale(0))),
                               static_cast<int>(std::lround(96.0f * m_frame->GetDpiScale(1))));
    // The editor's text looks like the cell it covers.
    m_editor->setFont(m_grid->font());
    FitWindowToGrid();
}

void PCCartelaView::FitWindowToGrid() {
    // The frame's own layout places the view below menu and toolbar.
    if (m_frame->layout())
        m_frame->layout()->activate();
    const QRect frameRect = m_frame->geometry();
    const QRect label = m_caption->geometry();

    m_caption->resize(truncate(0.75f * static_cast<float>(width())), label.height());

    float sx = m_frame->GetDpiScale(0);
    float sy = m_frame->GetDpiScale(1);
    const float quarters = sy / 0.25f;
    const bool odd = (sx != 1.0f || sy != 1.0f) && quarters != std::floor(quarters);
    if (odd)
        ShowMessage(res::IDS_ODD_DISPLAY_SCALE, MessageIcon::Error, MessageButtons::Ok);

    m_rowTwips = truncate(240.0f / sy);
    m_columnTwips = truncate(450.0f / sx);
    const int rows = m_grid->GetRowCount();
    const int columns = m_grid->GetColumnCount();
    for (int r = 0; r < rows; ++r)
        m_grid->SetRowHeight(static_cast<short>(r), m_rowTwips);
    for (int c = 0; c < columns; ++c)
        m_grid->SetColumnWidth(static_cast<short>(c), m_columnTwips);

    // The cells are as large as the grid made them from the twips: an odd resolution rounds
    // them to whole pixels, and the editor and the grid's frame follow what is drawn rather
    // than a correction worked out beforehand (which left the editor off its cell).
    m_cellHeight = rows > 1 ? m_grid->rowHeight(1) - 1 : kCellHeight;
    m_cellWidth = columns > 1 ? m_grid->columnWidth(1) - 1 : kCellWidth;
    int gridHeight = 0;
    int gridWidth = 0;
    for (int r = 0; r < rows; ++r)
        gridHeight += m_grid->rowHeight(r);
    for (int c = 0; c < columns; ++c)
        gridWidth += m_grid->columnWidth(c);
    if (odd && sx >= 1.0f) {
        sx = 1.0f;
        sy = 1.0f;
    }

    const int left = label.left();
    const int top = label.top() + label.height() + kGridGap;
    m_grid->setGeometry(left, top, gridWidth + kGridBorder, gridHeight + kGridBorder);
    m_grid->repaint();

    const int margin = sx > 1.0f ? truncate(sx * 60.0f) : kMargin;
    const int frameWidth = gridWidth + margin;
    int frameHeight = gridHeight + m_frame->StatusUnit() + truncate(static_cast<float>(gridHeight) * 0.55f);

    // Room below the grid for at least two status units; a unit of 0 or less cannot make room.
    const int unit = m_frame->StatusUnit();
    const int gridBottom = m_grid->mapTo(m_frame, QPoint(0, m_grid->height())).y();
    if (unit > 0)
        while (frameHeight - 2 * unit < gridBottom)
            frameHeight += unit;

    QRect placed(frameRect.topLeft(), QSize(frameWidth, frameHeight));
    if (const QScreen* screen = m_frame->screen())
        placed.moveCenter(screen->availableGeometry().center());
    m_frame->setFixedSize(frameWidth, frameHeight);
    m_frame->move(placed.topLeft());
    update();
}

void PCCartelaView::SelectCell(int row, int column) {
    m_grid->SetCurrentRow(static_cast<short>(row));
    m_grid->SetCurrentColumn(static_cast<short>(column));
    const int code = (row - 1) * 16 + (column - 1);
    const int n = GridDimension();
    if (row < 1 || column < 1 || row > n || column > n || code >= m_document->ShownTableSize()) {
        hideEditor();  // no code page open: nothing to edit
        m_frame->ClearCodePair();
        return;
    }
    m_savedValue = static_cast<int>(m_document->ShownEntry(code));
    m_frame->ShowCodePair(static_cast<unsigned>(code), static_cast<unsigned>(m_savedValue),
                          m_document->ShowsEbcdicToAnsi() ? 1 : 0);
    m_frame->ShowCellDescription(
        m_look.Describe(m_document->ShowsEbcdicToAnsi(), code, static_cast<unsigned>(m_savedValue)));
    m_editText = hexText(static_cast<unsigned>(m_savedValue));
    const QRect g = m_grid->geometry();
    const int x = (m_cellWidth + 1) * column + g.left() - 1 + cellInset();
    const int y = (m_cellHeight + 1) * row + g.top() - 1 + cellInset();
    m_editor->setText(m_editText);
    // The editor covers the cell: it carries the cell's difference mark.
    QPalette editorColours = m_editor->palette();
    const QTableWidgetItem* cell = m_grid->item(row, column);
    editorColours.setColor(QPalette::Base, cell && cell->data(TableCellLook::kDiffersRole).toBool()
                                               ? DifferenceMarkDelegate::MarkBackground()
                                               : m_editBrush);
    m_editor->setPalette(editorColours);
    placeEditor(x, y);
    repaint();
    m_editRow = static_cast<short>(row);
    m_editColumn = static_cast<short>(column);
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

void PCCartelaView::CellClicked() {
    const int r = m_grid->GetCurrentRow();
    const int c = m_grid->GetCurrentColumn();
    CommitEntry();
    if (m_editRow != 0) {
        RefreshCell(m_editRow, m_editColumn);
        m_editRow = 0;
    }
    if (r < 1 || c < 1) {
        hideEditor();
        return;
    }
    m_editRow = static_cast<short>(r);
    m_editColumn = static_cast<short>(c);
    SelectCell(r, c);
}

void PCCartelaView::GoToCode(int code) {
    m_grid->SetCurrentRow(static_cast<short>((code >> 4) + 1));
    m_grid->SetCurrentColumn(static_cast<short>(code - 16 * (code >> 4) + 1));
    CellClicked();
}

void PCCartelaView::OpenGoToCodeDialog() {
    PCGoToCodeDialog dialog(window());
    dialog.SetView(this);
    dialog.exec();
}

bool PCCartelaView::OnCommand(int id) {
    switch (id) {
    case res::ID_MOVE_UP:
    case res::ID_MOVE_DOWN:
    case res::ID_MOVE_RIGHT:
    case res::ID_MOVE_LEFT:
    case res::ID_MOVE_NEXT:
    case res::ID_MOVE_PREVIOUS:
        moveCell(id);
        return true;
    case res::ID_GO_TO_CODE:
        if (GridDimension() > 0)
            OpenGoToCodeDialog();
        return true;
    case res::ID_EDIT_UNDO:
    case res::ID_EDIT_REDO:
        if (id == res::ID_EDIT_UNDO && UndoActsOnCellText()) {
            m_editor->undo();
        } else if (id == res::ID_EDIT_REDO && m_editor->isVisible() && m_editor->isRedoAvailable()) {
            m_editor->redo();
        } else if (ui::EditHistory* history = ui::HistoryOf(*m_document)) {
            CommitEntry();
            if (id == res::ID_EDIT_UNDO)
                history->Stack().undo();
            else
                history->Stack().redo();
        }
        return true;
    case res::ID_EDIT_FIND:
        if (GridDimension() > 0)
            OpenFindDialog();
        return true;
    case res::ID_FIND_NEXT:
    case res::ID_FIND_PREVIOUS:
        if (!m_findQuery)
            OpenFindDialog();
        else
            FindStep(id == res::ID_FIND_NEXT);
        return true;
    case res::ID_COPY_TABLE:
        CopyTable();
        return true;
    case res::ID_PASTE_TABLE:
        PasteTable();
        return true;
    case res::ID_EDIT_COPY:
    case res::ID_EDIT_CUT:
    case res::ID_EDIT_PASTE:
        // Only an edit the user can see: a hidden editor still holds the last cell.
        if (UpdateCommand(id).value_or(CommandState{}).enabled) {
            // Copy and cut take the cell's whole value when none of it is selected, as after
            // the menu bar took the keys.
            if ((id == res::ID_EDIT_COPY || id == res::ID_EDIT_CUT) && !m_editor->hasSelectedText())
                m_editor->selectAll();
            if (id == res::ID_EDIT_COPY)
                m_editor->copy();
            else if (id == res::ID_EDIT_CUT)
                m_editor->cut();
            else
                m_editor->paste();
        }
        return true;
    case res::ID_VIEW_CHARACTERS:
        m_look.SetShowCharacters(!m_look.ShowsCharacters());
        OnUpdate();
        return true;
    case res::ID_VIEW_DIFFERENCES:
        m_look.SetShowDifferences(!m_look.ShowsDifferences());
        OnUpdate();
        return true;
    case res::ID_DIFFERENCES_LIST:
        OpenDifferencesDialog();
        return true;
    default:
        return false;
    }
}

std::optional<CommandState> PCCartelaView::UpdateCommand(int id) const {
    const bool editing = m_editor->isVisible() && m_editRow != 0 && m_editColumn != 0;
    switch (id) {
    case res::ID_EDIT_COPY:
    case res::ID_EDIT_CUT:
        return CommandState{editing && !m_editor->text().isEmpty(), false};
    case res::ID_EDIT_PASTE: {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return CommandState{editing && clipboard && !clipboard->text().isEmpty(), false};
    }
    case res::ID_EDIT_UNDO: {
        const ui::EditHistory* history = ui::HistoryOf(*m_document);
        return CommandState{UndoActsOnCellText() || (history && history->Stack().canUndo()) ||
                                (editing && m_document->ShownEntry(selectedCode()) != unsigned(m_savedValue)),
                            false};
    }
    case res::ID_EDIT_REDO: {
        const ui::EditHistory* history = ui::HistoryOf(*m_document);
        return CommandState{history && history->Stack().canRedo(), false};
    }
    case res::ID_EDIT_FIND:
    case res::ID_COPY_TABLE:
        return CommandState{GridDimension() > 0, false};
    case res::ID_FIND_NEXT:
    case res::ID_FIND_PREVIOUS:
        return CommandState{GridDimension() > 0, false};
    case res::ID_PASTE_TABLE: {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        return CommandState{GridDimension() > 0 && clipboard && !clipboard->text().isEmpty(), false};
    }
    case res::ID_GO_TO_CODE:
        return CommandState{GridDimension() > 0, false};
    case res::ID_VIEW_CHARACTERS:
        return CommandState{true, m_look.ShowsCharacters()};
    case res::ID_VIEW_DIFFERENCES:
        return CommandState{true, m_look.ShowsDifferences()};
    case res::ID_DIFFERENCES_LIST:
        return CommandState{m_document->CurrentIndex() > 0, false};
    default:
        return std::nullopt;
    }
}

void PCCartelaView::OpenDifferencesDialog() {
    if (m_document->CurrentIndex() <= 0)
        return;
    PCDifferencesDialog dialog(ui::OwnerWindow(), m_document, this);
    if (dialog.IsReady())
        dialog.exec();
}

void PCCartelaView::moveCell(int id) {
    PCCodePageToolBar* toolBar = m_frame->ToolBar();
    if ((id == res::ID_MOVE_UP || id == res::ID_MOVE_DOWN) && toolBar->CodePageListHasFocus()) {
        if (id == res::ID_MOVE_UP)
            toolBar->StepCodePageListUp();
        else
            toolBar->StepCodePageListDown();
        return;
    }
    if (GridDimension() == 0)
        return;
    const int lastRow = m_grid->GetRowCount() - 1;
    const int lastColumn = m_grid->GetColumnCount() - 1;
    int row = m_editRow != 0 ? m_editRow : m_grid->GetCurrentRow();
    int column = m_editColumn != 0 ? m_editColumn : m_grid->GetCurrentColumn();
    // A start on a label cell counts as the first data cell of its row or column.
    row = qBound(1, row, lastRow);
    column = qBound(1, column, lastColumn);

    switch (id) {
    case res::ID_MOVE_UP:
        if (--row < 1)
            row = lastRow;
        break;
    case res::ID_MOVE_DOWN:
        if (++row > lastRow)
            row = 1;
        break;
    case res::ID_MOVE_NEXT:
    case res::ID_MOVE_RIGHT:
        if (++column > lastColumn) {
            ++row;
            column = 1;
        }
        if (row > lastRow)
            row = 1;
        break;
    default:  // previous
        if (--column < 1) {
            --row;
            column = lastColumn;
        }
        if (row < 1)
            row = lastRow;
        break;
    }
    goToCell(row, column);
}

void PCCartelaView::goToCell(int row, int column) {
    CommitEntry();
    // The cell left shows the table's value, not the last text typed into it.
    if (m_editRow != 0 && m_editColumn != 0)
        RefreshCell(m_editRow, m_editColumn);
    m_editRow = static_cast<short>(row);
    m_editColumn = static_cast<short>(column);
    m_grid->SetCurrentRow(m_editRow);
    m_grid->SetCurrentColumn(m_editColumn);
    SelectCell(row, column);
}

bool PCCartelaView::handleTableKey(const QKeyEvent& key) {
    if (GridDimension() == 0)
        return false;
    const int lastRow = m_grid->GetRowCount() - 1;
    const int lastColumn = m_grid->GetColumnCount() - 1;
    const int row = qBound(1, m_editRow != 0 ? int(m_editRow) : int(m_grid->GetCurrentRow()), lastRow);
    const int column =
        qBound(1, m_editColumn != 0 ? int(m_editColumn) : int(m_grid->GetCurrentColumn()), lastColumn);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control)
        return false;
    switch (key.key()) {
    case Qt::Key_Home:
        control ? goToCell(1, 1) : goToCell(row, 1);
        return true;
    case Qt::Key_End:
        control ? goToCell(lastRow, lastColumn) : goToCell(row, lastColumn);
        return true;
    case Qt::Key_PageUp:
        if (control)
            return false;
        goToCell(1, column);
        return true;
    case Qt::Key_PageDown:
        if (control)
            return false;
        goToCell(lastRow, column);
        return true;
    case Qt::Key_Escape:
        if (control || !m_editor->isVisible())
            return false;
        CancelCellEdit();
        return true;
    default:
        return false;
    }
}

void PCCartelaView::CancelCellEdit() {
    if (m_editRow == 0 || m_editColumn == 0)
        return;
    const int code = (m_editRow - 1) * 16 + (m_editColumn - 1);
    if (code >= m_document->ShownTableSize())
        return;
    if (m_document->ShownEntry(code) != static_cast<unsigned>(m_savedValue))
        m_document->SetShownEntry(code, static_cast<unsigned>(m_savedValue));
    m_editText = hexText(static_cast<unsigned>(m_savedValue));
    m_editor->setText(m_editText);
    m_editor->selectAll();
    RefreshCell(m_editRow, m_editColumn);
    m_frame->ShowCodePair(static_cast<unsigned>(code), static_cast<unsigned>(m_savedValue),
                          m_document->ShowsEbcdicToAnsi() ? 1 : 0);
    m_frame->UpdateCommandStates();
}

void PCCartelaView::keyPressEvent(QKeyEvent* event) {
    // The keys reach the view from the grid while no cell is being edited.
    if (handleTableKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PCCartelaView::onEditorChanged(const QString& text) {
    m_editText = text;
    if (m_editRow == 0 || m_editColumn == 0)
        return;
    const int code = (m_editRow - 1) * 16 + (m_editColumn - 1);
    if (code >= m_document->ShownTableSize())
        return;
    const std::string entry = text.toLatin1().toStdString();
    if (text.size() <= 2 && IsValidHexEntry(entry)) {
        const unsigned value = static_cast<unsigned>(ParseHexEntry(entry));
        if (value != m_document->ShownEntry(code)) {
            m_document->SetShownEntry(code, value);
            RefreshCell(m_editRow, m_editColumn);
            // The status bar follows the entry as it is typed.
            m_frame->ShowCodePair(static_cast<unsigned>(code), value, m_document->ShowsEbcdicToAnsi() ? 1 : 0);
        }
    } else if (m_document->ShownEntry(code) != static_cast<unsigned>(m_savedValue)) {
        // Text that is no entry puts back the value from the selection; only a real change
        // of the entry marks the document.
        m_document->SetShownEntry(code, static_cast<unsigned>(m_savedValue));
        RefreshCell(m_editRow, m_editColumn);
    }
}

void PCCartelaView::onEditorFocusLost() {
    CommitEntry();
    if (m_editRow != 0 && m_editColumn != 0)
        RefreshCell(m_editRow, m_editColumn);
    hideEditor();
}

// Our grid draws its frame inside its rectangle and each cell's line on the cell's right and
// bottom edge: the editor moves in by the frame and that line to lie over the cell's inside.
int PCCartelaView::cellInset() const { return m_grid->frameWidth() + 1; }

void PCCartelaView::hideEditor() {
    // The keys stay with the table rather than passing to the next control in the window.
    if (m_editor->hasFocus())
        m_grid->setFocus(Qt::OtherFocusReason);
    m_editor->move(0, 0);
    m_editor->resize(1, 1);
    m_editor->hide();
    m_frame->UpdateCommandStates();
}

void PCCartelaView::placeEditor(int x, int y) {
    m_editor->setGeometry(x, y, m_cellWidth - 1, m_cellHeight - 1);
    m_editor->raise();
    m_editor->show();
    m_editor->setCursorPosition(m_editor->text().size());
    m_frame->UpdateCommandStates();
}

QRect PCCartelaView::DataArea() const {
    const QRect g = m_grid->geometry();
    return QRect(QPoint(g.left() + m_cellWidth, g.top() + m_cellHeight),
                 QPoint(g.left() + g.width() - kGridBorder - 1, g.top() + g.height() - kGridBorder - 1));
}

void PCCartelaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect d = DataArea();
    const int right = d.right() + 1;
    const int bottom = d.bottom() + 1;
    const QColor face = palette().color(QPalette::Button);
    painter.fillRect(QRect(QPoint(0, 0), QPoint(d.left() - 1, bottom - 1)), face);
    painter.fillRect(QRect(QPoint(0, bottom), QPoint(right - 1, height() - 1)), face);
    painter.fillRect(QRect(QPoint(right, d.top()), QPoint(width() - 1, height() - 1)), face);
    painter.fillRect(QRect(QPoint(d.left(), 0), QPoint(width() - 1, d.top() - 1)), face);
    painter.fillRect(d, Qt::white);
}

void PCCartelaView::onGridMouseMove(short, short, int x, int y) {
    if (x < m_cellWidth + 1 || y < m_cellHeight + 1) {
        if (!m_holdsMouse) {
            grabMouse(Qt::ArrowCursor);
            m_holdsMouse = true;
            // A press while the view holds the mouse must not give the grid the focus either.
            m_gridFocusPolicy = m_grid->focusPolicy();
            m_grid->setFocusPolicy(Qt::NoFocus);
        }
    }
}

void PCCartelaView::mouseMoveEvent(QMouseEvent* event) {
    // The hold is the whole desktop's pointer: it lasts only while the pointer is over the
    // label cells, and ends wherever else it goes, out of the window included.
    if (m_holdsMouse && !overLabelCells(event->position().toPoint()))
        releaseMouseGuard();
    QWidget::mouseMoveEvent(event);
}

bool PCCartelaView::overLabelCells(const QPoint& at) const {
    const QRect g = m_grid->geometry();
    const int gx = at.x() - g.left();
    const int gy = at.y() - g.top();
    const bool inGrid = 0 < at.x() && 0 < at.y() && 0 <= gx && gx < g.width() && 0 <= gy && gy < g.height();
    const bool overData = m_cellWidth < gx && m_cellHeight < gy;
    return inGrid && !overData;
}

void PCCartelaView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_holdsMouse)
        releaseMouseGuard();
    QWidget::changeEvent(event);
}

void PCCartelaView::hideEvent(QHideEvent* event) {
    if (m_holdsMouse)
        releaseMouseGuard();
    QWidget::hideEvent(event);
}

void PCCartelaView::releaseMouseGuard() {
    releaseMouse();
    m_holdsMouse = false;
    m_grid->setFocusPolicy(m_gridFocusPolicy);
}

bool PCCartelaView::isMoveAccelerator(const QKeySequence& key) const {
    // The view's display commands too: the editor would take Ctrl+D as a delete of its own.
    const int ids[] = {res::ID_MOVE_UP,        res::ID_MOVE_DOWN,         res::ID_MOVE_RIGHT,
                       res::ID_MOVE_LEFT,      res::ID_MOVE_NEXT,         res::ID_MOVE_PREVIOUS,
                       res::ID_GO_TO_CODE,     res::ID_VIEW_CHARACTERS,   res::ID_VIEW_DIFFERENCES,
                       res::ID_DIFFERENCES_LIST};
    for (int id : ids)
        if (const QAction* action = m_frame->Action(id))
            for (const QKeySequence& shortcut : action->shortcuts())
                if (shortcut == key)
                    return true;
    return false;
}

bool PCCartelaView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusOut) {
            // A menu opening, by the mouse or from the keyboard, keeps the cell being edited:
            // its commands are what the Edit menu offers.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason && m_editor->isVisible())
                onEditorFocusLost();
        } else if (event->type() == QEvent::FocusIn) {
            // Back from a menu or another window, typing retypes the cell, as after a click.
            QTimer::singleShot(0, m_editor, [editor = m_editor] { editor->selectAll(); });
        } else if (event->type() == QEvent::KeyPress) {
            // Home, End, Page Up and Down move between cells; Escape takes the edit back.
            if (handleTableKey(*static_cast<QKeyEvent*>(event)))
                return true;
        } else if (event->type() == QEvent::ShortcutOverride) {
            // The editor would keep its cursor keys; the move commands come first.
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence sequence(key->keyCombination());
            if (isMoveAccelerator(sequence))
                return true;
            // Undo and Redo are the editor's while it has typing to take back or do again,
            // then the commands' for the edits of the tables.
            const auto isKeyOf = [&](int id) {
                const QAction* action = m_frame->Action(id);
                return action && action->shortcuts().contains(sequence);
            };
            if ((isKeyOf(res::ID_EDIT_UNDO) && !m_editor->isUndoAvailable()) ||
                (isKeyOf(res::ID_EDIT_REDO) && !m_editor->isRedoAvailable()))
                return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A click on the cell being edited retypes it, as a click on any other cell does:
            // with two characters at most, a caret between them would only block typing.
            m_editor->selectAll();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PCCartelaView::showEditorMenu(const QPoint& at) {
    m_frame->UpdateCommandStates();
    QMenu menu(m_editor);
    for (int id : {res::ID_EDIT_UNDO, 0, res::ID_EDIT_CUT, res::ID_EDIT_COPY, res::ID_EDIT_PASTE}) {
        if (id == 0)
            menu.addSeparator();
        else if (QAction* action = m_frame->Action(id))
            menu.addAction(action);
    }
    m_editorMenu = &menu;
    menu.exec(m_editor->mapToGlobal(at));
    m_editorMenu = nullptr;
}

int PCCartelaView::selectedCode() const {
    if (m_editRow == 0 || m_editColumn == 0)
        return -1;
    const int code = (m_editRow - 1) * 16 + (m_editColumn - 1);
    return code < m_document->ShownTableSize() ? code : -1;
}

void PCCartelaView::CommitEntry() {
    const int code = selectedCode();
    if (code < 0)
        return;
    const unsigned entry = m_document->ShownEntry(code);
    if (entry == static_cast<unsigned>(m_savedValue))
        return;
    ByteTable before = m_document->TablePair();
    before[(m_document->ShowsEbcdicToAnsi() ? 0 : kTableSize) + code] = static_cast<unsigned char>(m_savedValue);
    m_savedValue = static_cast<int>(entry);
    if (ui::EditHistory* history = ui::HistoryOf(*m_document))
        history->Record(language::String(res::IDS_EDIT_ENTRY).arg(QString::asprintf("%02X", code)), before);
    // The typed text is an edit now: Undo takes the whole entry back, not a keystroke.
    if (m_editor->isUndoAvailable()) {
        const bool selected = m_editor->hasSelectedText();
        m_editor->setText(m_editor->text());
        if (selected)
            m_editor->selectAll();
    }
}

bool PCCartelaView::UndoActsOnCellText() const {
    return m_editor->isVisible() && selectedCode() >= 0 && m_editor->isUndoAvailable();
}

void PCCartelaView::OpenFindDialog() {
    if (GridDimension() == 0)
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(ui::OwnerWindow(), language::String(res::IDS_FIND_TITLE),
                                               language::String(res::IDS_FIND_PROMPT), QLineEdit::Normal,
                                               m_findText, &ok);
    if (ok)
        Find(text);
}

void PCCartelaView::Find(const QString& text) {
    const std::optional<FindQuery> query = ParseFindQuery(text);
    if (!query) {
        m_frame->statusBar()->showMessage(language::String(res::IDS_FIND_NOT_UNDERSTOOD).arg(text), kFindMessageMs);
        return;
    }
    m_findQuery = query;
    m_findText = text;
    FillCells();
    const std::vector<int> codes = FindCodes(*m_document, m_look.Reference(), *m_findQuery);
    // From the selected cell on, as typing a search in an editor does.
    const int from = std::max(selectedCode(), 0);
    int index = 0;
    while (index < static_cast<int>(codes.size()) && codes[index] < from)
        ++index;
    showMatch(codes, index < static_cast<int>(codes.size()) ? index : 0);
}

void PCCartelaView::FindStep(bool forward) {
    if (!m_findQuery)
        return;
    FillCells();
    const std::vector<int> codes = FindCodes(*m_document, m_look.Reference(), *m_findQuery);
    const int count = static_cast<int>(codes.size());
    const int current = selectedCode();
    int index = -1;
    if (forward) {
        for (int i = 0; i < count && index < 0; ++i)
            if (codes[i] > current)
                index = i;
    } else {
        for (int i = count - 1; i >= 0 && index < 0; --i)
            if (codes[i] < current)
                index = i;
    }
    if (index < 0)  // past the last (or first) match: round to the other end
        index = StepMatch(-1, count, forward);
    showMatch(codes, index);
}

void PCCartelaView::showMatch(const std::vector<int>& codes, int index) {
    QStatusBar* status = m_frame->statusBar();
    if (codes.empty() || index < 0) {
        status->showMessage(language::String(res::IDS_FIND_NOT_FOUND).arg(m_findQuery->label), kFindMessageMs);
        return;
    }
    GoToCode(codes[static_cast<std::size_t>(index)]);
    status->showMessage(language::String(res::IDS_FIND_POSITION).arg(index + 1).arg(codes.size()), kFindMessageMs);
}

void PCCartelaView::CopyTable() {
    if (GridDimension() == 0)
        return;
    const ByteTable pair = m_document->TablePair();
    const unsigned char* shown = pair.data() + (m_document->ShowsEbcdicToAnsi() ? 0 : kTableSize);
    const std::string title = m_document->DirectionLabel() + " - " + m_document->CurrentName();
    const std::string text = exchange::FormatHexTable(shown, title);
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
}

void PCCartelaView::PasteTable() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (GridDimension() == 0 || !clipboard)
        return;
    std::array<unsigned char, kTableSize> table{};
    std::string error;
    if (!exchange::ParseHexTable(clipboard->text().toLocal8Bit().toStdString(), "clipboard", table, error)) {
        SetMessageDetail(error);
        ShowMessage(res::IDS_PASTE_TABLE_FAILED, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    CommitEntry();
    ByteTable pair = m_document->TablePair();
    std::copy(table.begin(), table.end(), pair.begin() + (m_document->ShowsEbcdicToAnsi() ? 0 : kTableSize));
    ui::RecordEdit(*m_document, language::String(res::IDS_EDIT_PASTE_TABLE),
                   [&] { m_document->ReplaceTables(pair); });
}
