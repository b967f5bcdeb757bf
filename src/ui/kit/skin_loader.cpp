/*
 * Builds widget trees from the skin's layout files with QUiLoader. Each named class comes from the
 * control factory, then the optional callback, then QUiLoader's own classes. DesignerPluginsHidden
 * empties the application's library paths until ShowPluginFolders restores them, and the loader's
 * constructor calls ShowPluginFolders.
 */
#include "ui/kit/skin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "ui/kit/control_factory.h"
#include "ui/kit/skin.h"
#include "ui/kit/ui_trace.h"

namespace pinecrest::ui {

namespace detail {

DesignerPluginsHidden::DesignerPluginsHidden() {
    // Only the UI thread makes loaders and loads plugins, so nothing else
    // looks for a plugin while the folders are away.
    if (!QCoreApplication::instance()) return;
    libraryPaths_ = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    // With no application object nothing is hidden; saved paths are restored only once.
    hidden_ = true;
}

void DesignerPluginsHidden::ShowPluginFolders() {
    if (!hidden_) return;
    hidden_ = false;
    QCoreApplication::setLibraryPaths(libraryPaths_);
}

}  // namespace detail

SkinLoader::SkinLoader(BuilderCallback callback) : callback_(std::move(callback)) {
    ShowPluginFolders();
    // Relative paths inside a layout then resolve against the skin folder.
    setWorkingDirectory(QDir(Skin::Instance().Dir()));
}

QWidget* SkinLoader::LoadLayout(const QString& id, QWidget* parent) {
    const QString path = Skin::Instance().Index().Resolve(id);
    if (path.isEmpty()) {
        UiTrace(QStringLiteral("layout missing: %1").arg(id));
        return nullptr;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        UiTrace(QStringLiteral("layout unreadable: %1").arg(path));
        return nullptr;
    }
    QWidget* root = load(&file, parent);
    if (!root) UiTrace(QStringLiteral("layout not built: %1: %2").arg(path, errorString()));
    return root;
}

QWidget* SkinLoader::createWidget(const QString& className, QWidget* parent, const QString& name) {
    QWidget* widget = ControlFactory::Instance().Create(className, parent);
    if (!widget && callback_) widget = callback_(className, parent);
    if (!widget) widget = QUiLoader::createWidget(className, parent, name);
    if (!widget) {
        UiTrace(QStringLiteral("unknown control class %1 (%2)").arg(className, name));
        // An unknown class becomes a plain QWidget, so the rest of the layout still builds.
        return new QWidget(parent);
    }
    // A creator may ignore the parent it was given. The layout's name is set afterwards, so
    // lookups by name find this widget.
    if (widget->parentWidget() != parent) widget->setParent(parent);
    widget->setObjectName(name);
    return widget;
}

}  // namespace pinecrest::ui
