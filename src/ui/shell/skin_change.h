#pragma once
// A change of the main window's background, chosen in the skin window.
#include <vector>

#include <QRgb>
#include <QString>

namespace pinecrest::ui {

struct SkinChangedParam {
    bool bColor = false;
    QRgb bkcolor = 0;
    QString bgimage;  // relative to the skin folder, or an absolute path
};

class SkinChangeReceiver {
public:
    virtual ~SkinChangeReceiver() = default;
    virtual bool Receive(const SkinChangedParam& param) = 0;
};

// Process-wide; UI thread only.
class SkinChangeObserver {
public:
    static SkinChangeObserver& Instance();
    void AddReceiver(SkinChangeReceiver* receiver);
    void RemoveReceiver(SkinChangeReceiver* receiver);
    void Broadcast(const SkinChangedParam& param);

private:
    std::vector<SkinChangeReceiver*> receivers_;
};

// "main.ini" in the user data folder: section SKINIMAGE, FLAGS and IMAGE.
void WriteSkinChoice(int flags, const QString& image);
// The stored image when FLAGS is 1, else empty.
QString ReadSkinImageChoice();

inline constexpr char kDefaultBackground[] = "images/background.svg";

}  // namespace pinecrest::ui
