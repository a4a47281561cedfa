#pragma once
// Command-line options of the game.

#include <cstdint>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool help = false;
    int64_t maxFrames = 0;  // 0: no limit
    double maxSeconds = 0;  // 0: no limit
    std::string dataFolder;
    std::string assetFolder;
    std::string screenshotFile;  // written after the last frame
    bool software = false;       // SDL's software renderer
};

/// Parses the arguments; false with a message on a bad one.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
/// The --help text.
std::string Usage();

}  // namespace app
