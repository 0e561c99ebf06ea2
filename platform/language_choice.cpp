/*
 * Turns the registry's language suffix into a library file name, tries to load that library and
 * falls back to the English one, recording in the returned Choice what was wanted and why it
 * failed.
 */
#include "platform/language_choice.h"

#include "platform/language_file.h"
#include "platform/registry_settings.h"
#include "resources/resource_ids.h"

#include <QFile>

#include <cctype>

namespace {
// The start reads the value with a buffer of this size too.
constexpr unsigned kSuffixBuffer = 30;
} // namespace

namespace language {

std::string LibraryFileName(const std::string& suffix) {
    if (suffix.empty())
        return {};
    std::string name = "cartela.";
    for (const char c : suffix) {
        const auto byte = static_cast<unsigned char>(c);
        // Path separators and dots end here, so "DEU" gives "cartela.deu" but "../x" gives an
        // empty name.
        if (!std::isalnum(byte) && c != '_' && c != '-')
            return {};
        name += static_cast<char>(std::tolower(byte));
    }
    return name;
}

Choice LoadChosenLibrary() {
    Choice choice;
    char suffix[kSuffixBuffer] = {};
    std::string wanted;
    if (ReadLanguageSuffix(suffix, sizeof suffix)) {
        wanted = LibraryFileName(suffix);
        if (wanted.empty()) {
            choice.value = suffix;
            choice.wanted = std::string("cartela.") + suffix;
            choice.problem = std::string("the registry value Language \"") + suffix +
                             "\" is no language suffix (letters and digits only, as in ENG or DEU)";
        }
    }
    if (!wanted.empty() && wanted != kEnglishLibrary) {
        if (Load(DefaultLibraryPath(QFile::decodeName(wanted.c_str())))) {
            choice.loaded = true;
            return choice;
        }
        choice.value = suffix;
        choice.wanted = wanted;
        // Copied before the English load, which clears the stored problem when it succeeds.
        choice.problem = LoadProblem();
    }
    choice.loaded = Load(DefaultLibraryPath());
    return choice;
}

std::string FallbackMessage(const Choice& choice) {
    // The text comes from the loaded library, so call this after a successful load; otherwise the
    // message is empty.
    return String(res::IDS_LANGUAGE_LIBRARY_MISSING)
        .arg(QString::fromLocal8Bit(choice.wanted.c_str()), QString::fromLocal8Bit(choice.value.c_str()))
        .toLocal8Bit()
        .toStdString();
}

} // namespace language
