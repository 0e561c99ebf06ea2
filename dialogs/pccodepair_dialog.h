#pragma once
// The code pair dialog (template 102): the shown table's entry of one code and where the
// opposite table sends it back, edited together. The caption is the code.

#include <QDialog>
#include <QString>

class PCCartelaDoc;
class PCTableViewLink;
class QLabel;
class QLineEdit;
class QPushButton;

class PCCodePairDialog : public QDialog {
    Q_OBJECT
public:
    PCCodePairDialog(QString codeText, PCCartelaDoc* document, PCTableViewLink* view,
                     QWidget* parent = nullptr);

    /// True when template 102 and its controls were found.
    bool IsReady() const {
        return m_firstLabelControl && m_secondLabelControl && m_mappedField && m_mappedBackField &&
               m_note && m_ok && m_cancel;
    }

    // The texts shown; set before the dialog runs, read after it ended with OK.
    void SetFirstLabel(const QString& text) { m_firstLabel = text; }
    void SetSecondLabel(const QString& text) { m_secondLabel = text; }
    void SetMappedText(const QString& text) { m_mappedText = text; }
    void SetMappedBackText(const QString& text) { m_mappedBackText = text; }
    QString CodeText() const { return m_codeText; }
    PCCartelaDoc* Document() const { return m_document; }
    PCTableViewLink* View() const { return m_view; }
    QString FirstLabel() const { return m_firstLabel; }
    QString SecondLabel() const { return m_secondLabel; }
    QString MappedText() const { return m_mappedText; }
    QString MappedBackText() const { return m_mappedBackText; }

    /// Shows the texts and the caption; runs once, when the dialog is first shown.
    void OnInitDialog();
    /// Every edit of the mapped text: the mapped-back field shows where it goes back.
    void OnMappedChanged();
    /// Every edit of either text: the note says what the pair does, and OK is enabled unless
    /// it is a pair of hex entries that does not come back to the code.
    void OnPairChanged();
    /// The OK command: closes with OK only when both texts are hex entries (else 525).
    void accept() override;

    QLineEdit* MappedField() const { return m_mappedField; }
    QLineEdit* MappedBackField() const { return m_mappedBackField; }
    QLabel* FirstLabelControl() const { return m_firstLabelControl; }
    QLabel* SecondLabelControl() const { return m_secondLabelControl; }
    QLabel* NoteControl() const { return m_note; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Moves the texts between the members and the controls: from the controls when `save`.
    void updateData(bool save);

    QString m_codeText;
    PCCartelaDoc* m_document;
    PCTableViewLink* m_view;
    QString m_firstLabel;
    QString m_secondLabel;
    QString m_mappedText;
    QString m_mappedBackText;
    bool m_initialised = false;
    QLabel* m_firstLabelControl = nullptr;
    QLabel* m_secondLabelControl = nullptr;
    QLineEdit* m_mappedField = nullptr;
    QLineEdit* m_mappedBackField = nullptr;
    QLabel* m_note = nullptr;
    QString m_noteHint;  // the template's text, shown while the texts are no pair
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
