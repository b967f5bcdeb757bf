/*
 * Runs helper programs for kernel tests as child processes connected by pipes. Spawn forks, points
 * the child's standard streams at the given descriptors and execs. LineProcess writes lines to the
 * child's stdin, buffers its stdout until a newline, and echoes both directions under echoPrefix.
 * Finish closes stdin and then reaps the child by a deadline, killing it once the deadline passes.
 * RunCommand collects merged stdout and stderr until end of file or its deadline, then reaps with
 * that same deadline.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace pinecrest::kernel_test {
namespace {

using Clock = std::chrono::steady_clock;

// Clamps to 0 because poll treats a negative timeout as waiting forever.
int MsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(left);
}

// The pipes are close-on-exec, but dup2 copies lose that flag, so only the standard descriptors
// survive into the program. execv does not search PATH, so argv[0] must be a path, and a failed
// exec exits with 127.
pid_t Spawn(const std::vector<std::string>& argv, int stdinFd, int stdoutFd, bool mergeStderr) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (stdinFd >= 0) dup2(stdinFd, STDIN_FILENO);
    dup2(stdoutFd, STDOUT_FILENO);
    if (mergeStderr) dup2(stdoutFd, STDERR_FILENO);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
}

// Waits for `pid` until `deadline`, then kills it. The exit code, or -1.
int Reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        // A child ended by a signal also gives -1.
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (r < 0) return -1;
        if (MsLeft(deadline) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        poll(nullptr, 0, 5);  // child exit has no file to wait on here
    }
}

}  // namespace

// The parent closes the child's pipe ends, so a read sees end of file once the child and its
// descendants close their stdout.
bool LineProcess::Start(const std::vector<std::string>& argv) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) < 0) return false;
    if (pipe2(fromChild, O_CLOEXEC) < 0) return false;
    pid_ = Spawn(argv, toChild[0], fromChild[1], false);
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    return pid_ > 0;
}

LineProcess::~LineProcess() {
    if (pid_ > 0) Finish(std::chrono::milliseconds(2000));
    if (out_ >= 0) close(out_);
}

bool LineProcess::Send(const std::string& line) {
    if (in_ < 0) return false;
    const std::string text = line + "\n";
    std::printf("%s> %s\n", echoPrefix.c_str(), line.c_str());
    std::fflush(stdout);
    // A short write counts as failure; it is not retried.
    return write(in_, text.data(), text.size()) == ssize_t(text.size());
}

std::optional<std::string> LineProcess::WaitForLine(const std::function<bool(const std::string&)>& done,
                                                    std::chrono::milliseconds timeout, std::vector<std::string>* seen) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Lines already in the buffer are handled before polling, so lines left over from an
        // earlier read are seen first.
        for (size_t nl; (nl = buffer_.find('\n')) != std::string::npos;) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            // Long state lines are cut in the echo; the caller gets them whole.
            std::printf("%s%s%s\n", echoPrefix.c_str(), line.substr(0, 100).c_str(), line.size() > 100 ? "..." : "");
            std::fflush(stdout);
            if (seen) seen->push_back(line);
            if (done(line)) return line;
        }
        pollfd p{out_, POLLIN, 0};
        const int r = poll(&p, 1, MsLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        // On timeout, any incomplete line stays in buffer_ for the next call.
        if (r <= 0) return std::nullopt;
        char buf[4096];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) return std::nullopt;  // the tool has gone
        buffer_.append(buf, size_t(n));
    }
}

int LineProcess::Finish(std::chrono::milliseconds timeout) {
    // Closing stdin first lets a child that reads until end of file exit on its own before the
    // deadline.
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (pid_ <= 0) return -1;
    const int code = Reap(pid_, Clock::now() + timeout);
    pid_ = -1;
    return code;
}

CommandResult RunCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout) {
    CommandResult result;
    int out[2];
    if (pipe2(out, O_CLOEXEC) < 0) return result;
    const auto deadline = Clock::now() + timeout;
    const pid_t pid = Spawn(argv, -1, out[1], true);
    close(out[1]);
    if (pid < 0) {
        close(out[0]);
        return result;
    }
    // Reading and reaping share one deadline, so the whole call stays within the timeout plus the
    // kill.
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const int r = poll(&p, 1, MsLeft(deadline));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        char buf[4096];
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        result.output.append(buf, size_t(n));
    }
    close(out[0]);
    result.exitCode = Reap(pid, deadline);
    return result;
}

}  // namespace pinecrest::kernel_test
