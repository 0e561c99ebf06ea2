#pragma once
// How the data cells of the table look beyond their hex text: the characters the entries
// stand for (View > Characters), the marks of entries that differ from the code page's
// reference (View > Differences from Standard), each cell's tool tip and the status text of
// the selected cell.

#include "document/code_page_reference.h"

#include <QString>
#include <QStyledItemDelegate>

class QFont;
class QVariant;

class TableCellLook {
public:
    /// The item data role that marks a cell whose entry differs from the reference.
    static constexpr int kDiffersRole = Qt::UserRole + 1;
    /// The item data role that marks a cell found by Edit > Find.
    static constexpr int kFoundRole = Qt::UserRole + 2;

    void SetReference(CodePageReference reference) { m_reference = std::move(reference); }
    const CodePageReference& Reference() const { return m_reference; }

    void SetShowCharacters(bool on) { m_showCharacters = on; }
    bool ShowsCharacters() const { return m_showCharacters; }
    void SetShowDifferences(bool on) { m_showDifferences = on; }
    bool ShowsDifferences() const { return m_showDifferences; }

    /// The text of a data cell: the entry in hex, or with the characters shown the entry's
    /// character (or its name) when the code page's character sets are known.
    QString Text(bool ebcdicToAnsi, unsigned entry) const;
    /// The font of a data cell beside `gridFont`, the font of the hex texts: characters a
    /// little larger, names smaller and not bold; invalid (the grid's font) for hex.
    QVariant Font(bool ebcdicToAnsi, unsigned entry, const QFont& gridFont) const;
    /// True when the differences are shown and the entry of `code` is not the reference's.
    bool Differs(bool ebcdicToAnsi, int code, unsigned entry) const;

    /// The reference's entry of `code` in the shown table; -1 without a reference.
    int ReferenceEntry(bool ebcdicToAnsi, int code) const;
    /// Both sides of the entry, with the differences shown the reference's entry, then the
    /// name of the entry's character: the status text of the selected cell.
    QString Describe(bool ebcdicToAnsi, int code, unsigned entry) const;
    /// The tool tip of a cell: the description, and on a second line the reference's entry
    /// and the reference's name.
    QString ToolTip(bool ebcdicToAnsi, int code, unsigned entry) const;

private:
    const std::optional<standards::ByteCharacters>& entryCharacters(bool ebcdicToAnsi) const;
    /// "= 41 'A'" or "≠ 41 'A'", the reference's entry beside the entry; empty without one.
    QString referenceValue(bool ebcdicToAnsi, int code, unsigned entry) const;

    CodePageReference m_reference;
    bool m_showCharacters = false;
    bool m_showDifferences = false;
};

/// Why a code page has no reference, for the user; empty when it has one.
QString ReferenceProblemText(const CodePageReference& reference);

/// Paints the difference marks: a clear background behind the cell's text and a dark corner
/// triangle, so that the mark does not rely on the colour alone.
class DifferenceMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static QColor MarkBackground();
    static QColor MarkCorner();
    static QColor FoundBackground();
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
