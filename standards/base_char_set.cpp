#include "standards/base_char_set.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include <memory>

namespace standards {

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
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(converterName.c_str(), &status),
                                                                  &ucnv_close);
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        return std::nullopt;
    // A byte without a character is an error, not ICU's substitution character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;

    ByteCharacters characters;
    for (int byte = 0; byte < 256; ++byte) {
        const char source = static_cast<char>(byte);
        UChar target[4];
        status = U_ZERO_ERROR;
        ucnv_reset(converter.get());
        const int32_t length = ucnv_toUChars(converter.get(), target, 4, &source, 1, &status);
        characters[byte] = kNoCharacter;
        if (U_FAILURE(status) || length <= 0)
            continue;
        UChar32 c;
        int32_t i = 0;
        U16_NEXT(target, i, length, c);
        if (i == length)
            characters[byte] = static_cast<char32_t>(c);
    }
    return characters;
}

} // namespace standards
