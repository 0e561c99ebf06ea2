#pragma once
// A new code page made from a standard definition of ICU, the same for the new code page
// dialog and the tool: the definition's pair against the chosen base character set, the
// number its name holds, and the definition kept as the code page's "Reference" where that
// number does not name it.

#include "document/pccartela_doc.h"
#include "standards/ebcdic_converters.h"
#include "standards/reference_pair.h"

/// Makes `request` one for `definition`: the definition's name as the base, the number in
/// its name where it has one (else the request's stays), and its reference pair against the
/// request's base character set as the pair to store. When ICU cannot build the pair the
/// result says why (standards::DescribeProblem) and the request is unchanged.
standards::ReferenceResult RequestStandardDefinition(const standards::EbcdicConverter& definition,
                                                     NewCodePageRequest& request);

/// Creates the code page of `request` as CreateCodePage does. One made from a standard
/// definition that its number does not name (ibm-37-s390 has the number 37) keeps the
/// definition as its "Reference". CreateCodePage's result: true when the code page is listed
/// and stored.
bool CreateRequestedCodePage(PCCartelaDoc& document, NewCodePageRequest request);

/// The characters of the definition that the base character set has no byte for (the euro
/// of ibm-1141 on 819), in the order of their EBCDIC bytes; they end up as leftover codes.
/// Control characters do not count. Empty when ICU cannot build the pair.
std::u32string CharactersTheBaseLacks(const std::string& definition, int baseCharSet);
