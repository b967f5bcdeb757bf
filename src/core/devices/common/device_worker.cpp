/*
 * Runs posted device operations one at a time on a jthread and hands each completion to the
 * optional poster, or runs it on the worker. Post appends to a mutex-guarded queue and wakes Run.
 * Run takes the front item and gives it a fresh stop_source so CancelQueued reaches only that
 * operation. It runs the item outside the lock, delivers its outcome, then clears running_ and
 * wakes WaitForRunning. Stop marks the worker stopped, reports everything queued as cancelled and
 * joins the thread.
 */
#include "core/devices/common/device_worker.h"
#include "core/platform/thread_activity.h"

#include <utility>
#include <vector>

namespace pinecrest::devices {

DeviceWorker::DeviceWorker(std::string name, CompletionPoster poster)
    : name_(std::move(name)), poster_(std::move(poster)), thread_([this](std::stop_token stop) { Run(stop); }) {
    // Stored once the thread has started; OnWorkerThread compares against it so Stop and
    // WaitForRunning can avoid waiting on their own thread.
    workerId_.store(thread_.get_id());
}

DeviceWorker::~DeviceWorker() { Stop(); }

uint64_t DeviceWorker::Post(Operation operation, Completion completion) {
    uint64_t sequence = 0;
    {
        std::lock_guard lock(mutex_);
        // A number is taken even when the worker is stopped, so every Post returns a distinct one,
        // the first being 1.
        sequence = nextSequence_++;
        if (!stopped_) {
            queue_.push_back(Item{sequence, std::move(operation), std::move(completion)});
            wake_.notify_one();
            return sequence;
        }
    }
    // Too late: the device is going away. The caller still hears about it so
    // whatever it marked busy is released.
    Deliver(std::move(completion), OperationOutcome{0, true});
    return sequence;
}

void DeviceWorker::CancelQueued() {
    std::deque<Item> dropped;
    {
        std::lock_guard lock(mutex_);
        // The queue is swapped out under the lock and delivered after it, so completions that run
        // at once (no poster) never run while the mutex is held.
        dropped.swap(queue_);
        current_.request_stop();
    }
    for (Item& item : dropped) Deliver(std::move(item.completion), OperationOutcome{0, true});
}

void DeviceWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    CancelQueued();
    if (thread_.joinable() && !OnWorkerThread()) {
        thread_.request_stop();
        thread_.join();
    }
}

void DeviceWorker::WaitForRunning() {
    if (OnWorkerThread()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !running_; });
}

size_t DeviceWorker::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (running_ ? 1 : 0);
}

uint64_t DeviceWorker::Completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

void DeviceWorker::Run(std::stop_token stop) {
    SetCurrentThreadName(name_ + " worker");
    for (;;) {
        Item item;
        std::stop_token operationStop;
        {
            std::unique_lock lock(mutex_);
            // Returns only when a stop is requested and the queue is empty: Stop empties the queue
            // before it requests the stop, and Post enqueues nothing once stopped_ is set.
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            item = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            current_ = std::stop_source();
            operationStop = current_.get_token();
        }
        const int result = item.operation ? item.operation(operationStop) : 0;
        // Handed on before the worker counts as idle, so whoever waits for it
        // (Idle, WaitForRunning) finds the completion already delivered.
        Deliver(std::move(item.completion), OperationOutcome{result, false});
        {
            std::lock_guard lock(mutex_);
            running_ = false;
            ++completed_;
        }
        idle_.notify_all();
    }
}

void DeviceWorker::Deliver(Completion completion, OperationOutcome outcome) {
    if (!completion) return;
    if (poster_) {
        poster_([completion = std::move(completion), outcome] { completion(outcome); });
    } else {
        completion(outcome);
    }
}

}  // namespace pinecrest::devices
