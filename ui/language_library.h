#pragma once
// The language library cartela.eng: every text, menu, accelerator, toolbar image and
// dialog or form template the program shows. It is a Qt binary resource file, loaded by
// platform/language_file.h; once it is loaded, everything here reads from it.

#include "platform/language_file.h"

#include <QKeySequence>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <vector>

/// One entry of a menu. Command 0 without children is a separator; an entry with
/// children is a submenu titled by its text.
struct MenuItemDefinition {
    int commandId = 0;
    QString text;
    QString statusTip;
    bool checkable = false;
    std::vector<MenuItemDefinition> children;
};

/// One key of an accelerator table. A command may have several keys; a standard key of
/// the platform gives one entry for each of its bindings, the primary one first.
struct AcceleratorDefinition {
    int commandId;
    QKeySequence key;
};

namespace language {

/// A new widget built from template `templateId` (a QDialog for dialog templates, a
/// QWidget for forms), child of `parent`; null when the template is missing.
QWidget* LoadTemplate(int templateId, QWidget* parent = nullptr);
/// Builds template `templateId` into `host` (for a class derived from QDialog): its title,
/// size, layout and controls move to `host`. False when the template is missing or `host`
/// already has a layout.
bool LoadTemplateInto(int templateId, QWidget* host);

/// The entries of menu `menuId`, in order; empty when there is no such menu.
std::vector<MenuItemDefinition> Menu(int menuId);
/// The keys of accelerator table `tableId`, in order; empty when there is no such table.
std::vector<AcceleratorDefinition> Accelerators(int tableId);
/// The button image of `commandId` in toolbar `toolbarId` (128 normal, 151 larger); null
/// when there is none.
QPixmap ToolbarImage(int toolbarId, int commandId);

/// Qt's own texts (standard buttons, the file dialog, the menus of entry fields) in the
/// language of the loaded library, from the translations the system's Qt ships, owned by
/// `owner`. False when Qt has none for that language: it speaks English then.
bool InstallQtTexts(QObject* owner);

/// The object name of control `controlId` in a template: "c" and the number.
QString ControlName(int controlId);

template <class T> T* FindControl(QWidget* root, int controlId) {
    return root ? root->findChild<T*>(ControlName(controlId)) : nullptr;
}

} // namespace language
