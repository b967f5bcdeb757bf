#pragma once
// One row of the settings window's update list: a device, its versions and
// where its update stands.
#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;

namespace pinecrest::ui {

struct UpdateRecord {
    QString name;
    QString oldRev;
    QString newRev;
    bool connected = false;
    int state = 0;
};

// What a row shows in each state.
struct UpdateStateView {
    int state;
    const char* statusTextId;
    bool progressShown;
    bool doneMarkShown;
    enum class Check { Clear, Enable, Disable, Keep } check;
};
const UpdateStateView* UpdateStateViewOf(int state);

// States in which an update of the row is under way.
inline bool UpdateRunning(int state) { return state >= 3 && state <= 6; }

class CUpdateInfoListItemUI : public QWidget {
    Q_OBJECT
public:
    explicit CUpdateInfoListItemUI(QWidget* parent = nullptr);

    void SetRecord(const UpdateRecord& record);
    // Unknown states are ignored.
    void SetState(int state);
    int State() const { return state_; }
    void SetProgress(int percent);
    bool Checked() const;
    void SetChecked(bool on);

private:
    int state_ = 0;
    QCheckBox* check_;
    QLabel* oldRev_;
    QLabel* newRev_;
    QLabel* statusText_;
    QProgressBar* progress_;
    QLabel* progressValue_;
    QLabel* doneMark_;
};

}  // namespace pinecrest::ui
