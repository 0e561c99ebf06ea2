// Must not build: the core is linked against QtCore alone.
#include "document/pccartela_doc.h"
#include <QWidget>
