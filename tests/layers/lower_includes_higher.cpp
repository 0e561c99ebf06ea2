// Must not build: the relations-file layer sits below the document.
#include "repository/relations_access.h"
#include "document/pccartela_doc.h"
