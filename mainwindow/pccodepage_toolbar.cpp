#include "mainwindow/pccodepage_toolbar.h"

#include "document/code_page_list_logic.h"
#include "resources/resource_ids.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

namespace {
constexpr int kListGap = 12;
constexpr int kListWidth = 180;
constexpr int kListDropHeight = 200;

QString displayText(const std::string& name) {
    return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}
} // namespace

PCCodePageToolBar::PCCodePageToolBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("c%1").arg(res::AFX_IDW_TOOLBAR));
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void PCCodePageToolBar::AddCodePageList() {
    auto* gap = new QWidget(this);
    gap->setFixedWidth(kListGap);
    addWidget(gap);

    m_codePageList = new QComboBox(this);
    m_codePageList->setObjectName(QStringLiteral("c%1").arg(res::ID_OPEN_CODE_PAGE));
    m_codePageList->setEditable(false);
    // It grows with the window, up to three times its width: long names show whole.
    m_codePageList->setMinimumWidth(kListWidth);
    m_codePageList->setMaximumWidth(3 * kListWidth);
    m_codePageList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_codePageList->setFocusPolicy(Qt::StrongFocus);
    m_codePageList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The opened list is about 200 pixels high, as many rows as fit.
    const int rowHeight = qMax(1, m_codePageList->fontMetrics().height() + 2);
    m_codePageList->setMaxVisibleItems(qMax(1, kListDropHeight / rowHeight));
    addWidget(m_codePageList);
    m_codePageList->installEventFilter(this);

    // `activated` comes only from the user: the program's selections stay silent.
    connect(m_codePageList, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            Q_EMIT CodePagePicked(CodePageAt(index));
    });
}

void PCCodePageToolBar::SetCodePages(const std::vector<std::string>& names) {
    // Sorted as a sorting list box keeps them: letter case ignored, equal texts in the order
    // given. One sort and one new model: inserting each entry at its place in the shown list
    // costs a pass over the list per entry.
    std::vector<std::pair<QString, const std::string*>> entries;
    entries.reserve(names.size());
    for (const std::string& name : names)
        entries.emplace_back(displayText(name), &name);
    // The order of the code page dialogs: letter case ignored, numbers by their value.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return NaturalLess(*a.second, *b.second); });
    auto* model = new QStandardItemModel(static_cast<int>(entries.size()), 1, m_codePageList);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const std::string& name = *entries[row].second;
        auto* item = new QStandardItem(entries[row].first);
        item->setToolTip(entries[row].first);
        item->setData(QByteArray(name.data(), static_cast<qsizetype>(name.size())), Qt::UserRole);
        model->setItem(static_cast<int>(row), item);
    }
    const QSignalBlocker blocker(m_codePageList);
    m_codePageList->setModel(model);  // the list's earlier model goes with it
    m_codePageList->setCurrentIndex(-1);
    // The opened list shows every name whole, however narrow the box.
    m_codePageList->view()->setMinimumWidth(m_codePageList->view()->sizeHintForColumn(0) +
                                            m_codePageList->view()->verticalScrollBar()->sizeHint().width());
}

int PCCodePageToolBar::CodePageListCount() const { return m_codePageList->count(); }

std::string PCCodePageToolBar::CodePageAt(int index) const {
    const QByteArray bytes = m_codePageList->itemData(index).toByteArray();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void PCCodePageToolBar::SelectCodePage(const std::string& name) {
    int found = -1;
    if (!name.empty()) {
        const QString prefix = displayText(name);
        for (int i = 0; i < m_codePageList->count() && found < 0; ++i)
            if (m_codePageList->itemText(i).startsWith(prefix, Qt::CaseInsensitive))
                found = i;
    }
    selectIndex(found);
}

int PCCodePageToolBar::SelectedIndex() const { return m_codePageList->currentIndex(); }

void PCCodePageToolBar::StepCodePageListUp() {
    openDropDown();
    const int index = m_codePageList->currentIndex() - 1;
    selectIndex(index > 0 ? index : 0);
}

void PCCodePageToolBar::StepCodePageListDown() {
    openDropDown();
    const int last = m_codePageList->count() - 1;
    selectIndex(qMin(m_codePageList->currentIndex() + 1, last));
}

bool PCCodePageToolBar::CodePageListHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    return focus == m_codePageList || focus == m_codePageList->view() ||
           m_codePageList->isAncestorOf(focus) || m_codePageList->view()->isAncestorOf(focus);
}

void PCCodePageToolBar::openDropDown() {
    if (!m_codePageList->view()->isVisible())
        m_codePageList->showPopup();
}

void PCCodePageToolBar::selectIndex(int index) {
    const QSignalBlocker blocker(m_codePageList);
    m_codePageList->setCurrentIndex(index);
    m_codePageList->setToolTip(m_codePageList->currentText());
    // An open drop-down follows the selection, as the list's own keys would move it.
    if (m_codePageList->view()->isVisible() && index >= 0)
        m_codePageList->view()->setCurrentIndex(m_codePageList->model()->index(index, 0));
}

bool PCCodePageToolBar::eventFilter(QObject* watched, QEvent* event) {
    // A letter typed into the closed list would open the first code page it matches at once.
    // It opens the drop-down at that entry instead; Enter or a click there opens it.
    if (watched == m_codePageList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const QString text = key->text();
        if (plain && !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()) {
            openDropDown();
            m_codePageList->view()->keyboardSearch(text);
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
