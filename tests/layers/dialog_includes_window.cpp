// Must not build: the dialogs sit below the main window that opens them.
#include "ui/table_view_link.h"
#include "mainwindow/pccartela_view.h"
