#pragma once
// DeviceWorker: the one thread that talks to a device on behalf of its pages.
// Every exchange that can wait on the device (read-outs, settings and key-table
// writes, link checks, re-reads after the device reported a change) is posted
// here as an operation, so the UI thread never blocks on a slow receiver.
//
//     DeviceWorker worker("keyboard", [](std::function<void()> f) { PostToUi(std::move(f)); });
//     worker.Post([&](std::stop_token) { return keyboard.WriteSettings(0, 0); },
//                 [](OperationOutcome o) { ShowResult(o); });   // on the UI thread
//
// Contract:
// - Operations run one at a time, in the order they were posted.
// - A completion is handed to the poster given at construction (the UI gives
//   one that queues onto its own thread); without a poster it runs on the
//   worker right after its operation. Every posted operation gets exactly one
//   completion: `cancelled` is set when it never ran.
// - CancelQueued drops what has not started. The running operation is asked to
//   stop through its stop_token; an operation blocked in a device read is
//   woken by closing the device's interfaces, which the owner does right after
//   cancelling (removal, shutdown). Stop = cancel + join; it never kills the
//   thread and returns as soon as the running operation returns.
// - Post, CancelQueued, Stop and the queries may be called from any thread but
//   the worker's own (Stop from inside an operation would wait on itself).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace pinecrest::devices {

struct OperationOutcome {
    int result = 0;          // the operation's own result; 0 when cancelled
    bool cancelled = false;  // the operation never ran
};

class DeviceWorker {
public:
    using Operation = std::function<int(std::stop_token)>;
    using Completion = std::function<void(OperationOutcome)>;
    // Hands a completion to the thread that should run it.
    using CompletionPoster = std::function<void(std::function<void()>)>;

    explicit DeviceWorker(std::string name, CompletionPoster poster = {});
    ~DeviceWorker();
    DeviceWorker(const DeviceWorker&) = delete;
    DeviceWorker& operator=(const DeviceWorker&) = delete;

    // Queues `operation`; returns its sequence number (1, 2, ...). After Stop
    // nothing runs any more: the completion reports it cancelled at once.
    uint64_t Post(Operation operation, Completion completion = {});
    // Drops every operation that has not started (their completions report
    // `cancelled`) and asks the running one to stop.
    void CancelQueued();
    // CancelQueued, then waits for the running operation and ends the thread.
    void Stop();
    // Waits until no operation is running (the thread stays for later ones).
    // The owner calls it after CancelQueued and after closing what the
    // running operation may wait on. Not from the worker's own thread.
    void WaitForRunning();
    // True on the worker's own thread (inside an operation).
    bool OnWorkerThread() const { return std::this_thread::get_id() == workerId_.load(); }

    // Operations queued or running; an operation counts as running until its
    // completion has been handed on.
    size_t Pending() const;
    bool Idle() const { return Pending() == 0; }
    // Operations that ran to their end so far.
    uint64_t Completed() const;
    const std::string& Name() const { return name_; }

private:
    struct Item {
        uint64_t sequence = 0;
        Operation operation;
        Completion completion;
    };

    void Run(std::stop_token stop);
    void Deliver(Completion completion, OperationOutcome outcome);

    const std::string name_;
    const CompletionPoster poster_;

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;  // running_ went false
    std::deque<Item> queue_;
    bool running_ = false;       // an operation is executing
    bool stopped_ = false;       // Stop was called: nothing new runs
    uint64_t nextSequence_ = 1;
    uint64_t completed_ = 0;
    // Asked to stop by CancelQueued; replaced for the next operation.
    std::stop_source current_;

    std::atomic<std::thread::id> workerId_{};
    std::jthread thread_;  // last: joined before the members it uses go
};

}  // namespace pinecrest::devices
