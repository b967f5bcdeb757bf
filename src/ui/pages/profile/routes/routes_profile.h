#pragma once
// The profile page's routes: add, delete, copy (each confirmed first),
// import and export through file dialogs, reset, rename, the menu's spread
// button, the delayed profile switch of "device_profile_combo" and the
// function tabs.
#include <functional>

#include <QString>

class QWidget;

namespace pinecrest::ui {

class PageRouter;
class CDevicePageUI;
class CDeviceProfileUI;

inline constexpr char kProfileFileFilter[] = "Profile Files(*.json)";

// The file dialogs the import and export routes ask; an empty path means the
// user cancelled. Tests give their own so no real dialog opens.
struct ProfileFileDialogs {
    std::function<QString(QWidget* owner)> openFile;
    std::function<QString(QWidget* owner)> saveFile;
};
// Qt's own (themed) dialogs with the profile filter, opening in the folder
// of the last file chosen, or the home folder.
ProfileFileDialogs DefaultProfileFileDialogs();
QString ProfileDialogFolder();
void RememberProfileDialogFolder(const QString& chosenFile);

void RegisterProfileRoutes(PageRouter& router, ProfileFileDialogs dialogs = DefaultProfileFileDialogs());

// The profile page inside a device page ("DeviceProfileItem"), or null.
CDeviceProfileUI* ProfilePageOf(QWidget* devicePage);
// Gives the device page its profile page when it has none: a placeholder
// named "DeviceProfileItem" in the layout is replaced by it; otherwise it is
// added to the page. Then set up for the device: kind, store, tab 1, the
// store's selection recorded and the settings pages showing the profile; its
// switches refresh the settings pages too. Returns the page's profile page.
CDeviceProfileUI* AttachProfilePage(CDevicePageUI& page);

}  // namespace pinecrest::ui
