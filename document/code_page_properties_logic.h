#pragma once
// The rules of the code page properties dialog without its widgets: what the fields hold,
// what a change does to the characters, and the check before it is taken.

#include "document/pccartela_doc.h"

#include <optional>
#include <string>

/// What a change of the open code page's properties does to its characters, for the dialog
/// to say before it is taken.
struct PropertiesEffect {
    /// ANSI codes that stand for another character in the new base character set than in
    /// the old one; nullopt when the base set stays or ICU lacks one of them.
    std::optional<int> changedAnsiCharacters;
    /// Entries of the open pair that differ from the standard definition before and after
    /// the change; nullopt where that standard cannot be made.
    std::optional<int> differencesBefore;
    std::optional<int> differencesAfter;
    /// The standard definition after the change (a converter or a display name).
    std::string standardName;
    /// Why the standard after the change cannot be made; empty when it can.
    std::string standardProblem;
};

/// The standard definition that `properties` name, as its pair: the Reference's converter
/// or code page, else the converter of the number, against the base character set. `name`
/// says which; nullopt, with `why`, when it cannot be made.
std::optional<standards::TablePair> StandardPairOf(const PCCartelaDoc& document,
                                                   const installation::CodePageProperties& properties,
                                                   std::string& name, std::string& why);

/// What going from `before` to `after` does to the open code page's characters.
PropertiesEffect WorkOutPropertiesEffect(const PCCartelaDoc& document, const installation::CodePageProperties& before,
                                         const installation::CodePageProperties& after);

/// The properties typed into the dialog's fields: the name trimmed, the numbers as decimal
/// texts. Nullopt after message 562 (a number field holds no whole number) or the message of
/// the check the installation makes (installation::PropertiesProblem) against the
/// document's code pages; `badField` then tells which field: 0 name, 1 number, 2 base set,
/// 3 standard definition.
std::optional<installation::CodePageProperties> TakeProperties(const PCCartelaDoc& document, const std::string& name,
                                                               const std::string& number, const std::string& charSet,
                                                               const std::string& reference, int& badField);
