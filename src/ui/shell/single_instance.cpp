/*
 * Keeps one running copy per instance name. Claim takes a lock file in the temp folder named after
 * the sanitized name, and the winner listens on a local server of the same name. A later start
 * that finds the lock held connects to that server and sends one raise line, which the first copy
 * turns into ActivationRequested. The destructor closes the server and releases the lock.
 */
#include "ui/shell/single_instance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include "ui/kit/product.h"
#include "ui/kit/ui_trace.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace pinecrest::ui {
namespace {

constexpr char kRaise[] = "raise\n";

// Replaces every character other than letters, digits, '-' and '_' with '_', so the name works as
// both a file name and a server name. For example, "a b/c" becomes "a_b_c".
QString SafeName(QString name) {
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')) c = QLatin1Char('_');
    }
    return name;
}

}  // namespace

QString SingleInstance::DefaultName() {
    const QString overridden = qEnvironmentVariable("PINECREST_INSTANCE_NAME");
    if (!overridden.isEmpty()) return SafeName(overridden);
    QString user;
#ifdef Q_OS_UNIX
    user = QString::number(getuid());
#else
    user = qEnvironmentVariable("USERNAME");
#endif
    return SafeName(QString::fromUtf8(kProductName) + QLatin1Char('-') + user);
}

SingleInstance::SingleInstance(QString name) : name_(SafeName(std::move(name))) {}

SingleInstance::~SingleInstance() {
    server_.close();
    if (lock_) lock_->unlock();
}

SingleInstance::Role SingleInstance::Claim() {
    lock_ = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(name_ + QStringLiteral(".lock")));
    // Only a lock whose process is gone is stale, however old it is.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        // LockFailedError means another live process holds the lock. Any other error leaves the
        // holder unknown, so the start goes on as the first copy, without a lock.
        if (lock_->error() == QLockFile::LockFailedError) {
            if (!AskFirstToComeForward()) UiTrace(QStringLiteral("first instance did not answer"));
            return Role::Second;
        }
        UiTrace(QStringLiteral("single-instance lock unavailable; starting as the first"));
        lock_.reset();
    }
    Listen();
    return Role::First;
}

bool SingleInstance::AskFirstToComeForward() {
    // The first copy may hold the lock but not listen yet: retry briefly.
    QElapsedTimer elapsed;
    elapsed.start();
    // Each try waits up to 500 ms to connect and then 50 ms more before the next try. This repeats
    // until three seconds have passed in total.
    while (elapsed.elapsed() < 3000) {
        QLocalSocket socket;
        socket.connectToServer(name_);
        if (socket.waitForConnected(500)) {
            socket.write(kRaise);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::Listen() {
    // A socket left by a copy that crashed is ours to replace: we hold the lock.
    QLocalServer::removeServer(name_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        UiTrace(QStringLiteral("single-instance server not started: %1").arg(server_.errorString()));
        return;
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Only complete lines are read. A partial line stays buffered until its newline
                // arrives, and each complete "raise\n" emits the signal once.
                while (socket->canReadLine()) {
                    if (socket->readLine() == kRaise) emit ActivationRequested();
                }
            });
        }
    });
}

}  // namespace pinecrest::ui
