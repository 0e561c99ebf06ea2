/*
 * Keeps one loader for the whole process in a function-local static, built on first use, and
 * forwards lookups to it.
 */
#include "platform/string_table.h"

#include <utility>

namespace {
StringLoader& loader() {
    static StringLoader current;
    return current;
}
} // namespace

StringLoader SetStringLoader(StringLoader newLoader) {
    return std::exchange(loader(), std::move(newLoader));
}

std::string LoadString(int id) {
    if (const auto& current = loader())
        return current(id);
    return {};
}
