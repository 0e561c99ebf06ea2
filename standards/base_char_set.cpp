/*
 * Finds the Unicode character of each byte in a single-byte set and whether it converts back. The
 * entry points differ only in how they open the ICU converter. mappingsOf takes it over, checks it
 * and tries byte after byte, so a failed open ends as an empty result.
 */
#include "standards/base_char_set.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>
#include <unicode/uversion.h>

#include <memory>

namespace standards {

namespace {

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

/// Whether `c` converts to exactly the one byte `byte` without a fallback.
bool convertsBackTo(UConverter* converter, UChar32 c, int byte) {
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, c);
    char target[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter);
    const int32_t written = ucnv_fromUChars(converter, target, sizeof target, source, length, &status);
    // Compared as unsigned: where char is signed, byte 0xC1 would read as -63 and never equal 193.
    return U_SUCCESS(status) && written == 1 && static_cast<unsigned char>(target[0]) == byte;
}

std::optional<ByteMappings> mappingsOf(Converter converter, UErrorCode status);

} // namespace

// No number is refused: 37 gives ibm-37, and only opening it shows whether ICU knows it.
std::string BaseCharSetConverterName(int baseCharSet) {
    switch (baseCharSet) {
    case 819:
        return "ISO-8859-1";
    case 1252:
        return "windows-1252";
    default:
        return "ibm-" + std::to_string(baseCharSet);
    }
}

std::optional<ByteCharacters> SingleByteCharacters(const std::string& converterName) {
    const std::optional<ByteMappings> mappings = SingleByteMappings(converterName);
    if (!mappings)
        return std::nullopt;
    return mappings->characters;
}

std::optional<ByteMappings> SingleByteMappings(const std::string& converterName) {
    UErrorCode status = U_ZERO_ERROR;
    return mappingsOf(Converter(ucnv_open(converterName.c_str(), &status), &ucnv_close), status);
}

std::optional<ByteMappings> SingleByteMappingsInPackage(const std::string& package, const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    return mappingsOf(Converter(ucnv_openPackage(package.c_str(), name.c_str(), &status), &ucnv_close), status);
}

namespace {

std::optional<ByteMappings> mappingsOf(Converter converter, UErrorCode status) {
    // The null test guards the size query and also catches a failed open whose status was copied
    // before the open ran, as argument order is not fixed.
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        return std::nullopt;
    // A byte without a character is an error, not ICU's substitution character; so is a
    // character without a byte on the way back.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter.get(), false);
    if (U_FAILURE(status))
        return std::nullopt;

    ByteMappings mappings;
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        UChar target[4];
        // ICU calls return at once on a failed status, so without this reset one undefined byte
        // would blank all later ones.
        status = U_ZERO_ERROR;
        ucnv_resetToUnicode(converter.get());
        const int32_t length = ucnv_toUChars(converter.get(), target, 4, &source, 1, &status);
        // Set first, because the arrays start uninitialised and the early exits below leave these
        // values standing.
        mappings.characters[byte] = kNoCharacter;
        mappings.roundTrip[byte] = false;
        if (U_FAILURE(status) || length <= 0)
            continue;
        UChar32 c;
        int32_t i = 0;
        U16_NEXT(target, i, length, c);
        // A surrogate pair is read whole (i = 2, length 2) and passes; two separate characters
        // stop at i = 1 and count as none.
        if (i != length)
            continue;
        mappings.characters[byte] = static_cast<char32_t>(c);
        mappings.roundTrip[byte] = convertsBackTo(converter.get(), c, byte);
    }
    return mappings;
}

} // namespace

std::string IcuLibraryVersion() {
    UVersionInfo version;
    // Asks the loaded library, not the headers of the build.
    u_getVersion(version);
    char text[U_MAX_VERSION_STRING_LENGTH] = {};
    u_versionToString(version, text);
    return text;
}

} // namespace standards
