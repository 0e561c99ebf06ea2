// cartela-tool builds on the installation service, the file formats and the standard
// definitions: the document is out of its reach.
#include "document/pccartela_doc.h"
