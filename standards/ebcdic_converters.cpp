/*
 * Collects the single-byte EBCDIC converters from ICU's list and makes them searchable by name and
 * by filter text. BuildEbcdicConverterList tests each available converter with isEbcdic, then
 * fills in aliases, short name, number and description in that order, since each of the later ones
 * is derived from those before. EbcdicConverters keeps one such list for the run. The find and
 * filter functions walk that list and return pointers into it, which stay valid because the list
 * is constant.
 */
#include "standards/ebcdic_converters.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>

namespace standards {

namespace {

// The national languages of IBM's EBCDIC code pages, so that "german" finds ibm-273.
const std::map<int, const char*> kDescriptions = {
    {37, "US English, Canada, Netherlands, Portugal, Brazil"},
    {273, "German (Germany, Austria)"},
    {277, "Danish, Norwegian"},
    {278, "Finnish, Swedish"},
    {280, "Italian"},
    {284, "Spanish, Latin America"},
    {285, "UK English"},
    {290, "Japanese Katakana"},
    {297, "French"},
    {420, "Arabic"},
    {424, "Hebrew"},
    {500, "International (Belgium, Switzerland)"},
    {803, "Hebrew, old code"},
    {838, "Thai"},
    {870, "Latin-2 (Central and Eastern Europe)"},
    {871, "Icelandic"},
    {875, "Greek"},
    {918, "Urdu"},
    {1025, "Cyrillic"},
    {1026, "Turkish (Latin-5)"},
    {1047, "Latin-1 Open Systems"},
    {1097, "Farsi"},
    {1112, "Baltic (Latvian, Lithuanian)"},
    {1122, "Estonian"},
    {1123, "Ukrainian"},
    {1130, "Vietnamese"},
    {1132, "Lao"},
    {1137, "Devanagari"},
    {1140, "US English with euro (37 + euro)"},
    {1141, "German with euro (273 + euro)"},
    {1142, "Danish, Norwegian with euro (277 + euro)"},
    {1143, "Finnish, Swedish with euro (278 + euro)"},
    {1144, "Italian with euro (280 + euro)"},
    {1145, "Spanish with euro (284 + euro)"},
    {1146, "UK English with euro (285 + euro)"},
    {1147, "French with euro (297 + euro)"},
    {1148, "International with euro (500 + euro)"},
    {1149, "Icelandic with euro (871 + euro)"},
    {1153, "Latin-2 with euro (870 + euro)"},
    {1154, "Cyrillic with euro (1025 + euro)"},
    {1155, "Turkish with euro (1026 + euro)"},
    {1156, "Baltic with euro (1112 + euro)"},
    {1157, "Estonian with euro (1122 + euro)"},
    {1158, "Ukrainian with euro (1123 + euro)"},
    {1160, "Thai with euro (838 + euro)"},
    {1164, "Vietnamese with euro (1130 + euro)"},
    {4971, "Greek with euro (875 + euro)"},
    {12712, "Hebrew with euro"},
    {16804, "Arabic with euro"},
};

// The cast to unsigned char is required: std::tolower is undefined for a negative value other than
// EOF. It works byte by byte, so it suits the ASCII names and descriptions here.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Decides by behaviour, not by name: the converter must open, use at most one byte for a
// character, and decode two sample bytes as expected. A failure at any step means false.
bool isEbcdic(const char* icuName) {
    UErrorCode status = U_ZERO_ERROR;
    // The unique_ptr closes the converter on each return path, also when the size test fails after
    // a successful open.
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(icuName, &status), &ucnv_close);
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        return false;
    const char bytes[2] = {0x40, static_cast<char>(0xC1)};
    // Two characters are expected; the spare room also holds the terminator that ICU adds when
    // there is space.
    UChar characters[4];
    status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter.get(), characters, 4, bytes, 2, &status);
    return U_SUCCESS(status) && length == 2 && characters[0] == 0x20 && characters[1] == 0x41;
}

std::vector<std::string> aliasesOf(const char* icuName) {
    std::vector<std::string> aliases;
    UErrorCode status = U_ZERO_ERROR;
    const uint16_t count = ucnv_countAliases(icuName, &status);
    // A failed count keeps the loop from starting, and a failed alias ends it; the aliases
    // gathered until then are kept.
    for (uint16_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        status = U_ZERO_ERROR;
        if (const char* alias = ucnv_getAlias(icuName, i, &status); U_SUCCESS(status) && alias)
            aliases.emplace_back(alias);
    }
    // Puts the canonical name in front even when ICU gave no aliases, so the list is never empty
    // and its first element equals icuName.
    if (aliases.empty() || aliases.front() != icuName)
        aliases.insert(aliases.begin(), icuName);
    return aliases;
}

std::string shortName(const std::string& icuName, const std::vector<std::string>& aliases) {
    const std::string* best = nullptr;
    // The strict comparison keeps the earlier of two equally short aliases, so the result follows
    // ICU's alias order.
    for (const std::string& alias : aliases)
        if (alias.rfind("ibm-", 0) == 0 && (!best || alias.size() < best->size()))
            best = &alias;
    return best ? *best : icuName;
}

int numberIn(const std::string& name) {
    const std::size_t digit = name.find_first_of("0123456789");
    // atoi stops at the first character that is not a digit: "ibm-37-s390" gives 37 and not 37390.
    // Without a digit the result is 0.
    return digit == std::string::npos ? 0 : std::atoi(name.c_str() + digit);
}

} // namespace

std::vector<EbcdicConverter> BuildEbcdicConverterList() {
    std::vector<EbcdicConverter> converters;
    const int32_t available = ucnv_countAvailable();
    for (int32_t i = 0; i < available; ++i) {
        const char* icuName = ucnv_getAvailableName(i);
        if (!icuName || !isEbcdic(icuName))
            continue;
        EbcdicConverter converter;
        converter.icuName = icuName;
        converter.aliases = aliasesOf(icuName);
        converter.name = shortName(converter.icuName, converter.aliases);
        // Digits in a name without the "ibm-" prefix are not taken as a number. The 0 also has no
        // entry in kDescriptions, so such a converter keeps an empty description.
        converter.ccsid = converter.name.rfind("ibm-", 0) == 0 ? numberIn(converter.name) : 0;
        if (const auto found = kDescriptions.find(converter.ccsid); found != kDescriptions.end())
            converter.description = found->second;
        converters.push_back(std::move(converter));
    }
    std::stable_sort(converters.begin(), converters.end(), [](const EbcdicConverter& a, const EbcdicConverter& b) {
        // Names without a number (ebcdic-xml-us) go last.
        const int left = a.ccsid == 0 ? INT_MAX : a.ccsid;
        const int right = b.ccsid == 0 ? INT_MAX : b.ccsid;
        // Several converters can share a number, so the name decides between them and the order
        // does not depend on ICU's.
        return left != right ? left < right : a.name < b.name;
    });
    return converters;
}

const std::vector<EbcdicConverter>& EbcdicConverters() {
    // The list is built once, on first use, and the language guarantees this even when several
    // threads call at the same time.
    static const std::vector<EbcdicConverter> converters = BuildEbcdicConverterList();
    return converters;
}

const EbcdicConverter* FindEbcdicConverter(const std::string& name) {
    if (name.empty())
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    // Alias 0 is by ICU's convention the canonical name, so any alias ICU knows leads straight to
    // icuName. The status is tested in the loop, because an unknown name must still reach the
    // alias comparison.
    const char* canonical = ucnv_getAlias(name.c_str(), 0, &status);
    for (const EbcdicConverter& converter : EbcdicConverters()) {
        if (U_SUCCESS(status) && canonical && converter.icuName == canonical)
            return &converter;
        for (const std::string& alias : converter.aliases)
            if (ucnv_compareNames(alias.c_str(), name.c_str()) == 0)
                return &converter;
    }
    return nullptr;
}

bool MatchesFilter(const EbcdicConverter& converter, std::string_view filter) {
    // Blanks around the filter are cut off but those inside are kept: "  german " has first 2 and
    // last 7, which leaves the six characters "german".
    const std::size_t first = filter.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return true;
    const std::size_t last = filter.find_last_not_of(" \t");
    const std::string wanted = lower(filter.substr(first, last - first + 1));
    if (lower(converter.name).find(wanted) != std::string::npos ||
        lower(converter.description).find(wanted) != std::string::npos)
        return true;
    for (const std::string& alias : converter.aliases)
        if (lower(alias).find(wanted) != std::string::npos)
            return true;
    return false;
}

std::vector<const EbcdicConverter*> FilterEbcdicConverters(std::string_view filter) {
    std::vector<const EbcdicConverter*> matching;
    // The reference matters: the addresses stored are those of the kept list's elements, not of a
    // loop copy.
    for (const EbcdicConverter& converter : EbcdicConverters())
        if (MatchesFilter(converter, filter))
            matching.push_back(&converter);
    return matching;
}

} // namespace standards
