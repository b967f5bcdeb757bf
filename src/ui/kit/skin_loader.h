#pragma once
// Builds widget trees from the skin's layout files at run time. A class name
// in a layout is looked up in the registered control classes first, then in
// the owning window's builder callback (which may also return a whole nested
// layout), then among Qt's own widgets. A class nobody knows becomes an empty
// unnamed placeholder and is reported in the log.
#include <functional>

#include <QStringList>
#include <QUiLoader>

namespace pinecrest::ui {

namespace detail {
// Qt's form loader loads every Qt Designer plugin it finds while it is being
// made (on Debian the Quick widget's, which brings Qt Quick and QML along:
// about 6 MB resident and several milliseconds, for classes no layout of
// ours names). This base is made first and hides the plugin folders from it;
// the loader's own constructor gives them back.
class DesignerPluginsHidden {
protected:
    DesignerPluginsHidden();
    void ShowPluginFolders();

private:
    QStringList libraryPaths_;
    bool hidden_ = false;
};
}  // namespace detail

class SkinLoader : private detail::DesignerPluginsHidden, public QUiLoader {
public:
    using BuilderCallback = std::function<QWidget*(const QString& className, QWidget* parent)>;

    explicit SkinLoader(BuilderCallback callback = {});

    // Loads the layout `id` (a resource id or a layout name). Null, with a log
    // line, when the layout is missing or unreadable.
    QWidget* LoadLayout(const QString& id, QWidget* parent = nullptr);

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr, const QString& name = QString()) override;

private:
    BuilderCallback callback_;
};

}  // namespace pinecrest::ui
