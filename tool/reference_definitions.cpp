#include "tool/reference_definitions.h"

namespace tool {

bool ReferencePair(const std::string& standard, int /*baseCharSet*/, exchange::TablePair& /*pair*/, std::string& why) {
    why = standard + ": not available: the standard definitions (reference pairs from ICU) are not part of this build";
    return false;
}

} // namespace tool
