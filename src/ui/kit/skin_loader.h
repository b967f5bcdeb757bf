#pragma once
// Builds widget trees from the skin's layout files at run time. A class name
// in a layout is looked up in the registered control classes first, then in
// the owning window's builder callback (which may also return a whole nested
// layout), then among Qt's own widgets. A class nobody knows becomes an empty
// unnamed placeholder and is reported in the log.
#include <functional>

#include <QUiLoader>

namespace pinecrest::ui {

class SkinLoader : public QUiLoader {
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
