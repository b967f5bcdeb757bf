#pragma once
// The device's light records, shared by its lighting thread (which renders
// into them) and the UI thread (which shows them and sets single records).
// One fixed array under a lock: a frame is rendered in place while the lock is
// held for a few microseconds, and readers copy out a whole consistent frame.
// Nothing allocates after construction (the change notice is set once).
#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include "core/devices/lighting/light_record.h"

namespace pinecrest::devices {

class LightRecordStore {
public:
    // Number of lights in use (clamped to 0..kMaxLights). Records beyond the
    // count are kept zero.
    void SetCount(int count);
    int Count() const { return count_.load(); }

    // Ignored for an index out of range.
    void Set(int index, const LightRecord& record);
    // A zero record for an index out of range.
    LightRecord Get(int index) const;

    // Runs `render(records)` on the records in use under the lock and counts a
    // frame. Returns what `render` returns.
    template <typename Render>
    auto Update(Render&& render) {
        // Declared before the lock: the notice is given once it is released.
        struct NoticeOnChange {
            LightRecordStore& store;
            uint64_t changesBefore;
            ~NoticeOnChange() {
                if (store.changes_.load(std::memory_order_relaxed) != changesBefore) store.GiveChangeNotice();
            }
        } notice{*this, changes_.load(std::memory_order_relaxed)};
        std::lock_guard lock(mutex_);
        frames_.fetch_add(1, std::memory_order_relaxed);
        const size_t n = static_cast<size_t>(count_.load());
        // Kept to notice whether the frame changed anything (a few hundred
        // bytes on the stack: nothing allocates).
        std::array<LightRecord, kMaxLights> before;
        std::copy_n(records_.begin(), n, before.begin());
        struct CountChange {
            LightRecordStore& store;
            const std::array<LightRecord, kMaxLights>& before;
            size_t n;
            ~CountChange() {
                if (!std::equal(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(n), store.records_.begin()))
                    store.changes_.fetch_add(1, std::memory_order_release);
            }
        } countChange{*this, before, n};
        return render(std::span<LightRecord>(records_.data(), n));
    }

    // Copies the records in use into `out` (at most out.size()); returns how
    // many were copied.
    size_t Snapshot(std::span<LightRecord> out) const;

    // Frames rendered since construction; lets a reader see that something new
    // is there without copying.
    uint64_t FrameCount() const { return frames_.load(std::memory_order_relaxed); }
    // Moves whenever a record's content changed (a frame that changed
    // something, a Set with a new value): a reader showing the records can
    // skip its work while this stays the same.
    uint64_t ChangeCount() const { return changes_.load(std::memory_order_acquire); }

    // A reader showing the records can wait for their next change instead of
    // polling: once armed, `notice` is called at the first change after
    // (once), on the thread making it, with no lock of the store held. It
    // must return at once. Replacing it waits for a call in progress, so a
    // notice cleared here is never called afterwards.
    void SetChangeNotice(std::function<void()> notice);
    void ArmChangeNotice() { noticeArmed_.store(true, std::memory_order_release); }

private:
    void GiveChangeNotice();

    mutable std::mutex mutex_;
    std::array<LightRecord, kMaxLights> records_{};
    std::atomic<int> count_{0};
    std::atomic<uint64_t> frames_{0};
    std::atomic<uint64_t> changes_{0};
    std::atomic<bool> noticeArmed_{false};
    std::mutex noticeMutex_;  // guards notice_; never held with mutex_
    std::function<void()> notice_;
};

}  // namespace pinecrest::devices
