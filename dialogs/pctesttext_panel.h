#pragma once
// The test text panel (template 141): text typed, pasted or opened, or host bytes, put
// through the open code page's tables as they stand, with what does not come back marked
// and the standard's result beside. It belongs to the main window, stays open beside it and
// follows every change of the tables; clicking a byte or character goes to the grid cell
// that made it.

#include "document/document_links.h"
#include "document/test_text_logic.h"

#include <QDialog>

#include <optional>

class PCCartelaDoc;
class PCTableViewLink;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TrialRowView;

class PCTestTextPanel : public QDialog, public PCDocumentView {
    Q_OBJECT
public:
    /// `owner` is the main window, `view` where clicks go and whose edits are followed.
    PCTestTextPanel(QWidget* owner, PCCartelaDoc* document, PCTableViewLink* view);
    ~PCTestTextPanel() override;

    /// True when template 141 and its controls were found.
    bool IsReady() const;

    // PCDocumentView: another code page, direction or reference; everything read afresh.
    void OnUpdate() override;
    /// The tables changed: converts again with the pair as it stands now.
    void FollowEdit();

    void SetSource(TrialSource source);
    TrialSource Source() const { return m_source; }
    /// Reads a UTF-8 text file (text) or a binary file (host bytes) into the input; a message
    /// and the input as it was when it cannot.
    bool OpenFile(const QString& path);
    /// Writes the bytes the first table made (EBCDIC bytes of a text, ANSI bytes of host
    /// bytes) to `path`, atomically; false, with a message, when they did not reach it.
    bool SaveBytes(const QString& path);
    /// The text of the result on the clipboard, and the converted bytes as hex.
    void CopyText();
    void CopyHex();
    /// Goes to the grid cell behind `item` of row 1 or 2, switching the table where needed.
    void GoToItem(int row, int item);

    const Trial& CurrentTrial() const { return m_trial; }
    QPlainTextEdit* Input() const { return m_input; }
    /// Row 1 or 2 of the table's result, or of the standard's.
    TrialRowView* Row(int row, bool standard = false) const;
    QLabel* Summary() const { return m_summary; }
    QLabel* Message() const { return m_message; }
    QLabel* StandardHeading() const { return m_standardHeading; }
    QRadioButton* FromText() const { return m_fromText; }
    QRadioButton* FromBytes() const { return m_fromBytes; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void convert();
    /// Marks the characters typed as the rows mark what became of them.
    void markInput();
    void showRows();
    void showSummary();
    QString tipOf(int row, int item) const;
    void showMessage(const QString& text);
    void onOpen();
    void onSave();

    PCCartelaDoc* m_document;
    PCTableViewLink* m_view;
    TrialSource m_source = TrialSource::Text;
    QString m_otherInput;  // the input of the source not shown
    std::optional<TrialTables> m_tables;
    CodePageReference m_why;  // why there are no tables
    Trial m_trial;
    bool m_inputFaulty = false;

    QRadioButton* m_fromText = nullptr;
    QRadioButton* m_fromBytes = nullptr;
    QPlainTextEdit* m_input = nullptr;
    QPushButton* m_open = nullptr;
    QLabel* m_summary = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_rowLabels[2] = {};
    QLabel* m_standardHeading = nullptr;
    TrialRowView* m_rows[2] = {};
    TrialRowView* m_standardRows[2] = {};
    QPushButton* m_copyText = nullptr;
    QPushButton* m_copyHex = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_close = nullptr;
};
