#pragma once
// The rules of the new code page dialog without its widgets: the name check against a copy
// of the display names, the default name, the value lists and how a chosen base brings the
// number and character set lists in line.

#include "document/pccartela_doc.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// Longest text one entry of the number and character set lists holds.
inline constexpr std::size_t kValueEntryLength = 79;

/// True for a text of the digits 0 to 9 alone (not empty): what a number field takes.
bool IsWholeNumberText(const std::string& text);

/// The texts of a list without repeats, in the order they first appear.
std::vector<std::string> DistinctEntries(const std::vector<std::string>& entries);

/// The pieces of a values text such as "37:273:500:": the text before each ":", in order.
/// Text after the last ":" is dropped; "::" gives an empty piece.
std::vector<std::string> SplitValuesText(const std::string& text);

/// The entries of a number or character set list: the pieces of the text, each cut to
/// kValueEntryLength so that entry i still belongs to section i.
std::vector<std::string> ValueListEntries(const std::string& text);

/// The selected entry of a value list as the standard decimal conversion reads it: leading
/// blanks, an optional sign, then digits; 0 without an entry or without digits.
int EntryValue(const std::optional<std::string>& entry);

/// The entry of the number list that a base selects: the last one that occurs in its display
/// name (case-sensitive substring); nullopt when none does.
std::optional<std::size_t> MatchingValueEntry(const std::string& baseName,
                                              const std::vector<std::string>& numberEntries);

/// A typed name without the white space at its two ends.
std::string TrimmedName(const std::string& name);


class NewCodePageLogic {
public:
    /// Takes the copy of the display names that every name check runs against.
    explicit NewCodePageLogic(std::vector<std::string> nameSnapshot);
    /// The copy taken from the document's code pages, in their order.
    static std::vector<std::string> SnapshotOf(const PCCartelaDoc& document);

    const std::vector<std::string>& NameSnapshot() const { return m_snapshot; }

    /// True when the name equals the name part of a display name of the snapshot, byte for
    /// byte. A display name without "(" shows message 520 and counts as a whole.
    bool IsNameInUse(std::string name) const;
    /// "MyCodePage", else "MyCodePage1", "MyCodePage2", ...: the first that is not in use.
    std::string MakeDefaultName() const;

    /// The create button: trims the name, refuses one that is then empty (518), holds a
    /// control character (587), is too long (561) or in use (519); otherwise hands the request with the trimmed name to `create` and returns
    /// true, so the dialog closes. A request without a
    /// base (no code page at all) does nothing.
    bool Create(const NewCodePageRequest& request,
                const std::function<void(NewCodePageRequest)>& create) const;

private:
    std::vector<std::string> m_snapshot;
};
