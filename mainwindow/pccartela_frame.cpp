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
constexpr int kIdleMessage = 0xE001;
constexpr int kSavedMessageMs = 5000;
// Shown for a lock indicator whose text the language library does not give.
const char* const kIndicatorFallback[3] = {"CAP", "NUM", "SCRL"};
const int kIndicatorIds[3] = {res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL};
// Frame and a little room on each side of a pane's text.
constexpr int kPanePadding = 8;

QString menuText(const std::string& name) {
    QString text = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QLabel* makePane(QWidget* parent, int id) {
    auto* pane = new QLabel(parent);
    pane->setObjectName(QStringLiteral("c%1").arg(id));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pane;
}
} // namespace

PCCartelaFrame::PCCartelaFrame(QWidget* parent) : QMainWindow(parent) {
    // Resizable and maximisable: the view fixes the smallest size, the grid grows with the rest.
    setContextMenuPolicy(Qt::NoContextMenu);
}

PCCartelaFrame::~PCCartelaFrame() {
    // The view goes while the menu's actions it updates are still there.
    delete m_view;
    m_view = nullptr;
}

ui::EditHistory* PCCartelaFrame::History() const { return m_view ? m_view->History() : nullptr; }

bool PCCartelaFrame::Create() {
    if (!createMenus() || !createToolBar() || !createStatusBar())
        return false;
    createAccelerators();
    if (const QAction* undo = Action(res::ID_EDIT_UNDO))
        m_undoText = undo->text();
    if (const QAction* redo = Action(res::ID_EDIT_REDO))
        m_redoText = redo->text();
    // The status bar font's character height in pixels is what a font description with a
    // negative height holds; the unit is 1.3 times it, truncated.
    const int characterHeight = QFontInfo(statusBar()->font()).pixelSize();
    m_statusUnit = static_cast<int>(std::trunc(characterHeight * 1.3));
    m_created = true;
    UpdateCommandStates();
    return true;
}

void PCCartelaFrame::SetDocument(PCCartelaDoc* document) {
    m_document = document;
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
    setWindowModified(document->IsModified());
}

void PCCartelaFrame::SetView(PCCartelaView* view) {
    m_view = view;
    setCentralWidget(view);
    ui::EditHistory* history = History();
    if (!history)
        return;
    // Menu texts and states follow every change of the history, whoever made it.
    connect(&history->Stack(), &QUndoStack::indexChanged, this, &PCCartelaFrame::UpdateCommandStates);
    connect(&history->Stack(), &QUndoStack::cleanChanged, this, &PCCartelaFrame::UpdateCommandStates);
    // Undo and redo go to the first cell they changed.
    connect(history, &ui::EditHistory::Changed, this, [this](int code) {
        if (m_view && code >= 0)
            m_view->GoToCode(code);
        UpdateCommandStates();
    });
}

float PCCartelaFrame::GetDpiScale(int axis) const {
    if (m_dpiOverride)
        return axis == 0 ? m_dpiOverride->first : m_dpiOverride->second;
    const int dpi = axis == 0 ? logicalDpiX() : logicalDpiY();
    return static_cast<float>(dpi) / 96.0f;
}

void PCCartelaFrame::SetDpiScaleOverride(float horizontal, float vertical) {
    m_dpiOverride = std::make_pair(horizontal, vertical);
}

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
    m_idlePane->setToolTip(m_idlePane->ShownText() == text ? QString() : text);
}

QString PCCartelaFrame::CellDescriptionText() const { return m_idlePane->text(); }

void PCCartelaFrame::RefreshCodePageList() {
    PCCartelaDoc* document = m_document;
    if (!document || !m_toolBar)
        return;
    std::vector<std::string> names;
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

QAction* PCCartelaFrame::createAction(const MenuItemDefinition& item) {
    if (QAction* existing = Action(item.commandId))
        return existing;
    auto* action = new QAction(item.text, this);
    action->setData(item.commandId);
    action->setStatusTip(item.statusTip);
    action->setCheckable(item.checkable);
    const int id = item.commandId;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    addAction(action);
    m_actions[id] = action;
    return action;
}

bool PCCartelaFrame::createMenus() {
    const std::vector<MenuItemDefinition> items = language::Menu(res::IDR_MAINFRAME);
    if (items.empty())
        return false;
    QMenuBar* bar = menuBar();
    for (const MenuItemDefinition& item : items) {
        if (!item.children.empty()) {
            QMenu* menu = bar->addMenu(item.text);
            buildMenu(menu, item.children);
        } else if (item.commandId != 0) {
            bar->addAction(createAction(item));
        }
    }
    return true;
}

void PCCartelaFrame::buildMenu(QMenu* menu, const std::vector<MenuItemDefinition>& items) {
    connect(menu, &QMenu::aboutToShow, this, &PCCartelaFrame::UpdateCommandStates);
    for (const MenuItemDefinition& item : items) {
        if (!item.children.empty()) {
            buildMenu(menu->addMenu(item.text), item.children);
        } else if (item.commandId == 0) {
            menu->addSeparator();
        } else if (item.commandId == res::ID_FILE_MRU_FILE2 || item.commandId == res::ID_FILE_MRU_FILE3) {
            createAction(item);  // shown by the recent-list update, behind the first entry
        } else {
            menu->addAction(createAction(item));
            if (item.commandId == res::ID_FILE_MRU_FILE1) {
                m_recentMenu = menu;
                m_recentPlaceholder = item.text;
            }
        }
    }
}

void PCCartelaFrame::createAccelerators() {
    std::map<QKeySequence, bool> taken;
    for (const auto& [id, action] : m_actions)
        for (const QKeySequence& key : action->shortcuts())
            taken[key] = true;
    for (const AcceleratorDefinition& accelerator : language::Accelerators(res::IDR_MAINFRAME)) {
        if (accelerator.key.isEmpty() || taken.count(accelerator.key))
            continue;  // one key, one command: a repeated key would fire neither
        taken[accelerator.key] = true;
        QAction* action = Action(accelerator.commandId);
        if (!action) {
            MenuItemDefinition hidden{accelerator.commandId, QString(), QString(), false, {}};
            action = createAction(hidden);
        }
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(accelerator.key);
        action->setShortcuts(keys);
    }
}

bool PCCartelaFrame::createToolBar() {
    m_toolbarResource = GetDpiScale(0) > 1.0f ? res::IDR_MAINFRAME_LARGE : res::IDR_MAINFRAME;
    m_toolBar = new PCCodePageToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const int buttons[] = {res::ID_FILE_NEW, res::ID_FILE_SAVE, 0, res::ID_SHOW_EBCDIC_TO_ANSI,
                           res::ID_SHOW_ANSI_TO_EBCDIC, 0, res::ID_TEST_TEXT};
    QSize iconSize;
    for (int id : buttons) {
        if (id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        const QPixmap image = language::ToolbarImage(m_toolbarResource, id);
        if (image.isNull())
            return false;
        iconSize = iconSize.expandedTo(image.size());
        QAction* action = Action(id);
        if (!action) {
            const bool checkable = id == res::ID_SHOW_EBCDIC_TO_ANSI || id == res::ID_SHOW_ANSI_TO_EBCDIC;
            action = createAction({id, language::String(id).section(QLatin1Char('\n'), -1),
                                   QString(), checkable, {}});
        }
        action->setIcon(QIcon(image));
        m_toolBar->addAction(action);
    }
    m_toolBar->setIconSize(iconSize);
    m_toolBar->AddCodePageList();
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    connect(m_toolBar, &PCCodePageToolBar::CodePagePicked, this, [this](const std::string& name) {
        // Picking the code page that is open is no change of selection.
        if (!m_document || name == m_document->CurrentName())
            return;
        if (m_view)
            m_view->CommitEntry();
        m_document->SwitchToCodePage(name);
        UpdateCommandStates();
    });
    return true;
}

bool PCCartelaFrame::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("c%1").arg(res::AFX_IDW_STATUS_BAR));
    bar->setSizeGripEnabled(false);

    m_idlePane = new ElidedLabel(language::String(kIdleMessage), bar);
    // A long description is cut at the pane's end, whole in the tip, rather than widening
    // the window.
    m_idlePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_idlePane->setMinimumWidth(0);
    bar->addWidget(m_idlePane, 1);

    m_codePairPane = makePane(bar, res::IDS_STATUS_CODE_PAIR);
    m_codePairPane->setText(language::String(res::IDS_STATUS_CODE_PAIR));
    bar->addPermanentWidget(m_codePairPane);
    // The lock states of the keyboard cannot be read here, and empty boxes that never show a
    // state would only take the room of the menu tips: the indicators are made, not shown.
    for (int i = 0; i < 3; ++i) {
        m_indicatorTexts[i] = language::String(kIndicatorIds[i]);
        if (m_indicatorTexts[i].isEmpty())
            m_indicatorTexts[i] = QString::fromLatin1(kIndicatorFallback[i]);
        m_indicatorPanes[i] = makePane(bar, kIndicatorIds[i]);
        m_indicatorPanes[i]->setAlignment(Qt::AlignCenter);
        m_indicatorPanes[i]->hide();
    }
    measureStatusPanes(1.0);
    // String 5 gives the pane its room; the pane shows a pair only once a cell is selected.
    m_codePairPane->clear();
    return true;
}

int PCCartelaFrame::widestCodePair(const QFontMetrics& metrics) const {
    // Digits differ in width: the pane fits string 5 and the widest pair of either direction.
    QString widestValue;
    for (unsigned value = 0; value < 256; ++value) {
        const QString text = QString::asprintf("%02X", value);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widestValue))
            widestValue = text;
    }
    int widest = metrics.horizontalAdvance(language::String(res::IDS_STATUS_CODE_PAIR));
    for (const char* format : {"EBCDIC %1, ANSI %1", "ANSI %1, EBCDIC %1"})
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(format).arg(widestValue)));
    return widest;
}

void PCCartelaFrame::measureStatusPanes(double codePairFactor) {
    const QFontMetrics metrics(statusBar()->font());
    const int codePairWidth = static_cast<int>(
        std::trunc(codePairFactor * widestCodePair(metrics)));
    m_codePairPane->setFixedWidth(codePairWidth + kPanePadding);
    for (int i = 0; i < 3; ++i)
        m_indicatorPanes[i]->setFixedWidth(metrics.horizontalAdvance(m_indicatorTexts[i]) + kPanePadding);
}

void PCCartelaFrame::watchScreen() {
    QWindow* window = windowHandle();
    if (!window || window->property("cartelaWatched").toBool())
        return;
    window->setProperty("cartelaWatched", true);
    connect(window, &QWindow::screenChanged, this,
            [this] { OnSettingChange(QStringLiteral("WindowMetrics")); });
}
