// Actions: the dispatcher (one queued action examined per frame), the main-thread pump (one
// action per frame), repeat periods measured from the end of a run, the start-up gate, unit
// actions and the blocking HTTP request against a loopback peer.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/testpeer/test_peer.hpp"
#include "publisher_sdk/core/http_request.hpp"
#include "publisher_sdk/core/main_thread_action.hpp"
#include "publisher_sdk/core/repeat_action.hpp"
#include "publisher_sdk/core/unit_action.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "publisher_sdk/core/wait_init.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;
using namespace std::chrono_literals;
using sdktest::Eventually;
using testsupport::Journal;

// Scheduled actions wait in VAction::ActionQueue until the dispatcher examines them in a frame and
// passes a runnable one to a worker; main-thread actions then go on to
// VThreadService::MainThreadActions for the pump. Step drives the frames, while Eventually waits
// for workers, whose timing no frame decides, so state shared with them is atomic or locked. The
// HTTP tests need no queue: they invoke requests directly and check the result, the error and what
// the local peer received.
class SdkActions : public sdktest::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // Only the start-up test calls VesmarMain::Init, so the parts the actions depend on are
        // brought up here by hand.
        VGameObj::Instance();
        VThreadService::Init();
        VAction::InitVAction();
    }
};

TEST_F(SdkActions, TwoMainThreadActionsQueuedInOneFrameRunOnTwoFramesInOrder) {
    auto a = std::make_shared<MainThreadAction>([&] { j.push_back("a"); });
    auto b = std::make_shared<MainThreadAction>([&] { j.push_back("b"); });
    std::thread worker([&] {
        a->Invoke();
        b->Invoke();
    });
    // Joining first guarantees that both actions are queued, a before b, and that reading the
    // journal does not race with the worker.
    worker.join();
    EXPECT_TRUE(j.empty()) << "invoked off the main thread, they wait for the pump";
    Step();
    EXPECT_EQ(j, (Journal{"a"}));
    Step();
    EXPECT_EQ(j, (Journal{"a", "b"}));
    EXPECT_TRUE(a->Done() && b->Done());

    auto inline_ = std::make_shared<MainThreadAction>([&] { j.push_back("inline"); });
    inline_->Invoke();
    EXPECT_EQ(j.back(), "inline") << "on the main thread it runs at once";
}

TEST_F(SdkActions, ScheduledMainThreadActionsHopThroughAWorkerAndThePump) {
    std::atomic<uint64_t> ranOn{0};
    auto action = std::make_shared<MainThreadAction>([&] { ranOn = eng::CurrentThreadId().Value(); });
    action->Schedule();
    Step();  // the dispatcher hands it to a worker, which queues it for the main thread
    // The worker may take longer than a frame, so the test waits until the action is queued;
    // stepping too early would let the pump find nothing.
    ASSERT_TRUE(Eventually([] { return VThreadService::MainThreadActions.Count() == 1; }));
    EXPECT_FALSE(action->Done());
    Step();  // the pump runs it
    EXPECT_TRUE(action->Done());
    EXPECT_EQ(ranOn.load(), eng::CurrentThreadId().Value());
}

TEST_F(SdkActions, BeforeTheMainThreadIsKnownAMainThreadActionAlwaysQueues) {
    // With the main thread forgotten, even a call from the test's own thread cannot count as being
    // on it.
    VThreadService::ResetForTests();
    auto action = std::make_shared<MainThreadAction>([&] { j.push_back("ran"); });
    action->Invoke();
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(VThreadService::MainThreadActions.Count(), 1u);
}

// An action whose readiness the test switches.
class Gated : public StartAction {
public:
    Gated(Journal& j, std::string name, bool ready) : j_(j), name_(std::move(name)), ready_(ready) {}
    std::exception_ptr Exception() const override { return nullptr; }
    bool Done() const override { return done_; }
    // Runs on a worker, so it touches only the atomic flag; the journal is written in CanInvoke
    // alone.
    void Invoke() override { done_ = true; }
    bool CanInvoke() const override {
        j_.push_back("examined " + name_);
        return ready_;
    }

private:
    Journal& j_;
    std::string name_;
    bool ready_;
    std::atomic<bool> done_{false};
};

TEST_F(SdkActions, TheDispatcherExaminesOneActionPerFrameAndRequeuesOneThatMayNotRun) {
    auto waiting = std::make_shared<Gated>(j, "waiting", false);
    auto ready = std::make_shared<Gated>(j, "ready", true);
    waiting->Schedule();
    ready->Schedule();
    Step();
    EXPECT_EQ(j, (Journal{"examined waiting"}));
    Step();
    EXPECT_EQ(j, (Journal{"examined waiting", "examined ready"}));
    // The refused action went to the back of the queue after the first frame, behind "ready", so
    // its second turn comes only now.
    Step();
    EXPECT_EQ(j, (Journal{"examined waiting", "examined ready", "examined waiting"}));
    ASSERT_TRUE(Eventually([&] { return ready->Done(); }));
    // What remains is "waiting", put back again; "ready" left the queue when it was run.
    EXPECT_EQ(VAction::ActionQueue.Count(), 1u);
}

TEST_F(SdkActions, ARepeatActionWaitsItsPeriodFromTheEndOfTheLastRun) {
    std::mutex m;
    std::condition_variable cv;
    // Holds the first run open until the test has moved the clock. It stays true afterwards, so
    // the second run ends without waiting.
    bool open = false;
    std::vector<int64_t> starts, ends;
    auto repeat = std::make_shared<RepeatAction>(
        [&] {
            std::unique_lock lock(m);
            starts.push_back(VTime::CurrentTimeMillis());
            cv.notify_all();
            // Waiting releases the mutex, which lets the test read `starts` while the run is still
            // in progress.
            cv.wait(lock, [&] { return open; });
            ends.push_back(VTime::CurrentTimeMillis());
        },
        eng::TimeSpan(0, 0, 15));
    repeat->Schedule();
    Step();  // the first run is due at once
    {
        std::unique_lock lock(m);
        // The clock may move only after the run has noted its start; otherwise the 5 s would not
        // fall inside the run.
        ASSERT_TRUE(cv.wait_for(lock, 5s, [&] { return starts.size() == 1; }));
    }
    engine().RunFor(5.0, 0.5);  // the run takes 5 s
    {
        std::lock_guard lock(m);
        open = true;
    }
    cv.notify_all();
    // The action returns to the queue after its run has ended, so this wait also ensures that the
    // end time and the next due time are set before they are read.
    ASSERT_TRUE(Eventually([&] { return VAction::ActionQueue.Count() == 1; }));
    const int64_t firstEnd = [&] {
        std::lock_guard lock(m);
        return ends.at(0);
    }();
    // The period of 15 s in milliseconds, counted from the end.
    EXPECT_EQ(repeat->InvokableTime(), firstEnd + 15000);

    engine().RunFor(14.5, 0.5);  // 19.5 s after the first start, 14.5 s after its end
    {
        std::lock_guard lock(m);
        EXPECT_EQ(starts.size(), 1u) << "a period from the start would have run it already";
    }
    // Counted from the first start, the run ended at 5 s and the next is due at 20 s. This brings
    // the clock from 19.5 s to 20.5 s.
    engine().RunFor(1.0, 0.5);
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(m);
        return ends.size() == 2;
    }));
    std::lock_guard lock(m);
    // Not an exact match, because the clock moves in steps of 0.5 s and the run starts in a frame
    // at or after the due time.
    EXPECT_GE(starts[1], firstEnd + 15000);
    ASSERT_TRUE(Eventually([] { return VAction::ActionQueue.Count() == 1; })) << "it schedules itself again";
}

TEST_F(SdkActions, AWaitInitActionRunsOnlyOnceTheStartUpHasSucceeded) {
    std::atomic<int> runs{0};
    // No variable keeps the action, so the queue's shared ownership is what holds it alive until
    // it runs.
    std::make_shared<WaitInit>([&] { ++runs; })->Schedule();
    Steps(5);
    EXPECT_EQ(runs.load(), 0);

    // A listener that throws is enough to make the start-up end as Failed.
    auto token = VesmarMain::OnInitComplete.Add([](const void*, const VEventArgs&) { throw std::runtime_error("x"); });
    VesmarMain::Init();
    ASSERT_EQ(VesmarMain::InitState(), ExecState::Failed);
    Steps(5);
    EXPECT_EQ(runs.load(), 0) << "never while the start-up has failed";

    // Without the throwing listener a second Init succeeds, so a failed start-up can be tried
    // again, and the action queued before the failure is still waiting.
    VesmarMain::OnInitComplete.Remove(token);
    VesmarMain::Init();
    ASSERT_TRUE(VesmarMain::InitComplete());
    Step();
    ASSERT_TRUE(Eventually([&] { return runs.load() == 1; }));
    EXPECT_EQ(VAction::ActionQueue.Count(), 0u);
}

TEST_F(SdkActions, AThrowingUnitActionKeepsItsErrorAndIsNeverDone) {
    UnitAction failing([] { throw std::runtime_error("broken"); });
    failing.Invoke();
    // A failed action never reports Done, so code that waits for Done alone would wait forever;
    // Exception() has to be looked at too.
    EXPECT_FALSE(failing.Done());
    EXPECT_EQ(DescribeException(failing.Exception()), "broken");
    UnitAction fine([] {});
    fine.Invoke();
    EXPECT_TRUE(fine.Done());
    EXPECT_EQ(fine.Exception(), nullptr);
}

TEST_F(SdkActions, AnActionNotOwnedBySharedPtrIsRefused) {
    eng::LogCapture capture;
    UnitAction loose([] {});
    // The queue needs shared ownership, which an object on the stack cannot give. The call logs an
    // error and queues nothing; it does not throw.
    loose.Schedule();
    EXPECT_EQ(VAction::ActionQueue.Count(), 0u);
    EXPECT_TRUE(capture.Contains("std::make_shared", eng::LogLevel::Error));
}

// ---- HTTP ----

class SdkHttpRequest : public sdktest::SdkTest {
protected:
    eng::TestPeer peer_;
};

TEST_F(SdkHttpRequest, RepliesSortIntoResultsAndErrorTexts) {
    struct Case {
        const char* name;
        eng::PeerReply reply;
        // No value means that the request must fail, and Done() is expected to agree with that.
        std::optional<std::string> result;
        // Compared as a prefix, since further text may follow. Empty means that no exception may
        // be set.
        std::string error;
    };
    // For an HTTP error the text is the status name directly followed by the body, so 404 with "x"
    // gives "NotFoundx". A code without a name gives its digits, as 499 does.
    const Case cases[] = {
        {"ok", eng::PeerReply::Json(R"({"a":1})"), R"({"a":1})", ""},
        {"created", eng::PeerReply::Text("made", 201), "made", ""},
        {"not found", eng::PeerReply::Error(404, "x"), std::nullopt, "NotFoundx"},
        {"server error", eng::PeerReply::Error(500, "boom"), std::nullopt, "InternalServerErrorboom"},
        {"no name", eng::PeerReply::Error(499, ""), std::nullopt, "499"},
        {"dropped", eng::PeerReply::Drop(), std::nullopt, "ConnectionError"},
    };
    for (const auto& c : cases) {
        peer_.Reply("/p", c.reply);
        auto request = std::make_shared<HttpRequest>();
        request->RequestType = eng::HttpMethod::Post;
        request->URL = peer_.Url("/p");
        request->JsonBody = "{}";
        EXPECT_EQ(request->InvokeAndGet(), c.result) << c.name;
        EXPECT_EQ(request->Done(), c.result.has_value()) << c.name;
        if (c.error.empty()) {
            EXPECT_EQ(request->Exception(), nullptr) << c.name;
        } else {
            EXPECT_TRUE(DescribeException(request->Exception()).starts_with(c.error))
                << c.name << ": " << DescribeException(request->Exception());
        }
    }
}

TEST_F(SdkHttpRequest, RedirectsAreHeldToTheEndpointRuleAndABodyIsNotRepeatedToAnotherHost) {
    eng::TestPeer other;
    other.Reply("/p", eng::PeerReply::Json(R"({"from":"other"})"));
    peer_.Reply("/same", eng::PeerReply::Json(R"({"from":"same"})"));
    // The port belongs to the second peer, so its request count shows whether a redirect was
    // really followed.
    const std::string otherHost = "http://localhost:" + std::to_string(other.Port()) + "/p";
    struct Case {
        const char* name;
        eng::PeerReply reply;
        std::optional<std::string> result;
        size_t otherRequests;
    };
    // 307 and 308 ask the client to repeat the method and the body, so they are refused towards
    // another host and followed on the same one. 303 asks for a GET without a body, so it may go
    // to the other loopback host.
    const Case cases[] = {
        {"to a host that is not an endpoint", eng::PeerReply::Redirect("http://example.invalid/p", 302), std::nullopt, 0},
        {"307 to another host", eng::PeerReply::Redirect(otherHost, 307), std::nullopt, 0},
        {"308 to another host", eng::PeerReply::Redirect(otherHost, 308), std::nullopt, 0},
        {"307 on the same host", eng::PeerReply::Redirect(peer_.Url("/same"), 307), R"({"from":"same"})", 0},
        {"303 to another loopback host, without the body", eng::PeerReply::Redirect(otherHost, 303), R"({"from":"other"})", 1},
    };
    for (const auto& c : cases) {
        other.ClearRequests();
        peer_.Reply("/p", c.reply);
        HttpRequest request;
        request.RequestType = eng::HttpMethod::Post;
        request.URL = peer_.Url("/p");
        request.JsonBody = R"({"secret":1})";
        eng::LogCapture quiet;
        EXPECT_EQ(request.InvokeAndGet(), c.result) << c.name;
        // A count of 0 shows that the refusal comes before anything is sent, not after a reply.
        EXPECT_EQ(other.RequestCount(), c.otherRequests) << c.name;
        for (const auto& seen : other.Requests()) EXPECT_EQ(seen.body, "") << c.name;
    }
}

TEST_F(SdkHttpRequest, ABlankBodyIsNotSentAndHeadersAre) {
    peer_.Reply("/p", eng::PeerReply::Text("ok"));
    // Absent, empty and whitespace-only bodies must behave alike; only the last one is real
    // content.
    for (std::optional<std::string> body : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>(" \n\t"), std::optional<std::string>("{\"k\":1}")}) {
        // Clearing in each round makes the request at index 0 the one just sent.
        peer_.ClearRequests();
        HttpRequest request;
        request.RequestType = eng::HttpMethod::Post;
        request.URL = peer_.Url("/p");
        request.JsonBody = body;
        request.Headers = std::map<std::string, std::string>{{"X-Probe", "1"}};
        request.Invoke();
        ASSERT_TRUE(request.Done());
        const auto got = peer_.Requests().at(0);
        EXPECT_EQ(got.Header("X-Probe"), "1");
        if (body && body->starts_with("{")) {
            EXPECT_EQ(got.body, *body);
            EXPECT_EQ(got.Header("Content-Type"), "application/json; charset=utf-8");
        } else {
            EXPECT_EQ(got.body, "") << "blank bodies are left out";
            EXPECT_EQ(got.Header("Content-Type").find("json"), std::string::npos);
        }
    }
}

TEST_F(SdkHttpRequest, AStalledReplyEndsAtTheTimeOutAndAClosedPortFailsToConnect) {
    peer_.Reply("/stall", eng::PeerReply::Stall());
    HttpRequest stalled;
    stalled.URL = peer_.Url("/stall");
    stalled.Timeout = eng::TimeSpan::FromMilliseconds(300);
    // Checked on a fresh request, because the stalled one has its limit cut from 100 s to 300 ms.
    EXPECT_EQ(HttpRequest().Timeout, eng::TimeSpan(0, 0, 100));
    stalled.Invoke();
    EXPECT_FALSE(stalled.Done());
    try {
        // An exception_ptr can be inspected only by rethrowing it. An error of another type would
        // pass the catch and fail the test.
        std::rethrow_exception(stalled.Exception());
    } catch (const HttpRequestException& e) {
        EXPECT_TRUE(e.TimedOut());
        // No reply arrived, so there is no HTTP status to report.
        EXPECT_EQ(e.Status(), 0);
        EXPECT_TRUE(std::string(e.what()).starts_with("Cancelled")) << e.what();
    }

    std::string closed;
    {
        // The peer lives just long enough to supply an address; leaving the scope closes its port,
        // and the copied URL then points to nobody.
        eng::TestPeer gone;
        closed = gone.Url("/p");
    }
    HttpRequest refused;
    refused.URL = closed;
    refused.Invoke();
    EXPECT_FALSE(refused.Done());
    EXPECT_TRUE(DescribeException(refused.Exception()).starts_with("ConnectionError"));
}

// Names of several words are run together, and an unnamed code such as 599 comes back as its
// digits, the rule behind the error texts above.
TEST(SdkHttpStatusNames, OneWordNamesAndCodesWithoutOne) {
    EXPECT_EQ(HttpStatusName(404), "NotFound");
    EXPECT_EQ(HttpStatusName(500), "InternalServerError");
    EXPECT_EQ(HttpStatusName(203), "NonAuthoritativeInformation");
    EXPECT_EQ(HttpStatusName(599), "599");
}

}  // namespace
