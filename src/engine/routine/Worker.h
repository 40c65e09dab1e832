#pragma once
// One background thread for work that touches no game object and no engine state: rasterising
// pictures into fresh surfaces, geometry on copied outlines. Jobs run one at a time in the
// order they were posted; the main thread reads a result through the future Run returns
// (ready() to look without waiting, get() to wait). The thread starts with the first job.
// Destroying the worker lets the posted jobs finish, so every future it handed out becomes
// ready. Owned by the Engine (Engine::worker()).
//
// Files written by a job are announced with WriteFile: whoever reads such a file calls
// WaitForFile first, so it never opens one whose write is still queued or under way.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

namespace engine {

class Worker {
  public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <class F>
    auto Run(F&& job) -> std::shared_future<std::invoke_result_t<F>> {
        using T = std::invoke_result_t<F>;
        auto task = std::make_shared<std::packaged_task<T()>>(std::forward<F>(job));
        std::shared_future<T> result = task->get_future().share();
        Post([task] { (*task)(); });
        return result;
    }
    // Runs `write` (which writes the file at `path` and says whether it did) like Run, and
    // notes it as the file's pending write until it has run.
    std::shared_future<bool> WriteFile(const std::string& path, std::function<bool()> write);
    // Waits for the writes of `path` posted so far, if any; true when one was waited for.
    bool WaitForFile(const std::string& path);
    // Waits until every posted job has run.
    void WaitIdle();
    // Jobs posted and not finished yet.
    size_t Pending() const;

  private:
    void Post(std::function<void()> job);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    struct FileWrite {
        unsigned long long serial = 0;
        std::shared_future<bool> written;
    };
    std::map<std::string, FileWrite> files_;  // the last write posted per path, until it ran
    unsigned long long fileSerial_ = 0;
    size_t running_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

// True once `f` holds its value (or exception); never waits.
template <class T>
bool IsReady(const std::shared_future<T>& f) {
    return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace engine
