#pragma once
// A thread-safe journal for SDK tests: callbacks append what happened and on which thread.

#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/sdk/call_log.hpp"

namespace eng::sdk {
/// Readable failure messages for recorded calls: name(arg, arg, ...).
inline void PrintTo(const SdkCall& call, std::ostream* os) {
    *os << call.name << "(";
    for (size_t i = 0; i < call.args.size(); ++i) *os << (i ? ", " : "") << '"' << call.args[i] << '"';
    *os << ")";
}
}  // namespace eng::sdk

namespace sdktest {

class Recorder {
public:
    /// Appends `what`, noting the calling thread.
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(what));
        threads_.push_back(std::this_thread::get_id());
    }
    /// Every entry so far, in order.
    std::vector<std::string> Entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    /// True when no entry was made on `id`.
    bool NoneOn(std::thread::id id) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t == id) return false;
        return true;
    }
    /// True when every entry was made on `id`.
    bool AllOn(std::thread::id id) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t != id) return false;
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
    std::vector<std::thread::id> threads_;
};

}  // namespace sdktest
