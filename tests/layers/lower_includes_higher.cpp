// Must not build: the relations-file layer sits below the document.
#include "installation/relations_access.h"
#include "document/pccartela_doc.h"
