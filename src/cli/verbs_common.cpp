/*
 * Helpers shared by the verbs. One decides from the verb and its arguments whether a command only
 * reads the device. The other turns a device write result into an exit code, printing one line on
 * `err` for anything but a confirmed write.
 */
#include <ostream>

#include "cli/cli_app.h"
#include "cli/verbs.h"

namespace pinecrest::cli {

bool VerbOnlyReads(const std::string& verb, const std::vector<std::string>& args) {
    // args[0] is the device; a verb with nothing after it lists.
    if (verb == "list" || verb == "info") return true;
    // Here args[0] is the device name, unlike VerbContext::args. So "profiles dev" (size 1) and
    // "profiles dev export F" only read, and any other subcommand counts as a write.
    if (verb == "profiles" || verb == "macros" || verb == "dpi") return args.size() <= 1 || args[1] == "export";
    // A device name plus a key only queries the key; adding an assignment (three or more args)
    // writes.
    if (verb == "key") return args.size() <= 2;
    if (verb == "lighting") return args.size() <= 1;
    return false;
}

int ReportWrite(const devices::WriteResult& result, const std::string& what, std::ostream& err) {
    using devices::WriteStatus;
    switch (result.Status()) {
        case WriteStatus::Written: return kExitOk;
        case WriteStatus::NotSent: err << "pinecrestctl: " << what << ": nothing was sent to the device\n"; break;
        case WriteStatus::NotConfirmed:
            err << "pinecrestctl: " << what << ": the device did not confirm the write\n";
            break;
        case WriteStatus::OutOfReach:
            err << "pinecrestctl: " << what << ": the receiver cannot reach the device (switched off?)\n";
            break;
        case WriteStatus::Refused: err << "pinecrestctl: " << what << ": the device refused the write\n"; break;
        case WriteStatus::TooLarge:
            err << "pinecrestctl: " << what << ": the macros do not fit in the device's memory (drop "
                << result.Code() - 1 << " events)\n";
            break;
    }
    // Every status except Written ends here, so the caller gets kExitDeviceError and skips its
    // success message.
    return kExitDeviceError;
}

}  // namespace pinecrest::cli
