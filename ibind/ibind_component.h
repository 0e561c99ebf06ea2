#pragma once
// What the components of the interface-link library share with the library itself.

#include "ibind/ibind.h"

#include <string>

/// The name given to IBind_SetApplicationName; empty before the first call.
std::string IBind_ApplicationName();
/// The suffix given to IBind_SetLanguageSuffix; empty before the first call.
std::string IBind_LanguageSuffix();
/// A fresh nonzero token, different from those of the other live objects.
unsigned IBind_NewReleaseToken();
/// "Software\\Tavex\\<application>", the registry key of the named application; empty
/// while no application is named.
std::string IBind_ApplicationKey();

/// An interface that carries a token of its own from its construction on.
template <class Interface> class WithReleaseToken : public Interface {
public:
    unsigned ReleaseToken() const final { return m_releaseToken; }

private:
    const unsigned m_releaseToken = IBind_NewReleaseToken();
};
