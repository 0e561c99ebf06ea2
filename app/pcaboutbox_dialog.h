#pragma once
// The About box component that the interface-link library hands out as "PCAboutBoxDialog".

#include "ibind/ibind.h"

class PCAboutBox : public PCAboutBoxDialog {
public:
    unsigned ReleaseToken() const override;
    /// Shows the two texts in a modal box; -1 when no box can be shown.
    int ShowAbout(const char* firstText, const char* secondText, int reserved) override;
};

/// Makes the About box available to the document through the interface-link library.
void RegisterAboutBoxComponent();
