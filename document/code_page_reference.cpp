#include "document/code_page_reference.h"

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

CodePageReference ReadCodePageReference(PCCartelaDoc& document, int position) {
    return ReadCodePageReference(document.GetInstallation(), position);
}

CodePageReference ReadComparison(PCCartelaDoc& document, int position, const std::string& compareWith) {
    CodePageReference own = ReadCodePageReference(document.GetInstallation(), position);
    if (compareWith.empty() || compareWith == own.choice || own.failure == ReferenceFailure::NoCodePage)
        return own;
    CodePageReference other = ReadCodePageReference(document.GetInstallation(), position, &compareWith);
    // The bytes stand for the characters of the code page's own standard, whatever it is
    // compared with.
    other.ebcdicCharacters = own.ebcdicCharacters;
    other.ansiCharacters = own.ansiCharacters;
    return other;
}

bool WriteReferenceChoice(PCCartelaDoc& document, int position, const std::string& choice) {
    if (position < 1 || position > document.CodePageCount())
        return false;
    const installation::Result written = document.GetInstallation().WriteReferenceChoice(position, choice);
    ShowProblems(written);
    return written.done;
}
