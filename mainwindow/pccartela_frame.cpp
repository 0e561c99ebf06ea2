/*
 * Routes commands through the view, the document and the dialogs, and keeps the menu, title and
 * status bar in step with them. Create builds the bars, then SetDocument and SetView attach the
 * two objects that the rest works on; most methods take the view's document while none has been
 * set here. OnCommand ends in UpdateCommandStates, which also rewrites the recent list, the undo
 * texts and the title, and changes of the edit history lead there too. m_actions maps command
 * numbers to actions and is the one table these updates go through. Font and screen changes arrive
 * through changeEvent and watchScreen and end in OnSettingChange.
 */
#include "mainwindow/pccartela_frame.h"

#include "ui/language_library.h"
#include "dialogs/code_chart_commands.h"
#include "dialogs/pcproperties_dialog.h"
#include "dialogs/table_file_commands.h"
#include "ui/help_links.h"
#include "document/pccartela_doc.h"
#include "mainwindow/elided_label.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/installation_watcher.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "resources/resource_ids.h"
#include "ui/edit_history.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kSavedMessageMs = 5000;

// Doubles each ampersand, since a menu takes a single one as the mark of a shortcut letter: "A&B"
// becomes "A&&B" and is shown as "A&B".
QString menuText(const std::string& name) {
    QString text = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

PCCartelaFrame::PCCartelaFrame(QWidget* parent) : QMainWindow(parent) {
    // Resizable and maximisable: the view fixes the smallest size, the grid grows with the rest.
    setContextMenuPolicy(Qt::NoContextMenu);
}

PCCartelaFrame::~PCCartelaFrame() {
    // The view goes while the menu's actions it updates are still there.
    delete m_view;
    // Cleared because History() and the command updates test this pointer before they use the
    // view.
    m_view = nullptr;
}

ui::EditHistory* PCCartelaFrame::History() const { return m_view ? m_view->History() : nullptr; }

bool PCCartelaFrame::Create() {
    if (!createMenus() || !createToolBar() || !createStatusBar())
        return false;
    createAccelerators();
    // The plain texts must be read before UpdateCommandStates below, which may put the name of an
    // edit into them; updateUndoTexts goes back to these copies when there is nothing to name.
    if (const QAction* undo = Action(res::ID_EDIT_UNDO))
        m_undoText = undo->text();
    if (const QAction* redo = Action(res::ID_EDIT_REDO))
        m_redoText = redo->text();
    // The status bar font's character height in pixels is what a font description with a
    // negative height holds; the unit is 1.3 times it, truncated.
    const int characterHeight = QFontInfo(statusBar()->font()).pixelSize();
    // A pixel size of 12 gives 15.6 and so a unit of 15. FitWindowToGrid in the view reads it
    // through StatusUnit, so Create has to come before the view is laid out.
    m_statusUnit = static_cast<int>(std::trunc(characterHeight * 1.3));
    // Until this is set OnSettingChange does nothing, so a font change during construction cannot
    // reach status panes that are not there yet.
    m_created = true;
    UpdateCommandStates();
    return true;
}

void PCCartelaFrame::SetDocument(PCCartelaDoc* document) {
    m_document = document;
    // The old watcher goes first, and its connection with it, so a change in the former
    // installation no longer leads to FollowInstallation. A null document leaves no watcher at
    // all.
    delete m_watcher;
    m_watcher = nullptr;
    if (!document)
        return;
    m_watcher = new InstallationWatcher({QFile::decodeName(document->GetInstallation().GetSettings().relationsPath.c_str()),
                                         QFile::decodeName(document->GetInstallation().GetSettings().tablesPath.c_str())},
                                        this);
    connect(m_watcher, &InstallationWatcher::Changed, this, &PCCartelaFrame::FollowInstallation);
}

void PCCartelaFrame::FollowInstallation() {
    if (!m_document)
        return;
    m_document->FollowInstallation();
    UpdateCommandStates();
}

void PCCartelaFrame::SetWindowTitle(const std::string& title) {
    m_appTitle = QString::fromLocal8Bit(title.data(), static_cast<qsizetype>(title.size()));
    updateTitle();
}

void PCCartelaFrame::updateTitle() {
    // The application title given by SetWindowTitle wins; without one the text comes from the
    // language library.
    QString application = m_appTitle.isEmpty() ? language::String(res::IDS_APP_TITLE) : m_appTitle;
    PCCartelaDoc* document = m_document ? m_document : (m_view ? m_view->Document() : nullptr);
    if (!document || document->ShownTableSize() == 0) {
        setWindowTitle(application);
        setWindowModified(false);
        return;
    }
    // The desktop's usual form: the document, its modified mark, the program.
    const std::string name = document->ShownName();
    setWindowTitle(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())) +
                   QStringLiteral("[*] - ") + application);
    // Qt puts the modified mark where the title has its [*] placeholder, so a title with the
    // placeholder is set before the state.
    setWindowModified(document->IsModified());
}

void PCCartelaFrame::SetView(PCCartelaView* view) {
    m_view = view;
    setCentralWidget(view);
    // The history belongs to the view and is null for a view without a document; then there is
    // nothing to connect. The connections end when the view deletes the history.
    ui::EditHistory* history = History();
    if (!history)
        return;
    // Menu texts and states follow every change of the history, whoever made it.
    connect(&history->Stack(), &QUndoStack::indexChanged, this, &PCCartelaFrame::UpdateCommandStates);
    connect(&history->Stack(), &QUndoStack::cleanChanged, this, &PCCartelaFrame::UpdateCommandStates);
    // Undo and redo go to the first cell they changed.
    connect(history, &ui::EditHistory::Changed, this, [this](int code) {
        // A negative code names no cell, so the selection stays where it is and only the commands
        // are updated.
        if (m_view && code >= 0)
            m_view->GoToCode(code);
        UpdateCommandStates();
    });
}

float PCCartelaFrame::GetDpiScale(int axis) const {
    // The override is returned as it is, so it must already be a scale and not a resolution.
    // Without it 120 dots per inch give 1.25.
    if (m_dpiOverride)
        return axis == 0 ? m_dpiOverride->first : m_dpiOverride->second;
    const int dpi = axis == 0 ? logicalDpiX() : logicalDpiY();
    return static_cast<float>(dpi) / 96.0f;
}

void PCCartelaFrame::SetDpiScaleOverride(float horizontal, float vertical) {
    m_dpiOverride = std::make_pair(horizontal, vertical);
}

// The flag only swaps the two labels; code is printed first either way. Code 0x0A and value 0x25
// read "ANSI 0A, EBCDIC 25" with the flag 0 and "EBCDIC 0A, ANSI 25" otherwise. Both numbers are
// cut to their low byte, which keeps them at two digits.
void PCCartelaFrame::ShowCodePair(unsigned code, unsigned value, int showEbcdicToAnsi) {
    // Two digits always, as in the grid and on the clipboard: 0A, never A.
    const char* format = showEbcdicToAnsi != 0 ? "EBCDIC %02X, ANSI %02X" : "ANSI %02X, EBCDIC %02X";
    m_codePairPane->setText(QString::asprintf(format, code & 0xFF, value & 0xFF));
    m_codePairPane->repaint();
}

void PCCartelaFrame::ClearCodePair() { m_codePairPane->clear(); }

QString PCCartelaFrame::CodePairText() const { return m_codePairPane->text(); }

void PCCartelaFrame::ShowCellDescription(const QString& text) {
    m_idlePane->setText(text);
    // The tip carries the whole text only when the pane had to shorten it, so the text must be set
    // before ShownText is compared.
    m_idlePane->setToolTip(m_idlePane->ShownText() == text ? QString() : text);
}

QString PCCartelaFrame::CellDescriptionText() const { return m_idlePane->text(); }

void PCCartelaFrame::RefreshCodePageList() {
    PCCartelaDoc* document = m_document;
    if (!document || !m_toolBar)
        return;
    std::vector<std::string> names;
    // A negative count would become a huge size in the cast, hence the lower bound of 0. The
    // document numbers its code pages from 1, as the loop does.
    names.reserve(static_cast<std::size_t>(std::max(0, document->CodePageCount())));
    for (int i = 1; i <= document->CodePageCount(); ++i)
        names.push_back(document->CodePageNameAt(i));
    m_toolBar->SetCodePages(names);
    m_toolBar->SelectCodePage(document->CurrentName());
}

void PCCartelaFrame::OnSettingChange(const QString& section) {
    if (section != QLatin1String("WindowMetrics") || !m_created)
        return;
    if (layout())
        layout()->activate();
    measureStatusPanes(1.1);
    if (layout())
        layout()->activate();
    const int h = statusBar()->height();
    // The window and its smallest height grow by what the status bar gained over the last unit:
    // from 15 to 22 adds 7 pixels to both. Storing the new height as the unit afterwards makes a
    // repeated call with an unchanged bar add nothing.
    const int grown = h - m_statusUnit;
    const QSize target(width(), height() + grown);
    setMinimumHeight(minimumHeight() + grown);
    resize(target);
    raise();
    m_statusUnit = h;
}

bool PCCartelaFrame::OnCommand(int id) {
    // Every command but the cell's own text commands finds the typed entry kept as an edit:
    // a save then saves what the history holds.
    const bool cellTextCommand = id == res::ID_EDIT_COPY || id == res::ID_EDIT_CUT ||
                                 id == res::ID_EDIT_PASTE || id == res::ID_EDIT_UNDO;
    if (m_view && !cellTextCommand)
        m_view->CommitEntry();
    // The first taker ends the chain, so the order decides who acts: the view, saving, the
    // document, the table file and properties commands, the code chart, then help and exit.
    bool handled = m_view && m_view->OnCommand(id);
    PCCartelaDoc* document = m_document ? m_document : (m_view ? m_view->Document() : nullptr);
    if (!handled && document && id == res::ID_FILE_SAVE && document->ShownTableSize() > 0) {
        // A save that worked says so; one that did not has shown its message.
        if (document->SaveTables()) {
            const std::string name = document->CurrentName();
            statusBar()->showMessage(
                language::String(res::IDS_TABLES_SAVED)
                    .arg(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()))),
                kSavedMessageMs);
        }
        // Set after a failed save as well, so that the document is not asked to handle the same
        // command a second time. With no table shown this branch is skipped and the document gets
        // the command.
        handled = true;
    }
    if (!handled && document)
        handled = document->OnCommand(id);
    if (!handled && document)
        handled = RunTableFileCommand(this, *document, History(), id) ||
                  RunPropertiesCommand(this, *document, History(), id);
    if (!handled && document)
        handled = RunCodeChartCommand(this, *document, id);
    if (!handled && id == res::ID_HELP_CONTENTS) {
        ui::OpenHelp(QString());
        handled = true;
    }
    if (!handled && id == res::ID_APP_EXIT) {
        close();
        handled = true;
    }
    UpdateCommandStates();
    return handled;
}

void PCCartelaFrame::UpdateCommandStates() {
    PCCartelaDoc* document = m_document ? m_document : (m_view ? m_view->Document() : nullptr);
    if (!document)
        return;
    for (auto& [id, action] : m_actions) {
        if (id >= res::ID_FILE_MRU_FILE1 && id <= res::ID_FILE_MRU_FILE3)
            continue;  // the recent-list update owns these
        // The view's answer goes before the document's; only an empty optional passes the question
        // on. The same order holds in OnCommand, so a command is enabled by the side that gets it
        // first.
        const std::optional<CommandState> viewState = m_view ? m_view->UpdateCommand(id) : std::nullopt;
        const CommandState state = viewState ? *viewState : document->UpdateCommand(id);
        action->setEnabled(state.enabled);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
    UpdateRecentMenu();
    updateUndoTexts();
    updateTitle();
}

void PCCartelaFrame::updateUndoTexts() {
    QAction* undo = Action(res::ID_EDIT_UNDO);
    QAction* redo = Action(res::ID_EDIT_REDO);
    const ui::EditHistory* history = History();
    if (!history)
        return;
    const QUndoStack& stack = history->Stack();
    // While undo acts on the text of the cell editor, the menu must not name an edit of the
    // history, so the plain text is shown. Redo has no such case.
    const bool cellText = m_view && m_view->UndoActsOnCellText();
    if (undo)
        undo->setText(!cellText && stack.canUndo()
                          ? language::String(res::IDS_UNDO_NAMED).arg(stack.undoText())
                          : m_undoText);
    if (redo)
        redo->setText(stack.canRedo() ? language::String(res::IDS_REDO_NAMED).arg(stack.redoText()) : m_redoText);
}

QAction* PCCartelaFrame::Action(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void PCCartelaFrame::UpdateRecentMenu() {
    QAction* first = Action(res::ID_FILE_MRU_FILE1);
    if (!m_recentMenu || !first)
        return;
    // The extras of the last call leave the menu first; otherwise the item found after the first
    // entry below could be one of them and the order would break. removeAction does not delete
    // them: they stay in m_actions and are used again.
    for (QAction* extra : m_recentActions)
        m_recentMenu->removeAction(extra);
    m_recentActions.clear();

    PCCartelaDoc* document = m_document ? m_document : (m_view ? m_view->Document() : nullptr);
    const std::vector<std::string> entries =
        document ? document->RecentMenuEntries() : std::vector<std::string>();
    if (entries.empty()) {
        first->setText(m_recentPlaceholder);
        first->setEnabled(false);
        return;
    }
    first->setText(QStringLiteral("&1 ") + menuText(entries[0]));
    first->setEnabled(true);

    const QList<QAction*> inMenu = m_recentMenu->actions();
    const qsizetype at = inMenu.indexOf(first);
    // Each extra goes in before the item that follows the first entry, so they keep their order:
    // entries a, b, c become "&1 a", "&2 b", "&3 c". If nothing follows, a null pointer makes
    // insertAction append.
    QAction* before = at >= 0 && at + 1 < inMenu.size() ? inMenu[at + 1] : nullptr;
    for (size_t i = 1; i < entries.size() && i < 3; ++i) {
        const int id = res::ID_FILE_MRU_FILE1 + static_cast<int>(i);
        QAction* action = Action(id);
        if (!action) {
            action = new QAction(this);
            action->setData(id);
            action->setStatusTip(first->statusTip());
            connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
            m_actions[id] = action;
        }
        action->setText(QStringLiteral("&%1 ").arg(i + 1) + menuText(entries[i]));
        action->setEnabled(true);
        m_recentMenu->insertAction(before, action);
        m_recentActions.push_back(action);
    }
}

void PCCartelaFrame::closeEvent(QCloseEvent* event) {
    PCCartelaDoc* document = m_document ? m_document : (m_view ? m_view->Document() : nullptr);
    // A typed entry is turned into an edit first, so that the document's question below takes it
    // into account.
    if (m_view)
        m_view->CommitEntry();
    // The document offers to save; it keeps the window open only when that save failed.
    if (document && !document->CanCloseFrame()) {
        event->ignore();
        return;
    }
    SaveWindowSettings();
    event->accept();
}

void PCCartelaFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A new font for the window is what a change of the system's window metrics means here.
    if (event->type() == QEvent::FontChange)
        OnSettingChange(QStringLiteral("WindowMetrics"));
    if (event->type() == QEvent::WindowStateChange || event->type() == QEvent::ActivationChange)
        watchScreen();
}

void PCCartelaFrame::watchScreen() {
    QWindow* window = windowHandle();
    // The native window may not exist yet, so this is tried again at each change of state or
    // activation. The mark sits on the window itself: one window is connected once, and a newly
    // created one gets its own connection.
    if (!window || window->property("cartelaWatched").toBool())
        return;
    window->setProperty("cartelaWatched", true);
    connect(window, &QWindow::screenChanged, this,
            [this] { OnSettingChange(QStringLiteral("WindowMetrics")); });
}
