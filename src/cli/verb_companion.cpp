/*
 * Implements the verbs that talk to the running desktop application over the D-Bus session bus.
 * RunCompanionVerb checks the argument count and parses all input (game values, spectrum frames)
 * before touching the bus. It then reaches the application through Application::Reach and makes
 * one or more blocking method calls through Application::Call. A failed call records 5 (no
 * application) or 6 (refused) in the Application object, and the verb returns that code. Read
 * verbs can print JSON instead of text.
 */
#include "cli/verb_companion.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>

#include <json/value.h>

#include "cli/cli_app.h"
#include "cli/json_output.h"
#include "cli/verb_arguments.h"
#include "core/features/companion/bus_names.h"
#include "core/features/companion/spectrum_levels.h"

namespace pinecrest::cli {

namespace fc = features::companion;

namespace {

// Each blocking call waits at most five seconds for a reply.
constexpr int kCallTimeoutMs = 5000;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// QtDBus wants an application object for its connection thread.
void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    // Qt keeps references to argc and argv for the application's lifetime, so they must be static.
    // The object itself is a function static, made on the first call and kept until exit.
    static int argc = 1;
    static char name[] = "pinecrestctl";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// The running application on the session bus.
class Application {
public:
    // False, with the message written, when there is no bus or no application.
    bool Reach(std::ostream& err) {
        EnsureCoreApplication();
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without the environment variable or a connected session bus, the lookup is not
        // attempted; both cases count as "no application".
        if (!address || !*address || !bus.isConnected()) {
            err << "pinecrestctl: no application running (there is no desktop session bus to find it on)\n";
            return false;
        }
        QDBusConnectionInterface* names = bus.interface();
        // Asks the bus daemon whether the companion name has an owner, so a missing application is
        // reported before any method call.
        if (!names || !names->isServiceRegistered(Q(fc::CompanionBusName())).value()) {
            err << "pinecrestctl: no application running (start it first; it answers as "
                << fc::CompanionBusName() << ")\n";
            return false;
        }
        return true;
    }

    // The reply, or nothing with the application's reason written.
    std::optional<QDBusMessage> Call(const char* method, const QList<QVariant>& args, std::ostream& err) {
        QDBusMessage call = QDBusMessage::createMethodCall(Q(fc::CompanionBusName()), Q(fc::CompanionObjectPath()),
                                                           Q(fc::CompanionInterface()), QLatin1String(method));
        call.setArguments(args);
        // Blocks this thread until the reply arrives or the timeout passes.
        const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ErrorMessage) {
            const QString name = reply.errorName();
            // An unknown service or no reply means the application went away or is not answering,
            // so it maps to kExitNoApplication. Any other error name is the application's own
            // refusal and maps to kExitRefused.
            if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                name == QLatin1String("org.freedesktop.DBus.Error.NoReply")) {
                err << "pinecrestctl: no application running (" << reply.errorMessage().toStdString() << ")\n";
                exitCode_ = kExitNoApplication;
            } else {
                err << "pinecrestctl: the application refused: " << reply.errorMessage().toStdString() << "\n";
                exitCode_ = kExitRefused;
            }
            return std::nullopt;
        }
        return reply;
    }
    int ExitCode() const { return exitCode_; }

private:
    // Changed only by a failed Call, so ExitCode is meaningful right after a Call that returned
    // nothing.
    int exitCode_ = kExitOk;
};

// An integer array reply can arrive either as something QVariant converts to QList<int> directly,
// or as an undemarshalled QDBusArgument. In the second case the numbers are streamed out of the
// argument.
QList<int> IntegersOf(const QVariant& value) {
    if (value.canConvert<QList<int>>() && value.userType() != qMetaTypeId<QDBusArgument>()) return value.value<QList<int>>();
    QList<int> numbers;
    value.value<QDBusArgument>() >> numbers;
    return numbers;
}

// Writes one message line and returns kExitUsage, so callers can return its result directly.
int Usage(std::ostream& err, const std::string& what) {
    err << "pinecrestctl: " << what << "\n";
    return kExitUsage;
}

int LightingVerb(Application& app, const std::string& action, bool json, std::ostream& out, std::ostream& err) {
    if (action == "status") {
        const auto reply = app.Call("LightingStatus", {}, err);
        if (!reply) return app.ExitCode();
        // A missing or non-integer first argument reads as 0, which prints as "other".
        const int state = reply->arguments().value(0).toInt();
        if (json) {
            Json::Value doc;
            doc["owner"] = state ? "application" : "other";
            doc["state"] = state;
            PrintJson(out, doc);
        } else {
            out << (state ? "The application drives the device lighting.\n"
                          : "Another program drives the device lighting.\n");
        }
        return kExitOk;
    }
    // IsCompanionVerb allows only "take", "release" and "status" here. "status" returned above, so
    // "release" is the only action that sends 0.
    const int request = action == "take" ? 1 : 0;
    if (!app.Call("RequestLighting", {request}, err)) return app.ExitCode();
    out << (request ? "The application drives the device lighting again.\n"
                    : "The application released the device lighting.\n");
    return kExitOk;
}

struct GameRequest {
    std::string event;
    int wParam = 0;
    int mode = 0;
};

// Nothing, with the reason written, for arguments that cannot make an event.
std::optional<GameRequest> ParseGame(const std::vector<std::string>& args, std::ostream& err) {
    // The caller guarantees exactly three arguments, so args[0] to args[2] can be indexed. For
    // example, "kill 1 12" becomes event "kill", parameter 1, mode 12.
    static const char* const kEvents[] = {"start", "end", "kill", "death"};
    bool known = false;
    for (const char* e : kEvents) known = known || args[0] == e;
    if (!known) {
        Usage(err, "game event \"" + args[0] + "\": start, end, kill or death");
        return std::nullopt;
    }
    const auto wParam = ParseNumber(args[1], 0, 2);
    if (!wParam) {
        Usage(err, "game parameter \"" + args[1] + "\": 0, 1 or 2");
        return std::nullopt;
    }
    const auto mode = ParseNumber(args[2], 0, 255);
    if (!mode) {
        Usage(err, "lighting mode \"" + args[2] + "\": a number 0-255");
        return std::nullopt;
    }
    return GameRequest{args[0], *wParam, *mode};
}

int GameVerb(Application& app, const GameRequest& game, std::ostream& out, std::ostream& err) {
    if (!app.Call("GameEvent", {Q(game.event), game.wParam, game.mode}, err)) return app.ExitCode();
    out << "Game event " << game.event << " sent: lighting mode " << game.mode
        << " for five seconds, then the mode from before.\n";
    return kExitOk;
}

// Makes two calls, the block and the row list, and prints nothing unless both succeed.
int DevicesVerb(Application& app, bool json, std::ostream& out, std::ostream& err) {
    const auto block = app.Call("SupportedDevices", {}, err);
    if (!block) return app.ExitCode();
    const auto rows = app.Call("SupportedDeviceList", {}, err);
    if (!rows) return app.ExitCode();
    const QList<int> numbers = IntegersOf(block->arguments().value(0));
    QList<QVariantMap> list;
    // Each row is a string-keyed map; missing keys read as 0 or an empty string.
    rows->arguments().value(0).value<QDBusArgument>() >> list;
    if (json) {
        Json::Value doc;
        doc["block"] = Json::arrayValue;
        for (int n : numbers) doc["block"].append(n);
        doc["devices"] = Json::arrayValue;
        for (const QVariantMap& row : list) {
            Json::Value d;
            d["vendor_id"] = row.value(QStringLiteral("vendor_id")).toUInt();
            d["product_id"] = row.value(QStringLiteral("product_id")).toUInt();
            d["type"] = row.value(QStringLiteral("type")).toUInt();
            d["family"] = row.value(QStringLiteral("family")).toString().toStdString();
            d["model"] = row.value(QStringLiteral("model")).toString().toStdString();
            doc["devices"].append(d);
        }
        PrintJson(out, doc);
        return kExitOk;
    }
    out << "FAMILY    VENDOR  PRODUCT  TYPE  MODEL\n";
    for (const QVariantMap& row : list) {
        char line[160];
        // Each row is formatted into a 160-byte buffer, so an overlong family or model name is cut
        // at that length.
        std::snprintf(line, sizeof line, "%-9s %04X    %04X     %-5u %s\n",
                      row.value(QStringLiteral("family")).toString().toUtf8().constData(),
                      row.value(QStringLiteral("vendor_id")).toUInt(), row.value(QStringLiteral("product_id")).toUInt(),
                      row.value(QStringLiteral("type")).toUInt(),
                      row.value(QStringLiteral("model")).toString().toUtf8().constData());
        out << line;
    }
    return kExitOk;
}

// One frame a line: numbers separated by spaces or commas; blank lines and
// lines starting with '#' are skipped.
bool ReadFrames(std::istream& in, std::vector<QList<int>>& frames, std::ostream& err) {
    std::string line;
    int number = 0;
    // The line counter counts every line read, including skipped ones, so error messages point at
    // the real line of the input.
    while (std::getline(in, line)) {
        ++number;
        for (char& c : line) {
            // Commas, semicolons, tabs and carriage returns all become spaces. For example, "1,
            // 2;3" reads as the frame 1 2 3, and a line of separators alone counts as blank.
            if (c == ',' || c == ';' || c == '\t' || c == '\r') c = ' ';
        }
        const auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream values(line);
        QList<int> frame;
        std::string word;
        while (values >> word) {
            // Any value that fits in an int is accepted; a frame's range is not checked here. One
            // bad word rejects the whole input.
            const auto v = ParseNumber(word, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            if (!v) {
                err << "pinecrestctl: line " << number << ": \"" << word << "\" is not a whole number\n";
                return false;
            }
            frame.push_back(*v);
        }
        // A frame longer than kSpectrumValues rejects the whole input, so no frame is sent from a
        // partly bad file.
        if (frame.size() > static_cast<qsizetype>(fc::kSpectrumValues)) {
            err << "pinecrestctl: line " << number << ": " << frame.size() << " values; a frame holds at most "
                << fc::kSpectrumValues << "\n";
            return false;
        }
        frames.push_back(std::move(frame));
    }
    return true;
}

// The frames of `source`, all checked before any is sent; an exit code when
// they cannot be had.
int LoadFrames(const std::string& source, std::vector<QList<int>>& frames, std::ostream& err) {
    // "-" reads standard input. A file that cannot be opened gives kExitCannotOpen, while bad
    // content or no frames at all give kExitUsage.
    if (source == "-") {
        if (!ReadFrames(std::cin, frames, err)) return kExitUsage;
    } else {
        std::ifstream file(source);
        if (!file) {
            err << "pinecrestctl: cannot read " << source << "\n";
            return kExitCannotOpen;
        }
        if (!ReadFrames(file, frames, err)) return kExitUsage;
    }
    if (frames.empty()) return Usage(err, "no spectrum frames in " + (source == "-" ? std::string("the input") : source));
    return kExitOk;
}

int SpectrumVerb(Application& app, const std::vector<QList<int>>& frames, std::ostream& out, std::ostream& err) {
    for (const QList<int>& frame : frames) {
        // Frames are sent one call each, in file order. The first failed call stops the loop, and
        // frames sent before it stay sent.
        if (!app.Call("SpectrumFrame", {QVariant::fromValue(frame)}, err)) return app.ExitCode();
    }
    out << frames.size() << (frames.size() == 1 ? " frame" : " frames") << " sent.\n";
    return kExitOk;
}

}  // namespace

bool IsCompanionVerb(const std::string& command, const std::vector<std::string>& args) {
    if (command == "lighting") {
        // "lighting" is a running-application verb only with exactly one of these three words.
        // "lighting keyboard" and "lighting take extra" are left to the device verbs and the usage
        // checks.
        return args.size() == 1 && (args[0] == "take" || args[0] == "release" || args[0] == "status");
    }
    return command == "game" || command == "devices" || command == "spectrum";
}

int RunCompanionVerb(const std::string& command, const std::vector<std::string>& args, bool json, std::ostream& out,
                     std::ostream& err) {
    if (command == "game" && args.size() != 3) return Usage(err, "usage: game <start|end|kill|death> <0|1|2> <mode>");
    if (command == "devices" && !args.empty()) return Usage(err, "usage: devices");
    if (command == "spectrum" && args.size() != 1) return Usage(err, "usage: spectrum <file|->");
    // Everything the user can get wrong is checked before the application is asked.
    std::optional<GameRequest> game;
    // Parsing here means a bad game value or spectrum file ends with kExitUsage before any bus
    // connection is made.
    if (command == "game" && !(game = ParseGame(args, err))) return kExitUsage;
    std::vector<QList<int>> frames;
    if (command == "spectrum") {
        if (const int code = LoadFrames(args[0], frames, err); code != kExitOk) return code;
    }
    Application app;
    // Reach writes its own message, and any failure there counts as no application running.
    if (!app.Reach(err)) return kExitNoApplication;
    if (command == "lighting") return LightingVerb(app, args.at(0), json, out, err);
    if (command == "game") return GameVerb(app, *game, out, err);
    if (command == "devices") return DevicesVerb(app, json, out, err);
    // IsCompanionVerb allows only four commands, and the other three are handled above, so
    // anything left here is "spectrum".
    return SpectrumVerb(app, frames, out, err);
}

}  // namespace pinecrest::cli
