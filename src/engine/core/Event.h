#pragma once
// A multicast callback list (button clicks, value changes). Listeners added while invoking
// run from the next Invoke on; removing by id is safe at any time.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Listener = std::function<void(Args...)>;
    int AddListener(Listener fn) {
        listeners_.emplace_back(nextId_, std::move(fn));
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.second = nullptr;
    }
    void Invoke(Args... args) {
        auto copy = listeners_;
        for (auto& l : copy)
            if (l.second) l.second(args...);
        std::erase_if(listeners_, [](auto& l) { return !l.second; });
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners_) n += l.second ? 1 : 0;
        return n;
    }

  private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
