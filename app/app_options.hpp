#pragma once
// Command-line options of the game.

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// One step of a developer script (`--script FILE`, developer builds only): at frame `frame`
/// the finger goes down, moves or comes up at window pixel (x, y) (origin top left, as in a
/// screenshot), or the frame is written as a PNG to `file`.
struct ScriptStep {
    enum class Kind { Press, Move, Release, Shot };
    int64_t frame = 0;
    Kind kind = Kind::Press;
    float x = 0;
    float y = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool help = false;
    int64_t maxFrames = 0;  // 0: no limit
    double maxSeconds = 0;  // 0: no limit
    std::string dataFolder;
    std::string assetFolder;
    std::string screenshotFile;  // written after the last frame
    bool software = false;       // SDL's software renderer
    std::vector<ScriptStep> script;  // developer builds: pointer steps and screenshots by frame
};

/// Parses the arguments; false with a message on a bad one.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
/// The --help text.
std::string Usage();

}  // namespace app
