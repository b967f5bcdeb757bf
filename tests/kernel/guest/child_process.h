#pragma once
// Child processes of the guest check: the uhid tool, driven line by line over
// pipes, and one-shot commands whose output is captured. Every wait is bounded.
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pinecrest::kernel_test {

class LineProcess {
public:
    // Starts `argv` with its stdin and stdout on pipes (stderr is inherited).
    bool Start(const std::vector<std::string>& argv);
    ~LineProcess();

    bool Send(const std::string& line);
    // Reads lines until one satisfies `done` (returned) or `timeout` passes
    // (nullopt). Every line read is echoed with `echoPrefix`, and kept in
    // `seen` when given.
    std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& done,
                                           std::chrono::milliseconds timeout, std::vector<std::string>* seen = nullptr);
    // Closes stdin and waits (bounded) for the exit; kills it after the bound.
    int Finish(std::chrono::milliseconds timeout);

    std::string echoPrefix = "  | ";

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

struct CommandResult {
    int exitCode = -1;  // -1: did not finish in time (killed) or could not start
    std::string output; // stdout and stderr together
};

CommandResult RunCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout);

}  // namespace pinecrest::kernel_test
