#include "engine/routine/Worker.h"

namespace engine {

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    }
    wake_.notify_one();
}

void Worker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and every posted job has run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
        if (jobs_.empty() && running_ == 0) idle_.notify_all();
    }
}

std::shared_future<bool> Worker::WriteFile(const std::string& path, std::function<bool()> write) {
    auto task = std::make_shared<std::packaged_task<bool()>>(std::move(write));
    std::shared_future<bool> result = task->get_future().share();
    unsigned long long serial = 0;
    {
        // Noted before it is posted, so a reader cannot miss a write that already started.
        std::lock_guard lock(mutex_);
        serial = ++fileSerial_;
        files_[path] = {serial, result};
    }
    Post([this, task, path, serial] {
        (*task)();
        std::lock_guard lock(mutex_);
        // A later write of the same path stays noted until it has run too.
        if (auto it = files_.find(path); it != files_.end() && it->second.serial == serial)
            files_.erase(it);
    });
    return result;
}

bool Worker::WaitForFile(const std::string& path) {
    std::shared_future<bool> pending;
    {
        std::lock_guard lock(mutex_);
        auto it = files_.find(path);
        if (it == files_.end()) return false;
        pending = it->second.written;
    }
    // Jobs run in order, so the last write posted is the last to finish.
    pending.wait();
    return true;
}

void Worker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

size_t Worker::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_;
}

}  // namespace engine
