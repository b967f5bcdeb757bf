#pragma once
// The settings window: the language and the firmware-update page.
#include <vector>

#include <QPointer>

#include "ui/shell/language.h"
#include "ui/windows/update_info_list_item.h"
#include "ui/kit/window_base.h"

namespace pinecrest::ui {

class AudioCaptureShell;

class CSetWnd : public CWindowBase {
    Q_OBJECT
public:
    using CWindowBase::CWindowBase;
    QString GetSkinFile() const override { return QStringLiteral("setwnd.xml"); }
    QString GetWindowClassName() const override { return QStringLiteral("SetWnd"); }

    // The window told about language choices.
    void SetMainWindow(CWindowBase* main) { main_ = main; }
    void SetLanguageIndex(int index) { languageIndex_ = index; }
    // The built-in sound capture whose switch the window shows (may be null).
    void SetAudioCapture(AudioCaptureShell* capture) { capture_ = capture; }
    void SetUpdateRecords(const std::vector<UpdateRecord>& records);
    // The row an update in progress reports on (-1: none).
    void SetCurrentUpdateRow(int row) { currentRow_ = row; }
    // 0 checking … 4 up to date; kNoUpdateSource: nothing to ask.
    static constexpr int kNoUpdateSource = 5;
    void SetUpdateStatus(int status);
    int UpdateStatus() const { return status_; }
    QString RememberedDate() const { return date_; }
    std::vector<CUpdateInfoListItemUI*> Rows() const;

protected:
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    qintptr HandleCustomMessage(unsigned msg, qintptr wParam, qintptr lParam, bool& handled) override;
    bool CanClose() override;
    const char* DpiErrorTrace() const override { return "SET_WND DPI SET ERROR"; }

private:
    void OnWindowInit();
    void OnUpdateStatusMessage(qintptr wParam, qintptr lParam);
    void RefreshUpdateButton();
    // The login-start check was switched by the user.
    void OnStartAtLoginChanged(bool on);
    // The sound-capture check: the user's choice, or why it cannot be had.
    void ShowAudioCapture();

    QPointer<CWindowBase> main_;
    AudioCaptureShell* capture_ = nullptr;  // the main window's; outlives this window
    int languageIndex_ = 0;
    int currentRow_ = -1;
    int status_ = -1;
    QString date_;
    std::vector<LanguageEntry> languages_;
};

}  // namespace pinecrest::ui
