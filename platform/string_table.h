#pragma once
// Numbered strings of the language library, reached through a replaceable loader.

#include <functional>
#include <string>

using StringLoader = std::function<std::string(int id)>;

/// Installs the loader of numbered strings; returns the previous one.
StringLoader SetStringLoader(StringLoader loader);
/// The text of string `id`, or the empty text when it is unknown or no loader is installed.
std::string LoadString(int id);
