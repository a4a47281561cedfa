/*
 * Stores calls in the order they were recorded, behind one mutex. Queries return copies or counts,
 * so a caller can keep using a result while other threads record or clear.
 */
#include "engine/sdk/call_log.hpp"

#include <algorithm>

namespace eng::sdk {

void CallLog::Record(std::string name, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<SdkCall> CallLog::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> CallLog::Names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const auto& c : calls_) out.push_back(c.name);
    return out;
}

// Matches the whole name, case included, so "Start" does not count "start" or "StartAll".
size_t CallLog::Count(std::string_view name) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [&](const SdkCall& c) { return c.name == name; }));
}

std::optional<SdkCall> CallLog::Last(std::string_view name) const {
    std::lock_guard lock(mutex_);
    // Walks backwards so the most recent call with this name wins when there are several.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
        if (it->name == name) return *it;
    return std::nullopt;
}

void CallLog::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace eng::sdk
