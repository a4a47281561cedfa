// The three delayed-action helpers: their clocks, minimum waits, host checks, and how they end
// with their host.

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/time.hpp"
#include "testsupport/engine_fixture.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"

namespace {

using Zembra::ZembraUtils;

// A component with no behaviour of its own, there only to own the routines that the helpers start.
class Host : public eng::Component {};

// Gives each test an active node with one host and a shared counter, so the tests observe a
// delayed action only through how often it ran.
class DelayedAction : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = eng::Node::Create("Host");
        host = node->AddComponent<Host>();
        Step();
    }
    // Each call returns a separate function that adds to the same counter. When a test starts
    // several helpers, runs is their total and does not tell which one fired.
    std::function<void()> Count() {
        return [this] { ++runs; };
    }

    eng::Node* node = nullptr;
    Host* host = nullptr;
    int runs = 0;
};

// --- Each helper, started in a frame, then the host goes away before the action is due. ---

struct Helper {
    const char* name;
    std::function<void(eng::Component*, std::function<void()>)> start;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Helper& c, std::ostream* os) { *os << c.name; }

// All four wait about the same time, 0.5 s or 30 frames at 60 frames per second, so one frame
// schedule fits every row.
const Helper kHelpers[] = {
    {"UtilsDoAction", [](eng::Component* h, std::function<void()> a) { Utils::DoAction(h, std::move(a), 0.5f); }},
    {"UtilsDoActionDelayFrame",
     [](eng::Component* h, std::function<void()> a) { Utils::DoActionDelayFrame(h, std::move(a), 30); }},
    {"ZembraDoActionScaled",
     [](eng::Component* h, std::function<void()> a) { ZembraUtils::DoAction(h, std::move(a), 0.5f); }},
    {"ZembraDoActionReal",
     [](eng::Component* h, std::function<void()> a) { ZembraUtils::DoAction(h, std::move(a), 0.5f, true); }},
};

enum class Ending { None, DeactivateHost, DeactivateParent, DestroyHost, DisableHost };

// One way for the host to end, with `runs` telling whether the action is still expected
// afterwards.
struct EndCase {
    const char* name;
    Ending ending;
    bool runs;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEndings[] = {
    {"KeptActive", Ending::None, true},
    {"HostDeactivated", Ending::DeactivateHost, false},
    {"ParentDeactivated", Ending::DeactivateParent, false},
    {"HostDestroyed", Ending::DestroyHost, false},
    {"OnlyDisabled", Ending::DisableHost, true},  // disabling the component alone does not stop routines
};

// Crosses the 4 helpers with the 5 endings, which makes 20 tests.
class DelayedActionEnding : public DelayedAction,
                            public ::testing::WithParamInterface<std::tuple<Helper, EndCase>> {};

// The host is changed after 10 frames, when no action is due yet. 40 more frames bring the total
// to 50, well past the 30 that a wait takes, so an action that survived has run by then.
TEST_P(DelayedActionEnding, RunsOnlyWhileTheHostStaysActive) {
    const auto& [helper, ending] = GetParam();
    eng::Node* parent = eng::Node::Create("Parent");
    // The parent is there for the ParentDeactivated case, in which the host's own node is never
    // switched off itself.
    node->SetParent(parent);
    helper.start(host, Count());
    Steps(10);
    EXPECT_EQ(runs, 0);
    switch (ending.ending) {
        case Ending::None: break;
        case Ending::DeactivateHost: node->SetActive(false); break;
        case Ending::DeactivateParent: parent->SetActive(false); break;
        case Ending::DestroyHost: eng::Destroy(host); break;
        case Ending::DisableHost: host->SetEnabled(false); break;
    }
    Steps(40);
    // Reactivation comes after the due time, and the 5 frames that follow would expose a routine
    // that had merely been paused.
    if (ending.ending == Ending::DeactivateHost) node->SetActive(true);  // coming back does not revive it
    if (ending.ending == Ending::DeactivateParent) parent->SetActive(true);
    Steps(5);
    EXPECT_EQ(runs, ending.runs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Helpers, DelayedActionEnding,
                         ::testing::Combine(::testing::ValuesIn(kHelpers), ::testing::ValuesIn(kEndings)),
                         [](const auto& p) {
                             // Gives names such as "UtilsDoAction_HostDestroyed". GoogleTest needs
                             // them unique and made of letters, digits and underscores, so the
                             // names in both tables must stay that way.
                             return std::string(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).name;
                         });

// --- Clocks and minimum waits ---

TEST_F(DelayedAction, UtilsDoActionWaitsScaledTimeFrozenWhileThePauseLasts) {
    Utils::DoAction(host, Count(), 0.5f);
    eng::Time::SetTimeScale(0);
    // 120 frames are 2 s of real time, four times the wait, yet no scaled time has passed.
    Steps(120);
    EXPECT_EQ(runs, 0);
    eng::Time::SetTimeScale(1);
    // 29 frames are about 0.483 s, just short of 0.5. The two further frames reach 0.517 s, one
    // more than needed, so rounding in the summed frame times cannot decide the result.
    Steps(29);
    EXPECT_EQ(runs, 0);
    Steps(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedAction, ZembraDoActionOnRealTimeCompletesWhileThePauseLasts) {
    eng::Time::SetTimeScale(0);
    eng::RoutineHandle real = ZembraUtils::DoAction(host, Count(), 0.5f, true);
    // The two calls differ only in the clock flag, so a count of 1 after 31 frames can come only
    // from the real-time one; the handles confirm which it was.
    eng::RoutineHandle scaled = ZembraUtils::DoAction(host, Count(), 0.5f, false);
    EXPECT_TRUE(real.IsRunning());
    EXPECT_TRUE(scaled.IsRunning());
    Steps(31);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(real.IsRunning());
    EXPECT_TRUE(scaled.IsRunning());
}

TEST_F(DelayedAction, AWaitOfZeroSecondsLastsUntilTheNextFrame) {
    Utils::DoAction(host, Count(), 0);
    ZembraUtils::DoAction(host, Count(), 0, true);
    // A negative wait behaves like zero: the action does not run inside the call but in the next
    // frame.
    ZembraUtils::DoAction(host, Count(), -1);
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 3);
}

TEST_F(DelayedAction, DelayFrameCountsFramesAndRunsAtOnceForZeroOrLess) {
    Utils::DoActionDelayFrame(host, Count(), 2);
    Step();
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 1);
    // Zero frames run the action inside the call, with no step needed. No routine is started on
    // this path, which is why the null host below is accepted.
    Utils::DoActionDelayFrame(host, Count(), 0);
    EXPECT_EQ(runs, 2);
    Utils::DoActionDelayFrame(nullptr, Count(), -3);  // needs no host
    EXPECT_EQ(runs, 3);
}

TEST_F(DelayedAction, AnEmptyActionIsWaitedForAndSkipped) {
    Utils::DoAction(host, nullptr, 0);
    Utils::DoActionDelayFrame(host, nullptr, 1);
    // With no wait the empty function is reached inside the call itself. Calling an empty
    // std::function throws std::bad_function_call, so it has to be tested first.
    Utils::DoActionDelayFrame(host, nullptr, 0);
    eng::RoutineHandle h = ZembraUtils::DoAction(host, nullptr, 0);
    // The empty action does not shorten the wait: the routine lives until the next frame like any
    // other.
    EXPECT_TRUE(h.IsRunning());
    Step();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(host->RunningRoutineCount(), 0);
}

// --- Host checks ---

TEST_F(DelayedAction, UtilsDoActionDoesNotCheckTheHostSoTheEngineRefusesAnInactiveOne) {
    node->SetActive(false);
    eng::LogCapture log;
    Utils::DoAction(host, Count(), 0);
    // The refusal is an error line, not an exception. The log adds up, so the null host below
    // brings the count to 2.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    Utils::DoAction(nullptr, Count(), 0);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 2u);
    // The refused routine was never started, so waking the host later does not run it.
    node->SetActive(true);
    Steps(3);
    EXPECT_EQ(runs, 0);

    host->SetEnabled(false);  // a disabled host on an active node still hosts it
    Utils::DoAction(host, Count(), 0);
    Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(DelayedAction, ZembraDoActionStartsNothingOnAMissingInactiveOrDisabledHost) {
    eng::Node* other = eng::Node::Create("Other");
    Host* inactive = other->AddComponent<Host>();
    other->SetActive(false);
    Host* disabled = node->AddComponent<Host>();
    disabled->SetEnabled(false);
    Host* dying = node->AddComponent<Host>();
    // Destroy rather than DestroyImmediate, and no frame before the loop, because the loop still
    // passes this pointer to the helper.
    eng::Destroy(dying);

    eng::LogCapture log;
    // The casts give the braced list a single element type, without which the loop could not
    // deduce it.
    for (eng::Component* h : {static_cast<eng::Component*>(nullptr), static_cast<eng::Component*>(inactive),
                               static_cast<eng::Component*>(disabled), static_cast<eng::Component*>(dying)}) {
        eng::RoutineHandle handle = ZembraUtils::DoAction(h, Count(), 0, true);
        EXPECT_FALSE(handle.IsRunning());
        // The handle is empty, which differs from a handle whose routine has finished.
        EXPECT_EQ(handle.Control(), nullptr);
    }
    // Unlike Utils::DoAction, this helper turns such hosts down without a log line.
    EXPECT_EQ(log.Lines().size(), 0u);
    // Making two of the hosts fit again shows that their actions were dropped, not kept for later.
    other->SetActive(true);
    disabled->SetEnabled(true);
    Steps(3);
    EXPECT_EQ(runs, 0);
}

}  // namespace
