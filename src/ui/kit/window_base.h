#pragma once
// Base of every window: built from a skin layout, controls found by name,
// notifications of its controls delivered to Notify, control timers, custom
// messages from any thread, texts from the loaded language, one scale value.
#include <map>
#include <stop_token>
#include <utility>

#include <QPointer>
#include <QWidget>

#include "ui/kit/notify.h"

class QEventLoop;
class QTimer;

namespace pinecrest::ui {

class CWindowBase : public QWidget {
    Q_OBJECT
public:
    explicit CWindowBase(QWidget* owner = nullptr);
    ~CWindowBase() override;

    // Builds the layout and calls InitWindow; "windowinit" follows from the
    // event loop. False (logged) when the layout is missing.
    bool Create();

    virtual QString GetSkinFile() const = 0;
    virtual QString GetWindowClassName() const = 0;

    QWidget* Root() const { return root_; }
    // The first control of this window with that name (never one of another
    // window, even an owned one).
    QWidget* FindControl(const QString& name) const;
    template <class T>
    T* FindControl(const QString& name) const {
        return qobject_cast<T*>(FindControl(name));
    }
    static QWidget* FindSubControlByName(QWidget* container, const QString& name);

    // Timers on a control: fire on the UI thread as "timer" notifications with
    // the id in wParam until killed. Setting an id again restarts it.
    void SetTimer(QWidget* control, int id, int periodMs);
    void KillTimer(QWidget* control, int id);
    bool HasTimer(QWidget* control, int id) const;

    // Custom messages. From the UI thread SendMessage runs the handler at once;
    // from another thread it waits until the UI thread has run it.
    qintptr SendMessage(unsigned msg, qintptr wParam = 0, qintptr lParam = 0);
    // The worker's form: stops waiting (returns 0, the message is dropped) when
    // `stop` is requested, so a window shutting down never waits for a worker
    // that waits for the window.
    qintptr SendMessageFromWorker(unsigned msg, qintptr wParam, qintptr lParam, std::stop_token stop);
    // Queues the message for the UI thread; callable from any thread.
    void PostMessage(unsigned msg, qintptr wParam = 0, qintptr lParam = 0);

    // Modal run: returns the result given to Close.
    int ShowModal();
    // Shown application-modal without blocking the caller; Closed reports
    // the result and the object deletes itself afterwards.
    void Open();
    // Ends the window with `result` unless CanClose refuses.
    bool Close(int result);
    bool IsRunning() const { return running_; }

    int Scale() const { return dpi_; }
    // One of 48…192; another value is logged and replaced by 96.
    void SetDpi(int dpi);
    QSize BaseSize() const { return baseSize_; }

    // Re-applies the texts of the loaded language to this window.
    void ReloadText();
    static void ReloadTextOfAllWindows();
    // Gives a control a text id and shows its text.
    static void SetTextId(QWidget* control, const QString& textId);

    // Called by the notification bridge.
    void DeliverNotify(TNotifyUI& msg);
    qintptr DispatchMessage(unsigned msg, qintptr wParam, qintptr lParam);

signals:
    void Closed(int result);

protected:
    virtual QWidget* CreateControl(const QString& /*className*/, QWidget* /*parent*/) { return nullptr; }
    virtual void InitWindow() {}
    virtual void Notify(TNotifyUI& /*msg*/) {}
    virtual qintptr HandleCustomMessage(unsigned /*msg*/, qintptr /*wParam*/, qintptr /*lParam*/, bool& handled) {
        handled = false;
        return 0;
    }
    virtual bool CanClose() { return true; }
    virtual const char* DpiErrorTrace() const { return "WND DPI SET ERROR"; }
    // What a system close request (Alt+F4, the window manager's button) does:
    // close with 0, the window only, never the application.
    virtual void OnSystemClose() { Close(0); }
    // Escape is a close request for the auxiliary windows, not for the main window.
    virtual bool ClosesOnEscape() const { return true; }
    // The window's size at the current scale; windows that size themselves
    // otherwise override it.
    virtual void ApplyScaledSize();

    void closeEvent(QCloseEvent* event) override;
    // Escape closes (see ClosesOnEscape); Enter activates the focused button.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyScale();

    QWidget* root_ = nullptr;
    QSize baseSize_{400, 300};
    int dpi_ = 96;
    int result_ = 0;
    bool running_ = false;
    bool created_ = false;
    bool initDelivered_ = false;  // "windowinit" comes before any other notification
    QPointer<QEventLoop> modalLoop_;
    std::map<std::pair<QWidget*, int>, QTimer*> timers_;
};

}  // namespace pinecrest::ui
