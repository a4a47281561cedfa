/*
 * Turns the command line into an Options value in one pass from left to right and stops at the
 * first argument it cannot use. Numbers go through one strict parser that must consume the whole
 * text; in developer builds a script file is read, checked and sorted as soon as its option is
 * met. Failure is a false return plus a message in the caller's string, which must be empty on
 * entry because its emptiness later tells a malformed value from a missing one. Options read
 * before the failing argument stay set.
 */
#include "app_options.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string_view>

namespace app {
namespace {

// Succeeds only when the whole text is a number of zero or more: "12" passes, while "", "12x" and
// "-1" fail. On false, `out` may already have changed; "-1" stores -1 before the range test
// rejects it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // std::stod throws when no number starts the text or the value is out of range; the catch
        // turns both into a plain false.
        try {
            size_t used = 0;
            out = static_cast<T>(std::stod(std::string(text), &used));
            return used == text.size() && out >= 0;
        } catch (...) {
            return false;
        }
    } else {
        // from_chars neither throws nor skips leading spaces. A value too large for T sets `ec`
        // and leaves `out` as it was.
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size() && out >= 0;
    }
}

#if ZG_DEVELOPER_TOOLS
/// Reads a script: one step a line, "FRAME press|move X Y", "FRAME release" or "FRAME shot FILE";
/// blank lines and lines starting with '#' are skipped. Steps run in frame order.
bool ReadScript(const std::string& file, std::vector<ScriptStep>& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "The script " + file + " cannot be read";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string frame, kind;
        // Extraction skips leading blanks, so an indented '#' also marks a comment. Once it
        // succeeds `frame` has at least one character, which makes the index valid.
        if (!(words >> frame) || frame[0] == '#') continue;
        ScriptStep step;
        // A bad frame number or a missing kind leaves `ok` false, so the branches below all fall
        // through to the last else.
        bool ok = ParseNumber(frame, step.frame) && (words >> kind);
        if (ok && (kind == "press" || kind == "move")) {
            step.kind = kind == "press" ? ScriptStep::Kind::Press : ScriptStep::Kind::Move;
            ok = static_cast<bool>(words >> step.x >> step.y);
        } else if (ok && kind == "release") {
            step.kind = ScriptStep::Kind::Release;
        } else if (ok && kind == "shot") {
            step.kind = ScriptStep::Kind::Shot;
            ok = static_cast<bool>(words >> step.file);
        } else {
            ok = false;
        }
        if (!ok) {
            error = file + ":" + std::to_string(number) + ": not a script step: " + line;
            return false;
        }
        out.push_back(step);
    }
    // Frame order lets the reader advance a single cursor. The stable sort keeps file order within
    // a frame: steps at 10, 5, 10 run as the second, the first, then the third.
    std::stable_sort(out.begin(), out.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
    return true;
}
#endif

}  // namespace

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop never
        // reads a value as an option.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = "Missing value after " + std::string(a);
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--software") {
            out.software = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            out.screenshotFile = std::string(v);
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, out.maxFrames)) {
                // Keeps the "Missing value" message if `value` has already set one.
                if (error.empty()) error = "--frames needs a whole number";
                return false;
            }
        } else if (a == "--seconds") {
            if (!value(v) || !ParseNumber(v, out.maxSeconds)) {
                if (error.empty()) error = "--seconds needs a number of seconds";
                return false;
            }
        } else if (a == "--data") {
            if (!value(v)) return false;
            out.dataFolder = std::string(v);
        } else if (a == "--assets") {
            if (!value(v)) return false;
            out.assetFolder = std::string(v);
#if ZG_DEVELOPER_TOOLS
        } else if (a == "--script") {
            // Both calls write their own message. A repeated --script adds its steps to the
            // earlier ones and the whole list is sorted again.
            if (!value(v) || !ReadScript(std::string(v), out.script, error)) return false;
#endif
        } else {
            error = "Unknown option " + std::string(a);
            return false;
        }
    }
    return true;
}

std::string Usage() {
    return "Usage: seating_puzzle [options]\n"
           "  --headless        run without a window (also when no display is available)\n"
           "  --software        draw with the software renderer\n"
           "  --screenshot FILE write the last frame as a PNG (needs the window)\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds\n"
           "  --data DIR        persistent data folder (default: ~/.local/share/seating-puzzle)\n"
           "  --assets DIR      asset folder (default: the source tree's assets/)\n"
#if ZG_DEVELOPER_TOOLS
           "  --script FILE     developer builds: finger steps and screenshots by frame, one a line\n"
           "                    (\"FRAME press|move X Y\", \"FRAME release\", \"FRAME shot FILE\"; window pixels)\n"
#endif
           "  --help            this text\n";
}

}  // namespace app
