#pragma once
// Runs `work` on the thread of `context` (the UI thread) and waits for it,
// from a worker thread that must not go on before the UI has seen something
// (the detection thread's presence entry). The wait ends early when `stop` is
// requested, so shutting down never hangs on a UI thread that no longer
// serves; the work is then abandoned. On the UI thread itself it runs at once.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace pinecrest::ui {

template <class Work>
void RunOnUiThreadAndWait(QObject& context, std::stop_token stop, Work work) {
    if (QThread::currentThread() == context.thread()) {
        work();
        return;
    }
    struct HandOver {
        std::mutex mutex;
        std::condition_variable_any done;
        bool finished = false;
        bool abandoned = false;
    };
    auto state = std::make_shared<HandOver>();
    QMetaObject::invokeMethod(
        &context,
        [state, work = std::move(work)]() mutable {
            {
                std::lock_guard lock(state->mutex);
                if (state->abandoned) return;
            }
            work();
            std::lock_guard lock(state->mutex);
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(state->mutex);
    state->done.wait(lock, stop, [&] { return state->finished; });
    if (!state->finished) state->abandoned = true;
}

}  // namespace pinecrest::ui
