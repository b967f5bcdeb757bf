#pragma once
// A private session bus and a headless application for the tests of this
// folder: a dbus-daemon of the test's own (as dbus-run-session starts one),
// so nothing reaches the desktop's bus, and scratch folders for everything
// the application writes.
#include <functional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariant>

namespace pinecrest::ui::test {

// The private bus's address (empty when dbus-daemon could not be started).
QString PrivateBusAddress();
// A scratch folder for this test process.
QString ScratchDir();

// Runs the event loop until `done` or `ms`.
bool WaitFor(const std::function<bool()>& done, int ms = 5000);

// A connection of its own, as another program's: calls go over the bus.
class BusClient {
public:
    BusClient();
    ~BusClient();
    QDBusConnection& Connection() { return connection_; }
    // Calls `method` of the application's companion object and waits (the
    // event loop keeps running, so the application in this process answers).
    QDBusMessage Call(const QString& method, const QList<QVariant>& args = {});

private:
    QDBusConnection connection_;
};

}  // namespace pinecrest::ui::test
