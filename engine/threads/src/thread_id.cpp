/*
 * Numbers threads from one process-wide atomic counter and formats the numbers as text.
 */
#include "engine/threads/thread_id.hpp"

#include <atomic>
#include <ostream>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextId{1};
}

std::string ThreadId::ToString() const { return IsNull() ? std::string("#none") : "#" + std::to_string(value_); }

ThreadId CurrentThreadId() noexcept {
    // Initialised once per thread; relaxed order is enough because only uniqueness matters.
    thread_local const ThreadId id{g_nextId.fetch_add(1, std::memory_order_relaxed)};
    return id;
}

std::ostream& operator<<(std::ostream& out, ThreadId id) { return out << id.ToString(); }

}  // namespace eng
