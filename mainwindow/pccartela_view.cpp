/*
 * Shows the code table in a grid and sizes grid, caption and window to fit each other. Create
 * takes the controls from a form and makes the helpers for editing, finding, the clipboard and the
 * mouse; OnInitialUpdate then fills and lays out the view, so it needs Create first. Commands and
 * clicks are passed to those helpers, while OnUpdate redraws the table from the document.
 * FitWindowToGrid works out the smallest layout once, and GrowGridToView shares out further room
 * at every resize using the sizes kept from it. m_cellWidth and m_cellHeight carry the result on
 * to painting.
 */
#include "mainwindow/pccartela_view.h"

#include "dialogs/pcdifferences_dialog.h"
#include "dialogs/pcgotocode_dialog.h"
#include "dialogs/pctesttext_panel.h"
#include "document/grid_cells.h"
#include "document/pccartela_doc.h"
#include "mainwindow/cell_commands.h"
#include "mainwindow/cell_editor.h"
#include "ui/grid_ctrl.h"
#include "mainwindow/label_guard.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "mainwindow/table_clipboard.h"
#include "mainwindow/table_find_command.h"
#include "mainwindow/table_grid_model.h"
#include "platform/message_box.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"
#include "ui/language_library.h"
#include "ui/owner_window.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
// The two cell sizes stand in only when the grid has no second row or column to measure.
constexpr int kCellHeight = 16;
constexpr int kCellWidth = 30;
constexpr int kGridGap = 5;      // between the caption and the grid
constexpr int kGridBorder = 2;   // one pixel on each side
constexpr int kMargin = 60;

QString local(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

int truncate(float value) { return static_cast<int>(std::trunc(value)); }

// Moves a control of the loaded form into the view, where it keeps its place.
template <class T> T* adopt(QWidget* form, QWidget* view, int id) {
    // setParent hides a widget and moves it to the corner of its new parent, so the place is read
    // before it and the control is placed and shown again after it. The control must leave the
    // form before Create deletes the form, or it would be deleted as its child.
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
    : QWidget(frame), m_frame(frame), m_document(document),
      m_history(document ? std::make_unique<ui::EditHistory>(*document) : nullptr) {
    // Mouse tracking makes moves arrive with no button pressed, which mouseMoveEvent needs to tell
    // the guard where the pointer is.
    setObjectName(QStringLiteral("c%1").arg(res::IDD_TABLE_FORM));
    setMouseTracking(true);
}

// The helpers that refer to the grid and the view go while both still exist, since the child
// widgets are deleted only after this body. Events that come later find m_guard and m_cells null,
// which the handlers and accessors test. RemoveView then takes this view off the document's list.
PCCartelaView::~PCCartelaView() {
    m_testText.reset();
    m_guard.reset();
    m_cells.reset();
    if (m_document)
        m_document->RemoveView(this);
}

bool PCCartelaView::Create() {
    QWidget* form = language::LoadTemplate(res::IDD_TABLE_FORM, this);
    if (!form)
        return false;
    // Activating the layout gives the controls their final geometry, which adopt copies.
    if (form->layout())
        form->layout()->activate();
    m_caption = adopt<QLabel>(form, this, res::IDC_CAPTION);
    m_grid = adopt<CGridCtrl>(form, this, res::IDC_GRID);
    m_editor = adopt<QLineEdit>(form, this, res::IDC_EDITOR);
    const QSize formSize = form->size();
    delete form;
    // Leaves before any helper is made and before AddView, so the document is not given a view
    // without its controls.
    if (!m_caption || !m_grid || !m_editor)
        return false;
    resize(formSize);

    // The grid keeps the counts its form gave it.
    m_model = new TableGridModel(*m_document, m_grid->rowCount(), m_grid->columnCount(), m_grid);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new DifferenceMarkDelegate(m_grid));
    m_cells = std::make_unique<CellEditor>(*this, *m_frame, *m_document, *m_history, *m_grid, *m_model, *m_editor);
    m_guard = std::make_unique<LabelGuard>(*this, *m_grid);
    m_find = std::make_unique<TableFindCommand>(*this, *m_frame, *m_document, *m_model);
    m_clipboard = std::make_unique<TableClipboard>(*m_document, *m_history);
    m_cellCommands = std::make_unique<CellCommands>(*this, *m_frame, *m_document, *m_history, *m_model, *m_grid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { m_cellCommands->ShowGridMenu(at); });

    connect(m_grid, &CGridCtrl::Click, this, &PCCartelaView::CellClicked);
    connect(m_grid, &CGridCtrl::DblClick, this, &PCCartelaView::CellClicked);
    connect(m_grid, &CGridCtrl::MouseMove, this, [this](short, short, int x, int y) { m_guard->OnGridMouseMove(x, y); });
    // Comes last, when the model and the helpers that an update uses are all there.
    m_document->AddView(this);
    return true;
}

// The table is square, so its side is the root of its size: 256 entries give 16. An empty table
// gives 0, which the commands below read as nothing to work on.
int PCCartelaView::GridDimension() const {
    return static_cast<int>(std::sqrt(static_cast<double>(m_document->ShownTableSize())));
}

const TableCellLook& PCCartelaView::CellLook() const { return m_model->Look(); }

// Redraws one cell but also makes it the grid's current cell.
void PCCartelaView::RefreshCell(int row, int column) {
    m_grid->SetCurrentRow(static_cast<short>(row));
    m_grid->SetCurrentColumn(static_cast<short>(column));
    m_model->RefreshCell(row, column);
}

// Sets the toolbar's selection and the caption together, so both name the same code page after an
// update. The full text is kept in m_captionText and showCaption cuts it to fit.
void PCCartelaView::UpdateCaption() {
    m_frame->ToolBar()->SelectCodePage(m_document->CurrentName());
    m_captionText = QStringLiteral("%1 - %2").arg(local(m_document->DirectionLabel()), local(m_document->ShownName()));
    showCaption();
}

void PCCartelaView::OnUpdate() {
    // Read afresh with every refresh: the code page, its settings or the pick may have changed.
    m_model->Look().SetReference(ReadComparison(*m_document, m_document->CurrentIndex(), CompareWith()));
    m_model->RefreshAll();
    UpdateCaption();
    // Row 0 and column 0 are the labels, so only a position inside the table is selected again
    // after the refresh.
    if (EditRow() != 0 && EditColumn() != 0)
        SelectCell(EditRow(), EditColumn());
    m_frame->UpdateCommandStates();
}

// The pick is kept for each code page under its name; one without a pick gives an empty string.
std::string PCCartelaView::CompareWith() const {
    const auto found = m_compareWith.find(m_document->CurrentName());
    return found == m_compareWith.end() ? std::string() : found->second;
}

// An empty choice removes the entry rather than storing it. Nothing is redrawn here; the new pick
// takes effect at the next OnUpdate, which reads it through CompareWith.
void PCCartelaView::SetCompareWith(const std::string& choice) {
    if (choice.empty())
        m_compareWith.erase(m_document->CurrentName());
    else
        m_compareWith[m_document->CurrentName()] = choice;
}

void PCCartelaView::OnInitialUpdate() {
    m_cells->ShowEditText();
    OnUpdate();
    SetupGrid();

    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    // SetupGrid has already cut the caption, but with the old font; the new one has other widths,
    // so the text is cut again.
    showCaption();
    m_caption->repaint();

    m_cells->Start();
}

void PCCartelaView::SetupGrid() {
    m_grid->SetFontName(QStringLiteral("MS Sans Serif"));
    m_grid->SetFontBold(true);
    m_grid->SetFontItalic(false);
    m_grid->SetFontStrikethrough(false);
    m_grid->SetFontUnderline(false);
    // The point size is divided by the vertical scale: 8 points become 6.4 at a scale of 1.25, so
    // the characters keep about the same pixel size, as the cells do.
    m_grid->SetFontSize(8.0f / m_frame->GetDpiScale(1));
    // A resolution given for another display than the one at hand holds for the grid's sizes too.
    if (m_frame->HasDpiScaleOverride())
        m_grid->SetDotsPerInch(static_cast<int>(std::lround(96.0f * m_frame->GetDpiScale(0))),
                               static_cast<int>(std::lround(96.0f * m_frame->GetDpiScale(1))));
    // The characters' fonts are made from the grid's; the editor's text looks like the cell
    // it covers.
    m_model->SetGridFont(m_grid->font());
    m_model->RefreshAll();
    m_editor->setFont(m_grid->font());
    FitWindowToGrid();
}
// Measures the grid, derives the frame from it and keeps the result as the smallest size. The
// order matters: row and column sizes come first, then the grid's geometry, then the frame, and
// only then the room around the grid, which depends on the view's final size.
void PCCartelaView::FitWindowToGrid() {
    // The frame's own layout places the view below menu and toolbar.
    if (m_frame->layout())
        m_frame->layout()->activate();
    const QRect frameRect = m_frame->geometry();
    const QRect label = m_caption->geometry();

    m_caption->resize(truncate(0.75f * static_cast<float>(width())), label.height());

    float sx = m_frame->GetDpiScale(0);
    float sy = m_frame->GetDpiScale(1);
    // Scales in steps of a quarter count as regular: 1.25 gives 5 quarters, while 1.1 gives 4.4
    // and brings up the message. A scale of 1 on both axes is never odd.
    const float quarters = sy / 0.25f;
    const bool odd = (sx != 1.0f || sy != 1.0f) && quarters != std::floor(quarters);
    if (odd)
        ShowMessage(res::IDS_ODD_DISPLAY_SCALE, MessageIcon::Error, MessageButtons::Ok);

    // With 1440 twips to the inch, 240 and 450 twips are 16 and 30 pixels at 96 dots per inch. At
    // a scale of 1.25 they become 192 and 360, which at 120 dots per inch are 16 and 30 pixels
    // again.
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
    // From here on the scales only affect the margin, so an odd scale of 1 or more uses the plain
    // margin instead of a scaled one.
    if (odd && sx >= 1.0f) {
        sx = 1.0f;
        sy = 1.0f;
    }

    const int left = label.left();
    const int top = label.top() + label.height() + kGridGap;
    m_grid->setGeometry(left, top, gridWidth + kGridBorder, gridHeight + kGridBorder);
    m_grid->repaint();

    // A scale of 1.5 gives 90 pixels; a scale of 1 or less keeps kMargin.
    const int margin = sx > 1.0f ? truncate(sx * 60.0f) : kMargin;
    const int frameWidth = gridWidth + margin;
    // A grid 289 pixels high with a unit of 15 gives 289 + 15 + 158 = 462. If the grid ends at 450
    // in the frame, the loop below adds 15 twice: 432 and 447 are still too small, 462 is enough,
    // and the height becomes 492.
    int frameHeight = gridHeight + m_frame->StatusUnit() + truncate(static_cast<float>(gridHeight) * 0.55f);

    // Room below the grid for at least two status units; a unit of 0 or less cannot make room.
    const int unit = m_frame->StatusUnit();
    const int gridBottom = m_grid->mapTo(m_frame, QPoint(0, m_grid->height())).y();
    if (unit > 0)
        while (frameHeight - 2 * unit < gridBottom)
            frameHeight += unit;

    // Without a screen the window keeps its corner; otherwise it is centred in the area that the
    // desktop leaves free.
    QRect placed(frameRect.topLeft(), QSize(frameWidth, frameHeight));
    if (const QScreen* screen = m_frame->screen())
        placed.moveCenter(screen->availableGeometry().center());
    // The fitted size is the smallest: a larger window gives the cells the room it adds.
    m_baseColumnPixels = m_grid->columnWidth(columns > 1 ? 1 : 0);
    m_baseRowPixels = m_grid->rowHeight(rows > 1 ? 1 : 0);
    m_frame->setMinimumSize(frameWidth, frameHeight);
    m_frame->resize(frameWidth, frameHeight);
    m_frame->move(placed.topLeft());
    if (m_frame->layout())
        m_frame->layout()->activate();
    m_room = QSize(width() - m_grid->geometry().right(), height() - m_grid->geometry().bottom());
    m_captionWidth = m_caption->width();
    GrowGridToView();
    update();
}

void PCCartelaView::GrowGridToView() {
    if (m_baseColumnPixels <= 0 || m_baseRowPixels <= 0)
        return;  // not laid out yet
    const int rows = m_grid->GetRowCount();
    const int columns = m_grid->GetColumnCount();
    const QPoint at = m_grid->pos();
    // The room the fitted layout left right of and below the grid stays; the cells share the
    // rest evenly, never below their fitted size.
    const int column = std::max(m_baseColumnPixels, (width() - m_room.width() - at.x() - kGridBorder + 1) / columns);
    const int row = std::max(m_baseRowPixels, (height() - m_room.height() - at.y() - kGridBorder + 1) / rows);
    // All rows have one height and all columns one width, so row 1 and column 1 stand for the
    // rest. A resize too small to add a whole pixel to each cell changes nothing here.
    if (column != m_grid->columnWidth(1) || row != m_grid->rowHeight(1)) {
        for (int r = 0; r < rows; ++r)
            m_grid->setRowHeight(r, row);
        for (int c = 0; c < columns; ++c)
            m_grid->setColumnWidth(c, column);
        m_cellHeight = row - 1;
        m_cellWidth = column - 1;
        m_grid->resize(column * columns + kGridBorder, row * rows + kGridBorder);
        // Called after the cells and the grid have their new sizes, so that the cell editor can be
        // placed by them.
        m_cells->FollowGrid();
    }
    // The caption is as wide as the grid but never narrower than at the fitted layout, and its
    // text is cut afresh for the new width.
    m_caption->resize(std::max(m_captionWidth, m_grid->width()), m_caption->height());
    showCaption();
    update();
}

void PCCartelaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GrowGridToView();
}

// Starts from the full text each time and not from what the label holds, so a caption that was cut
// comes back whole when there is room again.
void PCCartelaView::showCaption() {
    // Cut at the end with the whole text in the tip, rather than cut off unseen.
    const QString shown = m_caption->fontMetrics().elidedText(m_captionText, Qt::ElideRight, m_caption->width());
    m_caption->setText(shown);
    m_caption->setToolTip(shown == m_captionText ? QString() : m_captionText);
}

void PCCartelaView::SelectCell(int row, int column) { m_cells->SelectCell(row, column); }

void PCCartelaView::CellClicked() { m_cells->CellClicked(); }

void PCCartelaView::CancelCellEdit() { m_cells->CancelCellEdit(); }

// Moves the grid's current cell and then takes the same path as a click. The frame calls this
// after an undo or redo.
void PCCartelaView::GoToCode(int code) {
    m_grid->SetCurrentRow(static_cast<short>(cellRow(code)));
    m_grid->SetCurrentColumn(static_cast<short>(cellColumn(code)));
    CellClicked();
}

void PCCartelaView::OpenGoToCodeDialog() {
    PCGoToCodeDialog dialog(window());
    dialog.SetView(this);
    dialog.exec();
}

void PCCartelaView::CommitEntry() { m_cells->CommitEntry(); }

bool PCCartelaView::UndoActsOnCellText() const { return m_cells->UndoActsOnCellText(); }

int PCCartelaView::SelectedCode() const { return m_cells->SelectedCode(); }

// This and the next accessors can be called before Create has made the cell editor and after the
// destructor has dropped it; they then answer with cell 1, 1, the value 0 and no menu.
int PCCartelaView::EditRow() const { return m_cells ? m_cells->EditRow() : 1; }

int PCCartelaView::EditColumn() const { return m_cells ? m_cells->EditColumn() : 1; }

int PCCartelaView::SavedValue() const { return m_cells ? m_cells->SavedValue() : 0; }

QMenu* PCCartelaView::EditorMenu() const { return m_cells ? m_cells->EditorMenu() : nullptr; }

bool PCCartelaView::HoldsMouse() const { return m_guard && m_guard->HoldsMouse(); }

void PCCartelaView::OpenFindDialog() { m_find->OpenDialog(); }

void PCCartelaView::Find(const QString& text) { m_find->Find(text); }

void PCCartelaView::FindStep(bool forward) { m_find->Step(forward); }

QString PCCartelaView::FindText() const { return m_find->Text(); }

void PCCartelaView::CopyTable() { m_clipboard->Copy(); }

// The clipboard gets CommitEntry as a callback, so it can have a typed entry kept without knowing
// the view.
void PCCartelaView::PasteTable() { m_clipboard->Paste([this] { CommitEntry(); }); }

// The cell editor is asked first, then the cell commands, then the cases here. A command listed
// here counts as handled even when the empty table leaves nothing to do, which stops the frame
// from offering it to the document.
bool PCCartelaView::OnCommand(int id) {
    if (m_cells->OnCommand(id) || m_cellCommands->OnCommand(id))
        return true;
    switch (id) {
    case res::ID_GO_TO_CODE:
        if (GridDimension() > 0)
            OpenGoToCodeDialog();
        return true;
    case res::ID_EDIT_FIND:
        if (GridDimension() > 0)
            OpenFindDialog();
        return true;
    case res::ID_FIND_NEXT:
    case res::ID_FIND_PREVIOUS:
        // With nothing searched for yet there is no match to step from, so both directions open
        // the dialog instead.
        if (!m_find->HasQuery())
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
    case res::ID_VIEW_CHARACTERS:
        // Only the flag in the look changes; OnUpdate redraws the table and brings the check mark
        // in the menu up to date.
        m_model->Look().SetShowCharacters(!m_model->Look().ShowsCharacters());
        OnUpdate();
        return true;
    case res::ID_VIEW_DIFFERENCES:
        m_model->Look().SetShowDifferences(!m_model->Look().ShowsDifferences());
        OnUpdate();
        return true;
    case res::ID_DIFFERENCES_LIST:
        OpenDifferencesDialog();
        return true;
    case res::ID_TEST_TEXT:
        OpenTestTextPanel();
        return true;
    default:
        return false;
    }
}

// Answers in the same order as OnCommand. An empty optional means that the view has no say and the
// frame asks the document.
std::optional<CommandState> PCCartelaView::UpdateCommand(int id) const {
    if (std::optional<CommandState> state = m_cells->UpdateCommand(id))
        return state;
    if (std::optional<CommandState> state = m_cellCommands->UpdateCommand(id))
        return state;
    switch (id) {
    case res::ID_EDIT_FIND:
    case res::ID_COPY_TABLE:
    case res::ID_FIND_NEXT:
    case res::ID_FIND_PREVIOUS:
    case res::ID_GO_TO_CODE:
        return CommandState{GridDimension() > 0, false};
    case res::ID_PASTE_TABLE:
        return CommandState{m_clipboard->CanPaste(), false};
    case res::ID_VIEW_CHARACTERS:
        return CommandState{true, m_model->Look().ShowsCharacters()};
    case res::ID_VIEW_DIFFERENCES:
        return CommandState{true, m_model->Look().ShowsDifferences()};
    // Code pages count from 1, so an index of 0 or less means that none is current. The properties
    // command gets its state here although OnCommand above leaves it to others.
    case res::ID_DIFFERENCES_LIST:
    case res::ID_TEST_TEXT:
    case res::ID_CODE_PAGE_PROPERTIES:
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

void PCCartelaView::OpenTestTextPanel() {
    if (m_document->CurrentIndex() <= 0)
        return;
    if (!m_testText) {
        // The panel is kept only once it is ready, so a failed start is tried again at the next
        // command. A panel already made is shown again as it is.
        auto panel = std::make_unique<PCTestTextPanel>(m_frame, m_document, this);
        if (!panel->IsReady())
            return;
        m_testText = std::move(panel);
    }
    m_testText->show();
    m_testText->raise();
    m_testText->activateWindow();
}

void PCCartelaView::keyPressEvent(QKeyEvent* event) {
    // The keys reach the view from the grid while no cell is being edited.
    if (m_cells->HandleTableKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Leaves out the label row and column and the grid's border. A grid at x 10, 529 wide, with cells
// of 30 gives 40 to 536, both ends included.
QRect PCCartelaView::DataArea() const {
    const QRect g = m_grid->geometry();
    return QRect(QPoint(g.left() + m_cellWidth, g.top() + m_cellHeight),
                 QPoint(g.left() + g.width() - kGridBorder - 1, g.top() + g.height() - kGridBorder - 1));
}

// The four strips go round the data area like a pinwheel, each ending where the next begins, so
// they cover the rest of the view without a gap or an overlap. The corners given to QRect belong
// to it, hence the - 1 on each end.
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

void PCCartelaView::mouseMoveEvent(QMouseEvent* event) {
    m_guard->OnViewMouseMove(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void PCCartelaView::changeEvent(QEvent* event) {
    // The event comes for gaining as well as losing the activation; only the loss must end the
    // hold on the mouse. The guard may not exist yet or may be gone already.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_guard)
        m_guard->Release();
    QWidget::changeEvent(event);
}

void PCCartelaView::hideEvent(QHideEvent* event) {
    // A hidden view that still held the mouse would keep the pointer from every other window.
    if (m_guard)
        m_guard->Release();
    QWidget::hideEvent(event);
}
