#include "installation/settings.h"

#include "platform/registry_settings.h"
#include "resources/resource_ids.h"

#include <utility>

namespace installation {

namespace {
constexpr unsigned kLanguageCapacity = 30;
}

Result ReadSettings(Settings& settings) {
    settings = {};
    char relations[kPathCapacity] = {};
    const unsigned relationsLength = ReadRelationsPath(relations, sizeof relations);
    char tables[kPathCapacity] = {};
    const unsigned tablesLength = ReadTablesPath(tables, sizeof tables);
    // A value that did not fit leaves the buffer as prepared; keep it a text in any case.
    relations[kPathCapacity - 1] = '\0';
    tables[kPathCapacity - 1] = '\0';
    settings.relationsPath = relations;
    settings.tablesPath = tables;
    // A path that does not fit reads as none; say that it is too long, not that it is missing.
    for (const auto& [value, length] : {std::pair{"XltTables", tablesLength}, std::pair{"XltRelations", relationsLength}}) {
        if (length >= kPathCapacity)
            return Result::Failed(res::IDS_SETTING_PATH_TOO_LONG,
                                  std::string(value) + " under " + kProductKey + ": " + std::to_string(length - 1) +
                                      " characters; at most " + std::to_string(kPathCapacity - 1));
    }
    if (tables[0] == '\0')
        return Result::Failed(res::IDS_TABLES_NOT_CONFIGURED, RegistryHiveProblems()); // a hive that is no file reads as empty

    char language[kLanguageCapacity] = {};
    if (ReadLanguageSuffix(language, sizeof language)) {
        language[kLanguageCapacity - 1] = '\0';
        settings.languageSuffix = language;
    }
    return Result::Done();
}

} // namespace installation
