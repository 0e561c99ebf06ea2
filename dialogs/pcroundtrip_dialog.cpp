#include "dialogs/pcroundtrip_dialog.h"

#include "ui/language_library.h"
#include "ui/dialog_support.h"
#include "dialogs/pccodepair_dialog.h"
#include "document/round_trip_logic.h"
#include "ui/edit_history.h"
#include "ui/table_view_link.h"
#include "resources/resource_ids.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

using namespace dialogs;

PCRoundTripDialog::PCRoundTripDialog(QWidget* parent, PCCartelaDoc* document, PCDocumentView* view,
                                     std::vector<RoundTripEntry> rows)
    : QDialog(parent), m_document(document), m_view(dynamic_cast<PCTableViewLink*>(view)),
      m_rows(std::move(rows)) {
    if (!language::LoadTemplateInto(res::IDD_ROUND_TRIP, this))
        return;
    m_list = language::FindControl<QTreeWidget>(this, res::IDC_ROUND_TRIP_LIST);
    m_ok = language::FindControl<QPushButton>(this, res::IDOK);
    m_cancel = language::FindControl<QPushButton>(this, res::IDCANCEL);
    if (!IsReady())
        return;
    MakeDefaultButton(m_ok);
    // The one other button goes to the selected row's cell; Close is the only way out
    // without moving.
    connect(m_ok, &QPushButton::clicked, this, &PCRoundTripDialog::OnGoTo);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only a click on an item reports one: a double click below the last item opens nothing.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { OnDoubleClick(item); });
    // Enter on a row edits its pair, as a double click does, rather than closing the list.
    m_list->installEventFilter(this);
}

bool PCRoundTripDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentItem() &&
            (m_list->currentItem()->flags() & Qt::ItemIsEnabled)) {
            OnDoubleClick(m_list->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PCRoundTripDialog::showEvent(QShowEvent* event) {
    if (!m_initialised)
        OnInitDialog();
    QDialog::showEvent(event);
}

void PCRoundTripDialog::OnInitDialog() {
    m_initialised = true;
    if (!IsReady() || !m_document)
        return;
    if (layout())
        layout()->activate();
    const bool ebcdicToAnsi = m_document->ShowsEbcdicToAnsi();
    const std::array<int, 3> headings = RoundTripHeadingIds(ebcdicToAnsi);
    const std::array<int, 3> widths = RoundTripColumnWidths(m_list->width());
    m_list->clear();
    m_list->setColumnCount(3);
    QStringList labels;
    for (int id : headings)
        labels << language::String(id);
    m_list->setHeaderLabels(labels);
    QHeaderView* header = m_list->header();
    // The columns keep the widths given; the last one does not stretch over the rest.
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 3; ++column) {
        m_list->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
        header->resizeSection(column, widths[static_cast<std::size_t>(column)]);
    }
    if (m_rows.empty()) {
        // Said plainly, where the template explains the rows, rather than left to an empty
        // list; without such a label one line of the list says it, and is no row to edit.
        const QString none = language::String(res::IDS_NO_ROUND_TRIP_FAULTS);
        if (auto* explanation = findChild<QLabel*>()) {
            explanation->setText(none);
        } else {
            auto* line = new QTreeWidgetItem(m_list, QStringList(none));
            line->setFlags(Qt::NoItemFlags);
            line->setFirstColumnSpanned(true);
        }
    }
    for (const RoundTripEntry& row : m_rows) {
        const std::array<std::string, 3> texts = RoundTripRowTexts(row);
        auto* item = new QTreeWidgetItem(m_list);
        for (int column = 0; column < 3; ++column)
            item->setText(column, LocalText(texts[static_cast<std::size_t>(column)]));
    }
}

void PCRoundTripDialog::OnGoTo() {
    const QTreeWidgetItem* item = m_list ? m_list->currentItem() : nullptr;
    bool ok = false;
    const int code = item && (item->flags() & Qt::ItemIsEnabled) ? item->text(0).toInt(&ok, 16) : -1;
    if (ok && m_view && code >= 0 && code < kTableBytes)
        m_view->GoToCode(code);
    accept();
}

int PCRoundTripDialog::RunCodePairDialog(PCCodePairDialog& dialog) {
    return dialog.exec();
}

void PCRoundTripDialog::OnDoubleClick(QTreeWidgetItem* item) {
    if (!item || !m_document || !(item->flags() & Qt::ItemIsEnabled))
        return;
    PCCodePairDialog pair(item->text(0), m_document, m_view, this);
    const std::array<int, 2> labels = CodePairLabelIds(m_document->ShowsEbcdicToAnsi());
    pair.SetFirstLabel(language::String(labels[0]));
    pair.SetSecondLabel(language::String(labels[1]));
    pair.SetMappedText(item->text(1));
    pair.SetMappedBackText(item->text(2));
    if (RunCodePairDialog(pair) != QDialog::Accepted)
        return;
    // The two writes are one edit to undo.
    CodePairResult result;
    ui::PerformEdit(m_view ? m_view->History() : nullptr, language::String(res::IDS_EDIT_PAIR_REPAIR), [&] {
        result = ApplyCodePair(*m_document, LocalBytes(item->text(0)), LocalBytes(pair.MappedText()),
                               LocalBytes(pair.MappedBackText()));
    });
    if (m_view)
        m_view->RefreshCell(result.row, result.column);
    if (result.comesBack) {
        delete item;
        return;
    }
    // The texts as typed: 0A stays 0A.
    item->setText(1, pair.MappedText());
    item->setText(2, pair.MappedBackText());
}
