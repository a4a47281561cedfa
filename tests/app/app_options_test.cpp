// The command line: the developer script's steps are read in frame order, and a script line
// that is not a step is refused with its file and line named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app_options.hpp"

#if ZG_DEVELOPER_TOOLS
namespace {

// Both tests feed script text through the real command line: it is written to a temporary file,
// passed to app::ParseOptions as the value of --script, and removed before the result returns.
// Steps land in `out`, a refusal's message in `error`.
bool Parse(const std::string& scriptText, app::Options& out, std::string& error) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "zg-app-options-test.script";
    // The unnamed stream closes at the end of this statement, so the text is flushed before
    // ParseOptions opens the file.
    std::ofstream(file) << scriptText;
    // argv needs writable char pointers, so these strings must outlive the call.
    std::string arg0 = "seating_puzzle", arg1 = "--script", arg2 = file.string();
    char* argv[] = {arg0.data(), arg1.data(), arg2.data()};
    const bool ok = app::ParseOptions(3, argv, out, error);
    std::filesystem::remove(file);
    return ok;
}

TEST(AppOptions, AScriptIsReadInFrameOrder) {
    app::Options options;
    std::string error;
    // Six lines give four steps, as the comment and the blank line add none; frames 20, 10, 10, 30
    // come out as 10, 10, 20, 30.
    ASSERT_TRUE(Parse("# a road\n\n20 release\n10 press 5 6.5\n10 move 7 8\n30 shot out.png\n", options, error)) << error;
    using K = app::ScriptStep::Kind;
    ASSERT_EQ(options.script.size(), 4u);
    EXPECT_EQ(options.script[0].frame, 10);
    EXPECT_EQ(options.script[0].kind, K::Press);  // steps of one frame keep their order
    EXPECT_FLOAT_EQ(options.script[0].y, 6.5f);
    EXPECT_EQ(options.script[1].kind, K::Move);
    EXPECT_EQ(options.script[2].kind, K::Release);
    EXPECT_EQ(options.script[3].kind, K::Shot);
    EXPECT_EQ(options.script[3].file, "out.png");
}

TEST(AppOptions, ALineThatIsNotAStepIsRefused) {
    for (const char* line : {"10 press 5", "ten release", "-1 release", "10 jump", "10 shot", "10 move x 3"}) {
        app::Options options;
        std::string error;
        EXPECT_FALSE(Parse(std::string("5 release\n") + line + "\n", options, error)) << line;
        EXPECT_NE(error.find(":2: not a script step"), std::string::npos) << line << ": " << error;
    }
    app::Options options;
    std::string error;
    // Parse would create its file, so the unreadable path goes to ParseOptions directly.
    std::string arg0 = "seating_puzzle", arg1 = "--script", arg2 = "/nonexistent/road.script";
    char* argv[] = {arg0.data(), arg1.data(), arg2.data()};
    EXPECT_FALSE(app::ParseOptions(3, argv, options, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace
#endif
