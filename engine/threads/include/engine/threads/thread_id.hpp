#pragma once
/// Thread identity.
///
/// Every thread gets a small number the first time it asks for its id: 1 for the first thread
/// that asks, then 2, 3, ... in order of first use. Numbers are never reused within a process,
/// so an id stays meaningful in logs and as a lock owner after its thread ended. The null id
/// (0) names no thread.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace eng {

class ThreadId {
public:
    /// The null id, naming no thread.
    constexpr ThreadId() = default;
    /// An id with the given number (0 is the null id).
    constexpr explicit ThreadId(uint64_t value) : value_(value) {}

    /// The number behind the id.
    constexpr uint64_t Value() const noexcept { return value_; }
    /// True for the null id.
    constexpr bool IsNull() const noexcept { return value_ == 0; }
    /// Text form, "#<number>" ("#none" for the null id).
    std::string ToString() const;

    friend constexpr bool operator==(ThreadId a, ThreadId b) = default;
    friend constexpr auto operator<=>(ThreadId a, ThreadId b) = default;

private:
    uint64_t value_ = 0;
};

/// The calling thread's id; never null.
ThreadId CurrentThreadId() noexcept;

/// Writes the text form of `id`.
std::ostream& operator<<(std::ostream& out, ThreadId id);

}  // namespace eng

template <>
struct std::hash<eng::ThreadId> {
    size_t operator()(eng::ThreadId id) const noexcept { return std::hash<uint64_t>{}(id.Value()); }
};
