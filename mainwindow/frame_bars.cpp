// The main frame's bars: its menus and keys from the language library, the toolbar with the
// code-page list, and the status bar's panes.

#include "mainwindow/pccartela_frame.h"

#include "document/pccartela_doc.h"
#include "mainwindow/elided_label.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/pccodepage_toolbar.h"
#include "resources/resource_ids.h"
#include "ui/language_library.h"

#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kIdleMessage = 0xE001;
// Shown for a lock indicator whose text the language library does not give.
const char* const kIndicatorFallback[3] = {"CAP", "NUM", "SCRL"};
const int kIndicatorIds[3] = {res::ID_INDICATOR_CAPS, res::ID_INDICATOR_NUM, res::ID_INDICATOR_SCRL};
// Frame and a little room on each side of a pane's text.
constexpr int kPanePadding = 8;
QLabel* makePane(QWidget* parent, int id) {
    auto* pane = new QLabel(parent);
    pane->setObjectName(QStringLiteral("c%1").arg(id));
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pane;
}
} // namespace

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
