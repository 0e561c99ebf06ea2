#include "ui/language_library.h"

#include "ui/grid_ctrl.h"
#include "ui/help_links.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaEnum>
#include <QTranslator>
#include <QUiLoader>

#include <algorithm>
#include <memory>

namespace {

std::vector<MenuItemDefinition> readMenuItems(const QJsonArray& items) {
    std::vector<MenuItemDefinition> result;
    for (const QJsonValue& value : items) {
        const QJsonObject object = value.toObject();
        MenuItemDefinition item;
        if (object.value(QLatin1String("separator")).toBool()) {
            // The untouched item, with command 0 and no children, is the separator; other
            // properties of the object are not read.
            result.push_back(std::move(item));
            continue;
        }
        item.text = object.value(QLatin1String("text")).toString();
        // A submenu keeps command 0, and a "command" beside "items" is not read.
        if (object.contains(QLatin1String("items"))) {
            item.children = readMenuItems(object.value(QLatin1String("items")).toArray());
        } else {
            // Command 0 marks separators, so an entry without a usable command is dropped and the
            // rest of the menu still loads.
            if (!language::ReadId(object.value(QLatin1String("command")), &item.commandId) || item.commandId == 0)
                continue;
            item.statusTip = object.value(QLatin1String("tip")).toString();
            item.checkable = object.value(QLatin1String("checkable")).toBool();
        }
        result.push_back(std::move(item));
    }
    return result;
}

// "std:Save" names a standard key of the platform, anything else is portable key text.
QList<QKeySequence> readKeys(const QString& text) {
    static const QLatin1String standardPrefix("std:");
    if (text.startsWith(standardPrefix)) {
        bool ok = false;
        const QByteArray name = text.mid(standardPrefix.size()).toLatin1();
        const int key = QMetaEnum::fromType<QKeySequence::StandardKey>().keyToValue(name.constData(), &ok);
        // UnknownKey is itself a name in the enumeration, so it passes the lookup with ok set and
        // needs its own test.
        if (!ok || key == QKeySequence::UnknownKey)
            return {};
        return QKeySequence::keyBindings(static_cast<QKeySequence::StandardKey>(key));
    }
    const QKeySequence key = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (key.isEmpty() || key[0].key() == Qt::Key_unknown)
        return {};
    return {key};
}

// The loader's constructor loads every designer plugin under the library paths (one of them
// pulls in Qt Quick), before any clearPluginPaths() could run. The templates use none: the
// paths are empty while it is made, which leaves the plugins Qt has already found alone.
class NoLibraryPaths {
public:
    NoLibraryPaths() : m_saved(QCoreApplication::libraryPaths()) { QCoreApplication::setLibraryPaths({}); }
    ~NoLibraryPaths() { QCoreApplication::setLibraryPaths(m_saved); }
    NoLibraryPaths(const NoLibraryPaths&) = delete;
    NoLibraryPaths& operator=(const NoLibraryPaths&) = delete;

private:
    const QStringList m_saved;
};

// Builds the grid of the table form besides the standard widgets.
class TemplateLoader : public QUiLoader {
public:
    TemplateLoader() {
        setTranslationEnabled(false);  // the library holds the texts of its own language
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        // QUiLoader cannot build this class by itself. The object name has to be set here, because
        // FindControl looks controls up by it.
        if (className == QLatin1String("CGridCtrl")) {
            auto* grid = new CGridCtrl(parent);
            grid->setObjectName(name);
            return grid;
        }
        return QUiLoader::createWidget(className, parent, name);
    }
};

} // namespace

namespace language {

QWidget* LoadTemplate(int templateId, QWidget* parent) {
    if (!IsLoaded())
        return nullptr;
    QFile file(language::ContentPath(QStringLiteral("templates/%1.ui").arg(templateId)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    std::unique_ptr<TemplateLoader> loader;
    {
        const NoLibraryPaths withoutPlugins;
        loader = std::make_unique<TemplateLoader>();
    }
    return loader->load(&file, parent);
}

bool LoadTemplateInto(int templateId, QWidget* host) {
    if (!host || host->layout())
        return false;
    const std::unique_ptr<QWidget> form(LoadTemplate(templateId, nullptr));
    if (!form)
        return false;
    const QList<QWidget*> controls = form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The layout takes the controls it manages along; the others keep their places.
    if (QLayout* layout = form->layout())
        host->setLayout(layout);
    for (QWidget* control : controls) {
        if (control->parentWidget() == host)
            continue;
        const QRect place = control->geometry();
        control->setParent(host);
        control->setGeometry(place);
    }
    host->setWindowTitle(form->windowTitle());
    // Before the sizing below, so that the Help button counts in it.
    ui::AddHelp(host, templateId);
    // A template's size is in pixels at 96 dpi, as Designer lays it out. Where the fonts are
    // larger (144 dpi without a scale factor) the dialog grows with them, and it is never
    // smaller than its layout needs: longer texts of another language, or a wrapped label
    // that needs more lines at that width.
    const qreal fontScale = std::max<qreal>(1.0, host->logicalDpiY() / 96.0);
    QSize size = (QSizeF(form->size()) * fontScale).toSize();
    if (QLayout* layout = host->layout()) {
        size = size.expandedTo(layout->totalSizeHint());
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalHeightForWidth(size.width())));
    }
    host->resize(size);
    return true;
}

std::vector<MenuItemDefinition> Menu(int menuId) {
    if (!IsLoaded())
        return {};
    const QJsonObject menu = language::FindById(language::ReadContent(QStringLiteral("menus.json")).value(QLatin1String("menus")), menuId);
    return readMenuItems(menu.value(QLatin1String("items")).toArray());
}

std::vector<AcceleratorDefinition> Accelerators(int tableId) {
    if (!IsLoaded())
        return {};
    const QJsonObject table = language::FindById(
        language::ReadContent(QStringLiteral("accelerators.json")).value(QLatin1String("accelerators")), tableId);
    std::vector<AcceleratorDefinition> result;
    for (const QJsonValue& value : table.value(QLatin1String("keys")).toArray()) {
        const QJsonObject entry = value.toObject();
        int command = 0;
        if (!language::ReadId(entry.value(QLatin1String("command")), &command) || command == 0)
            continue;
        // One entry can give several results: a standard key with two bindings adds two with the
        // same command, and unreadable key text adds none.
        for (const QKeySequence& key : readKeys(entry.value(QLatin1String("key")).toString()))
            result.push_back({command, key});
    }
    return result;
}

QPixmap ToolbarImage(int toolbarId, int commandId) {
    if (!IsLoaded())
        return {};
    const QString path = language::ContentPath(QStringLiteral("toolbar/%1/%2.png").arg(toolbarId).arg(commandId));
    if (!QFileInfo::exists(path))
        return {};
    return QPixmap(path);
}

bool InstallQtTexts(QObject* owner) {
    const QLocale locale(Locale());
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return true;
    auto* translator = new QTranslator(owner);
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QString ControlName(int controlId) { return QStringLiteral("c%1").arg(controlId); }

} // namespace language
