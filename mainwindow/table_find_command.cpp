/*
 * Turns typed text into a query, has the grid's model mark the matching cells and moves the view
 * from match to match. The query lives in the model, while m_text keeps the typed words to fill
 * the dialog again. A find or a step collects the matching codes anew from the document, picks an
 * index by the selected cell and hands both to showMatch, which moves the view and reports. No
 * position is kept between calls, so a step goes on from wherever the user has since moved.
 */
#include "mainwindow/table_find_command.h"

#include "document/pccartela_doc.h"
#include "mainwindow/pccartela_frame.h"
#include "mainwindow/table_find.h"
#include "mainwindow/pccartela_view.h"
#include "mainwindow/table_grid_model.h"
#include "resources/resource_ids.h"
#include "ui/language_library.h"
#include "ui/owner_window.h"

#include <QInputDialog>
#include <QStatusBar>

#include <algorithm>

namespace {
// How long the status bar tells the result of a find before the cell's description is back.
constexpr int kFindMessageMs = 10000;
} // namespace

bool TableFindCommand::HasQuery() const { return m_model.Query().has_value(); }

void TableFindCommand::OpenDialog() {
    if (m_model.Dimension() == 0)
        return;
    bool ok = false;
    const QString text = QInputDialog::getText(ui::OwnerWindow(), language::String(res::IDS_FIND_TITLE),
                                               language::String(res::IDS_FIND_PROMPT), QLineEdit::Normal, m_text, &ok);
    if (ok)
        m_view.Find(text);
}

void TableFindCommand::Find(const QString& text) {
    // Text that cannot be parsed returns before anything is changed, so the earlier query, its
    // marks and m_text stay in force.
    const std::optional<FindQuery> query = ParseFindQuery(text);
    if (!query) {
        m_frame.statusBar()->showMessage(language::String(res::IDS_FIND_NOT_UNDERSTOOD).arg(text), kFindMessageMs);
        return;
    }
    m_model.SetFindQuery(query);
    m_text = text;
    // SetFindQuery only stores the query; the marks show once the cells are taken afresh.
    m_model.RefreshAll();
    const std::vector<int> codes = FindCodes(m_document, m_model.Look().Reference(), *query);
    // From the selected cell on, as typing a search in an editor does.
    const int from = std::max(m_view.SelectedCode(), 0);
    int index = 0;
    // With codes 10, 40 and 70 and cell 40 selected this stops at index 1; from cell 71 it runs to
    // 3, past the end, and the find wraps to index 0.
    while (index < static_cast<int>(codes.size()) && codes[index] < from)
        ++index;
    showMatch(codes, index < static_cast<int>(codes.size()) ? index : 0);
}

void TableFindCommand::Step(bool forward) {
    if (!HasQuery())
        return;
    m_model.RefreshAll();
    const std::vector<int> codes = FindCodes(m_document, m_model.Look().Reference(), *m_model.Query());
    const int count = static_cast<int>(codes.size());
    const int current = m_view.SelectedCode();
    int index = -1;
    // The comparisons are strict: an equal code would be the selected match itself, and the step
    // would stand still.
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

void TableFindCommand::showMatch(const std::vector<int>& codes, int index) {
    QStatusBar* status = m_frame.statusBar();
    const FindQuery& query = *m_model.Query();
    const bool both = query.value && query.character;
    // Find passes index 0 even for an empty list, so the list is checked as well as the index.
    if (codes.empty() || index < 0) {
        const QString label = both ? language::String(res::IDS_FIND_EITHER).arg(query.valueLabel, query.characterLabel)
                                   : query.value ? query.valueLabel : query.characterLabel;
        status->showMessage(language::String(res::IDS_FIND_NOT_FOUND).arg(label), kFindMessageMs);
        return;
    }
    const int code = codes[static_cast<std::size_t>(index)];
    m_view.GoToCode(code);
    QString text = language::String(res::IDS_FIND_POSITION).arg(index + 1).arg(codes.size());
    // A query of two readings says which one this match is.
    if (both) {
        const bool byValue = MatchReading(m_document.ShowsEbcdicToAnsi(), m_model.Look().Reference(), query,
                                          m_document.ShownEntry(code)) == FindReading::Value;
        text = language::String(res::IDS_FIND_POSITION_READING)
                   .arg(text, byValue ? language::String(res::IDS_FIND_AS_VALUE).arg(query.valueLabel)
                                      : language::String(res::IDS_FIND_AS_CHARACTER).arg(query.characterLabel));
    }
    status->showMessage(text, kFindMessageMs);
}
