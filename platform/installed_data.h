#pragma once
// Where an installed program finds the files it ships: the language library, the interface
// configuration and the code pages a first start copies for the user.

#include <string>

/// The share/cartela folder of the installation, found from the executable's folder as
/// `cmake --install` lays them out (bin/ and share/ side by side); empty without an
/// application object. The folder need not exist (a program run from its build folder).
std::string InstalledDataFolder();
