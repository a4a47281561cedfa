#pragma once
/// Engine log: plain strings at three levels, written to stderr.
///
/// Lines carry no tags or format beyond the text itself. Tests install a `LogCapture`
/// to read what was logged; while one is active, lines still go to stderr unless the
/// capture is made quiet. Safe to call from any thread.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Logs an information line.
    static void Info(std::string_view text);
    /// Logs a warning line.
    static void Warning(std::string_view text);
    /// Logs an error line.
    static void Error(std::string_view text);
    /// Logs a line at the given level.
    static void Write(LogLevel level, std::string_view text);
    /// Logs an error line once per `key` for the whole process (used for the markers of pending bodies
    /// and misuse messages that would otherwise flood the log).
    static void ErrorOnce(std::string_view key, std::string_view text);
    /// Lowest level written to stderr (captures see every line). Default: Info.
    static void SetStderrLevel(LogLevel level);
};

/// Records every line logged while it is alive. Captures nest; each sees all lines.
class LogCapture {
public:
    /// `quiet` keeps captured lines off stderr while this capture is alive.
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Copy of the lines so far.
    std::vector<LogLine> Lines() const;
    /// Texts of the lines at `level`.
    std::vector<std::string> Texts(LogLevel level) const;
    /// True if any line at `level` contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    /// True if any line at any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// Number of lines at `level`.
    size_t Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
    bool quiet_;
};

}  // namespace eng

/// Marker for a body that is not built: logs once, returns a neutral value.
#define NOT_YET_BUILT(what) ::eng::Log::ErrorOnce(what, std::string("NOT_YET_BUILT: ") + (what))
