// The UTF-8 check: the encoder against ICU's own converters, for the same text cut into
// blocks of every small size.

#include "fuzz/fuzz_checks.h"

#include "standards/text_encoding.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <optional>
#include <string>

namespace fuzz {

namespace {

// ICU's conversion from UTF-8 to `set`, stopping at the first character it cannot convert.
std::optional<std::string> icuFromUtf8(const char* set, const std::string& text) {
    // ICU calls do nothing once the status holds a failure, so one check before the conversion
    // covers all four calls, and ucnv_close accepts a null converter.
    UErrorCode status = U_ZERO_ERROR;
    UConverter* source = ucnv_open("UTF-8", &status);
    UConverter* target = ucnv_open(set, &status);
    ucnv_setToUCallBack(source, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(target, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    // Room enough: a single-byte set gives no more bytes than the UTF-8 text has.
    std::string out(text.size() + 16, '\0');
    char* next = out.data();
    const char* in = text.data();
    if (U_SUCCESS(status))
        ucnv_convertEx(target, source, &next, out.data() + out.size(), &in, text.data() + text.size(), nullptr,
                       nullptr, nullptr, nullptr, true, true, &status);
    ucnv_close(source);
    ucnv_close(target);
    if (U_FAILURE(status))
        return std::nullopt;
    out.resize(static_cast<std::size_t>(next - out.data()));
    return out;
}

std::string checkSet(const char* name, const std::string& text, std::size_t block) {
    // Looked up once, on the first call, and kept for all later inputs.
    static const std::optional<standards::ByteMappings> latin1 = standards::SingleByteMappings("ISO-8859-1");
    static const std::optional<standards::ByteMappings> windows = standards::SingleByteMappings("windows-1252");
    const std::optional<standards::ByteMappings>& set = std::string(name) == "ISO-8859-1" ? latin1 : windows;
    if (!set)
        return std::string("ICU has no ") + name;
    standards::Utf8Encoder encoder(*set);
    std::string bytes;
    bool converted = true;
    // Blocks are cut by bytes, so a character may be split: with blocks of 1, C3 A9 arrives in two
    // calls. The loop stops at the first refusal, and Finish is then not called, so the fault is
    // the one found there.
    for (std::size_t at = 0; converted && at < text.size(); at += block)
        converted = encoder.Convert(std::string_view(text).substr(at, block), bytes, nullptr);
    converted = converted && encoder.Finish();
    const std::optional<std::string> icu = icuFromUtf8(name, text);
    const std::string where = std::string(name) + ", blocks of " + std::to_string(block) + ": ";
    // ICU drops a default-ignorable character that the set lacks (U+200B, U+202C); the
    // encoder names it instead.
    if (!converted && icu && encoder.Fault().kind == standards::TextFault::Kind::NotInSet &&
        u_hasBinaryProperty(static_cast<UChar32>(encoder.Fault().codePoint), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
        return {};
    // Both must accept or both refuse; from here on `converted` speaks for ICU too, and *icu may
    // be read.
    if (converted != icu.has_value())
        return where + (converted ? "converted what ICU refuses" : "refused what ICU converts: " +
                                                                       standards::DescribeTextFault(encoder.Fault(), name));
    if (converted) {
        if (bytes != *icu)
            return where + "other bytes than ICU's";
        standards::Utf8Decoder decoder(set->characters);
        std::string back;
        // Without the byte-order mark that the encoder skips.
        const bool marked = text.rfind("\xEF\xBB\xBF", 0) == 0;
        if (!decoder.Convert(bytes, back) || back != text.substr(marked ? 3 : 0))
            return where + "the bytes do not give the text back";
        return {};
    }
    // All before the fault is text that ICU converts.
    const standards::TextFault& fault = encoder.Fault();
    // The offset must lie inside the text; only text that is cut off may have its fault at the
    // very end.
    if (fault.offset > text.size() || (fault.offset == text.size() && fault.kind != standards::TextFault::Kind::CutOff))
        return where + "a fault past the end";
    // If the third byte of a text starts a character that the set lacks, the offset is 2 and the
    // two bytes before it must convert by themselves. An offset too far on would take in the
    // faulty character and be refused here.
    if (!icuFromUtf8(name, text.substr(0, static_cast<std::size_t>(fault.offset))))
        return where + "ICU refuses the text before the fault at " + std::to_string(fault.offset);
    return {};
}

} // namespace

std::string CheckUtf8Text(const uint8_t* data, size_t size) {
    if (size == 0)
        return {};
    // Gives 1 to 8, never 0, which would keep the loop in checkSet from advancing: FF is 255, 255
    // % 8 is 7, so blocks of 8.
    const std::size_t block = 1 + data[0] % 8;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Each set is tried with the small blocks and with the text in one piece; the + 1 keeps that
    // size above 0 for an empty text.
    for (const char* set : {"ISO-8859-1", "windows-1252"})
        for (const std::size_t each : {block, text.size() + 1})
            if (std::string failure = checkSet(set, text, each); !failure.empty())
                return failure;
    return {};
}

} // namespace fuzz
