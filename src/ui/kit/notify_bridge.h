#pragma once
// Turns the signals of Qt's widgets into notifications of the owning window.
#include <QString>

class QWidget;

namespace pinecrest::ui {

class CWindowBase;

// Connects `control` and every control below it (each only once).
void BindNotifications(QWidget* control);

// Delivers a notification from `sender` to the window that owns it (the
// nearest CWindowBase above it). Our own controls call it for their own
// notification types. UI thread only.
void EmitNotify(QWidget* sender, const char* type, qintptr wParam = 0, qintptr lParam = 0);

CWindowBase* OwningWindow(QWidget* control);

}  // namespace pinecrest::ui
