#pragma once
// One copy of the program per user: the first start holds a lock file and
// listens on a local server; a later start tells it to come to the front and
// leaves.
#include <memory>

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace pinecrest::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { First, Second };

    // PINECREST_INSTANCE_NAME when set, else the product name and the user id.
    static QString DefaultName();

    explicit SingleInstance(QString name = DefaultName());
    ~SingleInstance() override;

    // Decides the role. As the second, the first copy has been asked to come
    // forward when this returns. When the lock cannot be made at all, the
    // start carries on as the first.
    Role Claim();

    QString Name() const { return name_; }

signals:
    void ActivationRequested();

private:
    bool AskFirstToComeForward();
    void Listen();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

}  // namespace pinecrest::ui
