#pragma once
// The reference of a code page of the document's installation, and the user's choice of it.

#include "installation/code_page_reference.h"

class PCCartelaDoc;

/// The reference of code page `position` (1-based) as its section of the relations file
/// gives it.
CodePageReference ReadCodePageReference(PCCartelaDoc& document, int position);

/// What a view compares code page `position` with: `compareWith` (a converter name or the
/// display name of another code page, as the "Reference" key takes them) in place of its
/// reference, with the characters of its own reference all the same. Empty: its reference.
CodePageReference ReadComparison(PCCartelaDoc& document, int position, const std::string& compareWith);

/// Keeps `choice` as the "Reference" of code page `position`, or removes the key when the
/// choice is empty (the number decides again). False, after message 528, when the relations
/// file could not be written; the file then stays as it was.
bool WriteReferenceChoice(PCCartelaDoc& document, int position, const std::string& choice);
