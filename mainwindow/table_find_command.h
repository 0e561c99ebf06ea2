#pragma once
// Edit > Find, Find Next and Find Previous on the table view: asks what to find, marks the
// cells that match through the grid's model, goes to a match and tells its place in the
// status bar.

#include <QString>

#include <vector>

class PCCartelaDoc;
class PCCartelaFrame;
class PCCartelaView;
class TableGridModel;

class TableFindCommand {
public:
    TableFindCommand(PCCartelaView& view, PCCartelaFrame& frame, const PCCartelaDoc& document, TableGridModel& model)
        : m_view(view), m_frame(frame), m_document(document), m_model(model) {}

    /// Asks what to find, then Find.
    void OpenDialog();
    /// Highlights the cells that match `text` and goes to the first at or after the selected
    /// cell; the status bar tells "1 of 5", or that none was found.
    void Find(const QString& text);
    /// The next match after (or before) the selected cell.
    void Step(bool forward);
    /// True once a find has looked for something.
    bool HasQuery() const;
    /// What the last find looked for; empty before any.
    QString Text() const { return m_text; }

private:
    /// Goes to match `index` of `codes` and tells its place in the status bar.
    void showMatch(const std::vector<int>& codes, int index);

    PCCartelaView& m_view;
    PCCartelaFrame& m_frame;
    const PCCartelaDoc& m_document;
    TableGridModel& m_model;
    QString m_text;
};
