#pragma once
// The About box component that the interface-link library hands out as "PCAboutBoxDialog".

#include "ibind/ibind.h"

#include <QString>

class PCAboutBox : public PCAboutBoxDialog {
public:
    unsigned ReleaseToken() const override;
    /// Shows the two texts in a modal box; -1 when no box can be shown.
    int ShowAbout(const char* firstText, const char* secondText, int reserved) override;
};

/// The lines under the two texts (the first names the program's version): the versions of
/// the Qt, ICU and SQLite libraries it runs with, not those it was built with, and the licence.
QString AboutVersionsText();
QString AboutLicenceText();

/// Makes the About box available to the document through the interface-link library.
void RegisterAboutBoxComponent();
