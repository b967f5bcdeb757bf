#pragma once
// A notification from a control to the window that owns it: its type, the
// sender and two parameters. Windows dispatch on the type, then on the
// sender's name.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace pinecrest::ui {

namespace notify {
inline constexpr char kWindowInit[] = "windowinit";
inline constexpr char kWindowSize[] = "windowsize";
inline constexpr char kClick[] = "click";
inline constexpr char kSelectChanged[] = "selectchanged";
inline constexpr char kItemSelect[] = "itemselect";
inline constexpr char kItemClick[] = "itemclick";
inline constexpr char kItemActivate[] = "itemactivate";
inline constexpr char kValueChanged[] = "valuechanged";
inline constexpr char kMoveValueChanged[] = "movevaluechanged";
inline constexpr char kColorChanged[] = "colorchanged";
inline constexpr char kTextChanged[] = "textchanged";
inline constexpr char kSetFocus[] = "setfocus";
inline constexpr char kKillFocus[] = "killfocus";
inline constexpr char kTimer[] = "timer";
inline constexpr char kClickSelectEnd[] = "click_select_end";
inline constexpr char kDoubleClick[] = "dbclick";
inline constexpr char kReturn[] = "return";
inline constexpr char kMenu[] = "menu";
}  // namespace notify

struct TNotifyUI {
    QString sType;
    QPointer<QWidget> pSender;
    QString senderName;
    qintptr wParam = 0;
    qintptr lParam = 0;

    bool Is(const char* type) const { return sType.compare(QLatin1String(type), Qt::CaseInsensitive) == 0; }
    bool From(const char* name) const { return senderName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
};

}  // namespace pinecrest::ui
