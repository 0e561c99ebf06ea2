#pragma once
// The one place where cartela-tool reaches the standard definitions of IBM's code pages
// (reference pairs built from ICU's converters) and the reference a code page is compared with.

#include "standards/ebcdic_converters.h"
#include "standards/table_pair.h"

#include <optional>
#include <string>

namespace installation {
class Installation;
}

namespace tool {

/// What a code page is compared with, and the name messages give it.
struct Reference {
    standards::TablePair pair{};
    std::string name;
};

/// ICU's EBCDIC converter named `standard` (ibm-37, or any name or alias ICU knows it by);
/// null, with `why` naming it, when ICU has none.
const standards::EbcdicConverter* FindStandard(const std::string& standard, std::string& why);

/// The reference pair of `standard` with its ANSI side in `baseCharSet`; nullopt, with `why`,
/// when ICU has no such converter or none for the base character set.
std::optional<Reference> StandardReference(const std::string& standard, int baseCharSet, std::string& why);

/// The reference of code page `position` as the window's differences from the standard use
/// it: the "Reference" of its section where one is kept, else the standard definition that
/// its "CodePageNumber" names against its "BaseCharSet". Nullopt, with `why`, when there is none.
std::optional<Reference> OwnReference(const installation::Installation& installation, int position, std::string& why);

} // namespace tool
