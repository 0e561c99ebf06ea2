#include "document/code_page_reference.h"

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

namespace {

/// The keys of code page `position`: for the open code page what its properties in the window
/// say, before they are saved.
installation::ReferenceKeys keysOf(PCCartelaDoc& document, int position) {
    if (const auto& open = document.OpenProperties();
        open && document.PropertiesChanged() && position == document.CurrentIndex())
        return {open->reference, std::to_string(open->codePageNumber), std::to_string(open->baseCharSet)};
    return document.GetInstallation().ReadReferenceKeys(position);
}

} // namespace

CodePageReference ReadCodePageReference(PCCartelaDoc& document, int position) {
    if (position < 1 || position > document.CodePageCount())
        return ReadCodePageReference(document.GetInstallation(), position);
    const installation::ReferenceKeys keys = keysOf(document, position);
    return ReadCodePageReference(document.GetInstallation(), position, &keys);
}

CodePageReference ReadComparison(PCCartelaDoc& document, int position, const std::string& compareWith) {
    CodePageReference own = ReadCodePageReference(document, position);
    if (compareWith.empty() || compareWith == own.choice || own.failure == ReferenceFailure::NoCodePage)
        return own;
    installation::ReferenceKeys keys = keysOf(document, position);
    keys.choice = compareWith;
    CodePageReference other = ReadCodePageReference(document.GetInstallation(), position, &keys);
    // The bytes stand for the characters of the code page's own standard, whatever it is
    // compared with.
    other.ebcdicCharacters = own.ebcdicCharacters;
    other.ansiCharacters = own.ansiCharacters;
    return other;
}

// A position outside the list returns false without a message and without touching the relations
// file.
bool WriteReferenceChoice(PCCartelaDoc& document, int position, const std::string& choice) {
    if (position < 1 || position > document.CodePageCount())
        return false;
    const installation::Result written = document.GetInstallation().WriteReferenceChoice(position, choice);
    ShowProblems(written);
    return written.done;
}
