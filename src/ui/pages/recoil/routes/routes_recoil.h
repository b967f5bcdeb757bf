#pragma once
// The mouse's recoil page routes: pattern choice, step list and step editor,
// insert and delete, plot, reset, import, export and save (the files, then
// the patterns written to the mouse on its worker).
#include <functional>

#include <QString>

class QWidget;

namespace pinecrest::ui {

class PageRouter;

// The file dialogs import and export ask; an empty path means the user
// cancelled. Tests give their own so no real dialog opens.
struct RecoilFileDialogs {
    std::function<QString(QWidget* owner)> openFile;
    std::function<QString(QWidget* owner)> saveFile;
};
// Qt's own dialogs with the filter "Shoot Files(*.shoot)".
RecoilFileDialogs DefaultRecoilFileDialogs();

void RegisterRecoilRoutes(PageRouter& router, RecoilFileDialogs dialogs = DefaultRecoilFileDialogs());

}  // namespace pinecrest::ui
