#include "document/code_page_reference.h"

#include "document/pccartela_doc.h"
#include "document/result_messages.h"

CodePageReference ReadCodePageReference(PCCartelaDoc& document, int position) {
    return ReadCodePageReference(document.GetInstallation(), position);
}

bool WriteReferenceChoice(PCCartelaDoc& document, int position, const std::string& choice) {
    if (position < 1 || position > document.CodePageCount())
        return false;
    const installation::Result written = document.GetInstallation().WriteReferenceChoice(position, choice);
    ShowProblems(written);
    return written.done;
}
