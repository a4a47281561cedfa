/*
 * Sends each log line to the live captures and, when its level is high enough and no capture asked
 * for quiet, to stderr. A capture adds itself to the shared list when built and removes itself
 * when destroyed, so it sees just the lines written in between. One mutex guards that list, and
 * each capture has a second lock for its own lines. Write takes the shared lock first and the
 * capture's second, an order that new code must keep.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    std::set<std::string, std::less<>> onceKeys;
    std::atomic<int> stderrLevel{static_cast<int>(LogLevel::Info)};
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    bool quiet = false;
    {
        // Held until the line is printed, so a capture's destructor waits and the loop cannot meet
        // a dead pointer, and log lines from several threads do not mix.
        std::lock_guard lock(s.mutex);
        for (LogCapture* c : s.captures) {
            c->Add(level, text);
            quiet = quiet || c->quiet_;
        }
        // One quiet capture silences stderr for all lines while it lives; other captures still
        // receive them.
        if (!quiet && static_cast<int>(level) >= s.stderrLevel.load()) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        }
    }
}

void Log::ErrorOnce(std::string_view key, std::string_view text) {
    auto& s = State();
    {
        std::lock_guard lock(s.mutex);
        // A repeated key drops the line even when its text differs.
        if (!s.onceKeys.emplace(key).second) return;
    }
    // Called outside the lock, because Write takes the same non-recursive mutex and would
    // deadlock.
    Write(LogLevel::Error, text);
}

void Log::SetStderrLevel(LogLevel level) { State().stderrLevel = static_cast<int>(level); }

LogCapture::LogCapture(bool quiet) : quiet_(quiet) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while other threads keep logging.
    return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace eng
