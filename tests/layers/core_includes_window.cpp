// Must not build: the core does not see the window's headers.
#include "document/pccartela_doc.h"
#include "mainwindow/pccartela_view.h"
