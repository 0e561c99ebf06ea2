#pragma once
// The EBCDIC converters that ICU ships: its single-byte converters with 0x40 as the space
// and 0xC1 as 'A', each with ICU's aliases, for the lists the user picks a standard from.

#include <string>
#include <string_view>
#include <vector>

namespace standards {

struct EbcdicConverter {
    /// The short name shown and stored: the shortest of ICU's names beginning with "ibm-"
    /// (ibm-273, ibm-37-s390), else ICU's own name (ebcdic-xml-us).
    std::string name;
    /// ICU's canonical name (ibm-273_P100-1995).
    std::string icuName;
    /// Every name ICU knows the converter by, the canonical one first.
    std::vector<std::string> aliases;
    /// The number in the name (273 for ibm-273, 37 for ibm-37-s390), 0 when it has none.
    int ccsid = 0;
    /// The languages or regions of the code page, in English; empty where not known here.
    std::string description;
};

/// Every EBCDIC converter of ICU, ordered by number and then by name. Built on the first
/// call and kept for the run: ICU's converters do not change while it runs.
const std::vector<EbcdicConverter>& EbcdicConverters();

/// The same list, built afresh from ICU's converters.
std::vector<EbcdicConverter> BuildEbcdicConverterList();

/// The converter of that name or alias (ICU's own name matching: case and punctuation do not
/// count), null when ICU has none or it is not an EBCDIC converter of the list.
const EbcdicConverter* FindEbcdicConverter(const std::string& name);

/// Whether `filter` occurs, without regard to case, in the converter's name, one of its
/// aliases or its description; an empty or blank filter matches every converter.
bool MatchesFilter(const EbcdicConverter& converter, std::string_view filter);

/// The converters that match `filter`, in list order.
std::vector<const EbcdicConverter*> FilterEbcdicConverters(std::string_view filter);

} // namespace standards
