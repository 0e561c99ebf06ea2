#pragma once
// What a code page is compared with: its reference pair and the characters its bytes stand
// for. By default the standard definition that its "CodePageNumber" names (ICU's ibm-<n>)
// against its "BaseCharSet"; the user may pick another one, kept as the key "Reference" of
// the code page's section in the relations file:
//   Reference=ibm-1047          a converter of the list of ICU's EBCDIC converters
//   Reference="German (273)"    the display name of another code page of the installation
// A display name always ends in its number in brackets, which no converter name has.

#include "installation/relations_access.h"
#include "standards/base_char_set.h"
#include "standards/reference_pair.h"

#include <optional>
#include <string>

namespace installation {
class Installation;
struct ReferenceKeys;
}

using relations::kReferenceKey;

enum class ReferenceFailure {
    None,
    NoCodePage,      ///< no code page is open
    NoNumber,        ///< the section has no usable CodePageNumber or BaseCharSet
    NoConverter,     ///< ICU has no EBCDIC converter of that name
    NoBaseCharSet,   ///< ICU has no converter for the base character set
    NoStoredPair,    ///< the code page named as reference is not listed or has no stored pair
};

struct CodePageReference {
    /// The "Reference" value as stored; empty when the code page's number decides.
    std::string choice;
    /// The converter name (ibm-273) or the display name of the code page compared with.
    std::string name;
    bool isCodePage = false;
    /// The converter that the code page's number names (ibm-<n>), whatever the choice.
    std::string numberConverter;
    /// What the code page is compared with; empty on a failure.
    std::optional<standards::TablePair> pair;
    /// The characters of the EBCDIC codes and of the base character set, where known: for a
    /// code page as reference, those of the open code page's own number.
    std::optional<standards::ByteCharacters> ebcdicCharacters;
    std::optional<standards::ByteCharacters> ansiCharacters;
    ReferenceFailure failure = ReferenceFailure::None;
    /// What is missing with a failure: the converter or code page name.
    std::string missing;
};

/// The reference of code page `position` (1-based) as its section of the relations file
/// gives it, a code page named as reference by its pair in the store; with `keys`, those in
/// place of its section's (properties changed in the window and not saved yet, or another
/// choice to compare with).
CodePageReference ReadCodePageReference(const installation::Installation& installation, int position,
                                        const installation::ReferenceKeys* keys = nullptr);
