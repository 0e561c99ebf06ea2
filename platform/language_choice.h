#pragma once
// Which language library a run loads: the one the registry value Language names
// (cartela.<value in lower case>), else the English one, so that a language that is not
// installed never keeps the program from starting.

#include <string>

namespace language {

/// The file name of the library for the language suffix `suffix`: "cartela." and the suffix
/// in lower case; empty for a suffix that is no plain name (a path, blanks, dots).
std::string LibraryFileName(const std::string& suffix);

struct Choice {
    bool loaded = false;     // a library is loaded (false: not even the English one)
    std::string value;       // the Language value as read, when English stands in
    std::string wanted;      // the library of that value
    std::string problem;     // why the wanted one could not be loaded
};

/// Loads the library of the Language value of the hives; when that value is missing the
/// English library is loaded quietly (the start reports the value itself), and when its
/// library cannot be loaded the English one stands in and `wanted` and `problem` say why.
/// Not loaded at all: LoadProblem() says why the English library failed.
Choice LoadChosenLibrary();

/// Message 720 for a choice where English stands in: the wanted library and the value.
std::string FallbackMessage(const Choice& choice);

} // namespace language
