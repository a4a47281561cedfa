/*
 * Checks that CallLogged runs a callable, returns true if it finished, and otherwise swallows
 * whatever it threw, logs one error under the given name and returns false.
 */
#include "engine/core/call_logged.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/log.hpp"

namespace {

TEST(Core_CallLogged, ReportsWhetherTheCallRanCleanlyAndLogsWhatItThrewUnderItsName) {
    struct Case {
        const char* name;
        std::function<void()> fn;
        bool clean;
        const char* logged;  // null: nothing logged
    };
    const Case cases[] = {
        {"returns", [] {}, true, nullptr},
        {"std exception", [] { throw std::runtime_error("boom"); }, false, "hook threw: boom"},
        {"int", [] { throw 42; }, false, "hook threw an unknown exception"},
        {"string literal", [] { throw "text"; }, false, "hook threw an unknown exception"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new capture per case keeps the error count from adding up across cases.
        eng::LogCapture log;
        EXPECT_EQ(eng::CallLogged("hook", tc.fn), tc.clean);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), tc.logged ? 1u : 0u);
        if (tc.logged) {
            EXPECT_TRUE(log.Contains(tc.logged, eng::LogLevel::Error));
        }
    }
}

// The name may be a callable, so a caller on a frequent path pays for building the text only after
// a failure. The counter stays at 0 through the clean call and reaches 1 with the throwing one.
TEST(Core_CallLogged, ANameGivenAsACallableIsBuiltOnlyWhenSomethingWasThrown) {
    int built = 0;
    auto name = [&] {
        ++built;
        return std::string("costly name");
    };
    eng::LogCapture log;
    EXPECT_TRUE(eng::CallLogged(name, [] {}));
    EXPECT_EQ(built, 0);
    EXPECT_FALSE(eng::CallLogged(name, [] { throw 1; }));
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(log.Contains("costly name threw an unknown exception", eng::LogLevel::Error));
}

}  // namespace
