/*
 * Turns one entry of a translation table into the text, font, tool tip and status line of its
 * cell, and paints the marks of differing and found cells. The reference's pair and its two
 * character sets may each be absent, so TableCellLook reads the pair through ReferenceEntry and
 * falls back to plain hex where characters are unknown. Entries are cut to their low byte before
 * they are compared or used as an index. The delegate holds no look of its own: it asks each index
 * for the two mark roles.
 */
#include "ui/table_cell_look.h"

#include "resources/resource_ids.h"
#include "standards/character_names.h"
#include "ui/language_library.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariant>

namespace {

// Two digits always, as the status panes and the clipboard show them.
QString hexText(unsigned value) { return QString::asprintf("%02X", value & 0xFF); }

// Passes the length along, so a zero byte inside the text does not end it.
QString utf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

standards::TableDirection direction(bool ebcdicToAnsi) {
    return ebcdicToAnsi ? standards::TableDirection::EbcdicToAnsi : standards::TableDirection::AnsiToEbcdic;
}

// Corner marks take this share of the cell's height.
constexpr double kCornerShare = 0.45;

} // namespace

// Both directions share one pair, and PairIndex picks the place from direction and code. The range
// check keeps codes outside 0 to 255 from reaching it, and -1 cannot be confused with an entry, so
// callers test for a negative result.
int TableCellLook::ReferenceEntry(bool ebcdicToAnsi, int code) const {
    if (!m_reference.pair || code < 0 || code > 255)
        return -1;
    return (*m_reference.pair)[standards::PairIndex(direction(ebcdicToAnsi), code)];
}

const std::optional<standards::ByteCharacters>& TableCellLook::entryCharacters(bool ebcdicToAnsi) const {
    // The EBCDIC-to-ANSI table holds ANSI codes, the other one EBCDIC codes.
    return ebcdicToAnsi ? m_reference.ansiCharacters : m_reference.ebcdicCharacters;
}

QString TableCellLook::Text(bool ebcdicToAnsi, unsigned entry) const {
    const auto& characters = entryCharacters(ebcdicToAnsi);
    if (!m_showCharacters || !characters)
        return hexText(entry);
    return utf8(standards::CellCharacterOf((*characters)[entry & 0xFF]).text);
}

// An empty variant leaves the cell with the grid's font. Otherwise a copy is scaled, so the family
// and the other attributes carry over: a 12-point grid font gives 9 points for a name and 13.8 for
// a character.
QVariant TableCellLook::Font(bool ebcdicToAnsi, unsigned entry, const QFont& gridFont) const {
    const auto& characters = entryCharacters(ebcdicToAnsi);
    if (!m_showCharacters || !characters)
        return {};
    QFont cellFont = gridFont;
    if (standards::CellCharacterOf((*characters)[entry & 0xFF]).isName) {
        cellFont.setBold(false);
        cellFont.setPointSizeF(gridFont.pointSizeF() * 0.75);
    } else {
        cellFont.setPointSizeF(gridFont.pointSizeF() * 1.15);
    }
    return cellFont;
}

// Without a reference nothing differs, as the -1 is ruled out before the comparison. The mask
// makes an entry of 0x141 equal to a reference of 41.
bool TableCellLook::Differs(bool ebcdicToAnsi, int code, unsigned entry) const {
    const int referenceEntry = ReferenceEntry(ebcdicToAnsi, code);
    return m_showDifferences && referenceEntry >= 0 && referenceEntry != static_cast<int>(entry & 0xFF);
}

// Does not look at m_showDifferences, which lets ToolTip give the reference while the marks are
// off. With no character set for the entry's side, the value is the hex digits alone.
QString TableCellLook::referenceValue(bool ebcdicToAnsi, int code, unsigned entry) const {
    const int referenceEntry = ReferenceEntry(ebcdicToAnsi, code);
    if (referenceEntry < 0)
        return {};
    const auto& entrySide = ebcdicToAnsi ? m_reference.ansiCharacters : m_reference.ebcdicCharacters;
    QString value = QString::asprintf("%02X", referenceEntry);
    if (entrySide)
        value += QLatin1Char(' ') + utf8(standards::QuotedCharacter((*entrySide)[referenceEntry]));
    return (referenceEntry != static_cast<int>(entry & 0xFF) ? QStringLiteral("\u2260 ") : QStringLiteral("= ")) +
           value;
}

QString TableCellLook::Describe(bool ebcdicToAnsi, int code, unsigned entry) const {
    // A null pointer stands for a character set that is not known.
    const standards::ByteCharacters* ebcdic = m_reference.ebcdicCharacters ? &*m_reference.ebcdicCharacters : nullptr;
    const standards::ByteCharacters* ansi = m_reference.ansiCharacters ? &*m_reference.ansiCharacters : nullptr;
    const int value = static_cast<int>(entry & 0xFF);
    QString text = utf8(standards::DescribeEntrySides(direction(ebcdicToAnsi), code, value, ebcdic, ansi));
    // The reference's entry comes before the name: a narrow status bar cuts the end.
    if (m_showDifferences) {
        const QString reference = referenceValue(ebcdicToAnsi, code, entry);
        text += QStringLiteral("  ") +
                (reference.isEmpty() ? ReferenceProblemText(m_reference)
                                     : language::String(res::IDS_STATUS_STANDARD).arg(reference));
    }
    // Added only when there is a name, so the text never ends in the two separating spaces.
    if (const std::string character = standards::DescribeEntryCharacter(direction(ebcdicToAnsi), value, ebcdic, ansi);
        !character.empty())
        text += QStringLiteral("  ") + utf8(character);
    return text;
}

QString TableCellLook::ToolTip(bool ebcdicToAnsi, int code, unsigned entry) const {
    const standards::ByteCharacters* ebcdic = m_reference.ebcdicCharacters ? &*m_reference.ebcdicCharacters : nullptr;
    const standards::ByteCharacters* ansi = m_reference.ansiCharacters ? &*m_reference.ansiCharacters : nullptr;
    QString text = utf8(standards::DescribeEntry(direction(ebcdicToAnsi), code, static_cast<int>(entry & 0xFF), ebcdic, ansi));
    // The reference appears whenever there is one, but the reason for its absence only while the
    // differences are shown.
    const QString reference = referenceValue(ebcdicToAnsi, code, entry);
    if (!reference.isEmpty())
        text += QLatin1Char('\n') + language::String(res::IDS_TIP_STANDARD).arg(utf8(m_reference.name), reference);
    else if (m_showDifferences)
        text += QLatin1Char('\n') + ReferenceProblemText(m_reference);
    return text;
}

// The missing item's name arrives in the local 8-bit encoding, unlike the UTF-8 texts above, and
// is inserted into the message. The first two failures share a message that takes no name.
QString ReferenceProblemText(const CodePageReference& reference) {
    const QString missing = QString::fromLocal8Bit(reference.missing.data(), static_cast<qsizetype>(reference.missing.size()));
    switch (reference.failure) {
    case ReferenceFailure::None:
        return {};
    case ReferenceFailure::NoCodePage:
    case ReferenceFailure::NoNumber:
        return language::String(res::IDS_NO_CODE_PAGE_NUMBER);
    case ReferenceFailure::NoConverter:
        return language::String(res::IDS_NO_CONVERTER).arg(missing);
    case ReferenceFailure::NoBaseCharSet:
        return language::String(res::IDS_NO_BASE_CHAR_SET).arg(missing);
    case ReferenceFailure::NoStoredPair:
        return language::String(res::IDS_NO_REFERENCE_PAIR).arg(missing);
    }
    return {};
}

// Amber behind black text: readable whatever the palette, as the data cells stay white with
// black text in light and dark palettes alike.
QColor DifferenceMarkDelegate::MarkBackground() { return QColor(0xFF, 0xD5, 0x80); }

QColor DifferenceMarkDelegate::MarkCorner() { return QColor(0xA0, 0x10, 0x10); }

// Light blue for the cells found, apart from the amber of the differences (whose corner
// mark stays on a cell that is both).
QColor DifferenceMarkDelegate::FoundBackground() { return QColor(0x9C, 0xCC, 0xFF); }

// The order matters: the base class fills the option from the index first and could otherwise
// replace the brush, and the found colour comes last, so it wins on a cell that also differs.
void DifferenceMarkDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(TableCellLook::kDiffersRole).toBool())
        option->backgroundBrush = MarkBackground();
    if (index.data(TableCellLook::kFoundRole).toBool())
        option->backgroundBrush = FoundBackground();
}

// The triangle is drawn after the base class has painted the cell, or the background would cover
// it. A cell that is found but does not differ gets no corner.
void DifferenceMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(TableCellLook::kDiffersRole).toBool())
        return;
    const QRect r = option.rect;
    // Both legs have this length: a cell 20 pixels high gets a triangle of 9 by 9.
    const qreal side = r.height() * kCornerShare;
    QPainterPath corner;
    corner.moveTo(r.topLeft());
    corner.lineTo(r.left() + side, r.top());
    corner.lineTo(r.left(), r.top() + side);
    corner.closeSubpath();
    // The view uses the same painter for other cells, so the changed render hint must not outlast
    // this one.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillPath(corner, MarkCorner());
    painter->restore();
}
