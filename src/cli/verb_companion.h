#pragma once
// The verbs that talk to the running application over the session bus, as a
// companion program would:
//   lighting take|release|status     take or hand back the device lighting, or show who has it
//   game <start|end|kill|death> <0|1|2> <mode>
//                                    game-event lighting on the selected device
//   devices                          the supported devices as the application reports them
//   spectrum <file|->                spectrum frames (one a line, up to 500 numbers) for
//                                    the audio-reactive lighting
// With no application running each says so and ends with kExitNoApplication.
#include <iosfwd>
#include <string>
#include <vector>

namespace pinecrest::cli {

// Whether `command` with `args` is one of these verbs ("lighting" only with
// take, release or status; with a device it is the device verb).
bool IsCompanionVerb(const std::string& command, const std::vector<std::string>& args);

int RunCompanionVerb(const std::string& command, const std::vector<std::string>& args, bool json, std::ostream& out,
                     std::ostream& err);

}  // namespace pinecrest::cli
