// Polled requests: delivery inside the frame loop, routines awaiting them, cancellation,
// owners that go away, the client's shutdown, the process-wide abort and concurrent callers.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/testpeer/test_peer.hpp"
#include "http_fixture.hpp"
#include "testsupport/raises.hpp"

namespace {

using testsupport::Journal;

// An empty component, enough to own callbacks and to run routines.
class Host : public eng::Component {};

class Http_Polled : public httptest::HttpTest {
protected:
    // A polled request that a stalling peer has received and holds, with a callback that
    // records whether it ever ran.
    struct Held {
        eng::HttpHandle handle;
        eng::Task<eng::HttpResult> task;
        // Shared with the callback, which holds its own reference, so the flag stays valid however
        // long the callback is kept and wherever Held is moved.
        std::shared_ptr<bool> called = std::make_shared<bool>(false);
    };
    Held HoldRequest(eng::TestPeer& peer) {
        peer.Reply("/hold", eng::PeerReply::Stall());
        Held held;
        held.handle = client_->SendAsync(eng::HttpRequest::Get(peer.Url("/hold")));
        held.handle.OnComplete([called = held.called](const eng::HttpResult&) { *called = true; });
        held.task = held.handle.AsTask();
        // Waits until the peer has the request, so that a later cancel meets one in flight and not
        // one still to be sent. The count must start at zero, so pass a fresh peer.
        EXPECT_TRUE(StepUntil([&] { return peer.RequestCount() == 1; }));
        return held;
    }
};

TEST_F(Http_Polled, DeliversInEarlyUpdateThroughCallbacksAndTaskNeverInsideSendAsync) {
    eng::TestPeer peer;
    peer.Reply("/ok", eng::PeerReply::Text("fine"));
    // These two hooks bracket the delivery: their journal entries show that it falls after Input
    // and before BeforeUpdate.
    engine().AddFrameHook(eng::FramePhase::Input, [&] { j.push_back("input"); });
    engine().AddFrameHook(eng::FramePhase::BeforeUpdate, [&] { j.push_back("update"); });

    eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get(peer.Url("/ok")));
    handle.OnComplete([&](const eng::HttpResult& r) { j.push_back("callback " + r.body); });
    handle.AsTask().OnComplete([&](const eng::Task<eng::HttpResult>& t) { j.push_back("task " + t.Result()->body); });
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    ASSERT_GE(j.size(), 5u);
    // Earlier frames add their own "input" and "update" entries, so only the last four are
    // compared. They also fix the order within a delivery: callbacks first, then the task.
    EXPECT_EQ((Journal(j.end() - 4, j.end())), (Journal{"input", "callback fine", "task fine", "update"}));
    EXPECT_EQ(client_->PendingCount(), 0u);

    // Registered after delivery: runs at once.
    bool late = false;
    handle.OnComplete([&](const eng::HttpResult&) { late = true; });
    EXPECT_TRUE(late);

    // A request refused before sending still waits for the next poll.
    eng::HttpHandle refused = client_->SendAsync(eng::HttpRequest::Get("ftp://127.0.0.1/x"));
    // Because even a refusal is delivered later, a caller can add its callbacks in the usual way
    // after SendAsync returns.
    EXPECT_FALSE(refused.IsDone());
    Step();
    EXPECT_TRUE(refused.IsDone());
    EXPECT_EQ(refused.Result().outcome, eng::HttpOutcome::ConnectionError);
}

// The URL is taken by value because the coroutine goes on after the caller's temporary string is
// gone. The client and the journal are references and must outlive the routine.
eng::Routine Login(eng::HttpClient& client, std::string url, Journal& j) {
    j.push_back("sending");
    const eng::HttpRequest request = eng::HttpRequest::PostForm(url, eng::HttpFields{{"RequestLogin", "p"}});
    std::optional<eng::HttpResult> r = co_await client.SendTask(request);
    j.push_back(std::string(eng::ToString(r->outcome)) + " " + r->body);
}

TEST_F(Http_Polled, ARoutineAwaitsTheResult) {
    eng::TestPeer peer;
    peer.Reply("/game/request", eng::PeerReply::Json(R"({"er":""})"));
    Host* host = eng::Node::Create("session")->AddComponent<Host>();
    host->StartRoutine(Login(*client_, peer.Url("/game/request"), j));
    // The routine runs up to its first co_await inside StartRoutine, before any frame is stepped.
    // The second entry appears only when a later frame resumes it with the result.
    EXPECT_EQ(j, (Journal{"sending"}));
    ASSERT_TRUE(StepUntil([&] { return j.size() == 2; }));
    EXPECT_EQ(j.back(), R"(Success {"er":""})");
}

TEST_F(Http_Polled, CancelDropsCallbacksAndCompletesTheTaskAsCancelled) {
    eng::TestPeer peer;
    auto [handle, task, called] = HoldRequest(peer);

    handle.Cancel();
    // The handle changes inside Cancel itself, while the task waits for a poll.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result().outcome, eng::HttpOutcome::Cancelled);
    // On a delivered request a late callback runs at once; on a cancelled one it must be dropped
    // like the earlier ones. Both share the flag checked below.
    handle.OnComplete([called = called](const eng::HttpResult&) { *called = true; });
    EXPECT_FALSE(task.IsDone()) << "the task completes in the next poll, not inside Cancel";
    Step();
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result()->outcome, eng::HttpOutcome::Cancelled);
    // Extra frames give a stray delivery the chance to show itself.
    Steps(3);
    EXPECT_FALSE(*called);
    handle.Cancel();  // again: nothing happens
    EXPECT_EQ(client_->PendingCount(), 0u);
}

TEST_F(Http_Polled, ACallbackOfAnOwnerThatIsGoneIsSkipped) {
    eng::TestPeer peer;
    // The delayed reply and the lack of any step before DestroyImmediate ensure that the owner is
    // gone before delivery.
    peer.Reply("/slow", eng::PeerReply::Text("late").After(std::chrono::milliseconds(30)));
    Host* owner = eng::Node::Create("popup")->AddComponent<Host>();
    Host* stays = eng::Node::Create("manager")->AddComponent<Host>();
    eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get(peer.Url("/slow")));
    handle.OnComplete(*owner, [&](const eng::HttpResult&) { j.push_back("popup"); });
    handle.OnComplete(*stays, [&](const eng::HttpResult&) { j.push_back("manager"); });
    handle.OnComplete([&](const eng::HttpResult&) { j.push_back("plain"); });
    eng::DestroyImmediate(owner->GetNode());
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    // The callback without an owner still runs, and those that remain keep their order of
    // registration.
    EXPECT_EQ(j, (Journal{"manager", "plain"}));
}

TEST_F(Http_Polled, DestroyingTheClientCancelsWhatIsInFlight) {
    eng::TestPeer peer;
    auto [handle, task, called] = HoldRequest(peer);

    client_.reset();
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(handle.Result().outcome, eng::HttpOutcome::Cancelled);
    EXPECT_NE(handle.Result().error.find("shut down"), std::string::npos);
    // No frame is stepped before this check: the destructor has to complete the task itself, as
    // there will be no further poll of this client. After a plain Cancel the task waits for the
    // next one.
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result()->outcome, eng::HttpOutcome::Cancelled);
    Steps(2);  // the attached hook outlives the client harmlessly
    EXPECT_FALSE(*called);
    // A handle may outlive its client, and cancelling it then must do no harm.
    handle.Cancel();
}

TEST_F(Http_Polled, ACallbackAddedByACallbackOfTheSameRequestRunsToo) {
    Host* owner = eng::Node::Create("popup")->AddComponent<Host>();
    // The unsupported scheme is refused without a connection, so the test needs no peer and one
    // Step delivers the result.
    eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get("ftp://127.0.0.1/x"));
    handle.OnComplete([&](const eng::HttpResult&) {
        j.push_back("first");
        // Added while the delivery is under way. Neither callback may be lost, and the owned one
        // must run as well as the plain one.
        handle.OnComplete([&](const eng::HttpResult&) { j.push_back("plain"); });
        handle.OnComplete(*owner, [&](const eng::HttpResult&) { j.push_back("owned"); });
    });
    Step();
    EXPECT_EQ(j, (Journal{"first", "plain", "owned"}));
}

TEST_F(Http_Polled, ACallbackThatDestroysTheClientStopsTheOtherDeliveries) {
    // Both requests are refused, so both results are due in the same poll, and the first callback
    // runs while the second is still waiting.
    eng::HttpHandle first = client_->SendAsync(eng::HttpRequest::Get("ftp://127.0.0.1/a"));
    eng::HttpHandle second = client_->SendAsync(eng::HttpRequest::Get("ftp://127.0.0.1/b"));
    first.OnComplete([&](const eng::HttpResult&) {
        j.push_back("first");
        // Destroys the client from within its own poll. The second request then counts as
        // cancelled: its callback is dropped, but its task still completes so that nothing
        // awaiting it hangs.
        client_.reset();
    });
    second.OnComplete([&](const eng::HttpResult&) { j.push_back("second"); });
    auto secondTask = second.AsTask();
    Step();
    EXPECT_EQ(j, (Journal{"first"}));
    ASSERT_TRUE(secondTask.IsDone());
    EXPECT_EQ(secondTask.Result()->outcome, eng::HttpOutcome::Cancelled);
}

// AbortAll is process-wide; make sure a failing test does not leave it on for the others.
struct ResumeOnExit {
    ~ResumeOnExit() { eng::HttpClient::ResumeAfterAbort(); }
};

TEST_F(Http_Polled, AbortAllCancelsBlockingAndPolledRequestsUntilResumed) {
    // The destructor also runs when an ASSERT leaves the test early. On the normal path the abort
    // has already been lifted by then.
    ResumeOnExit resume;
    eng::TestPeer peer;
    peer.Reply("/hold", eng::PeerReply::Stall());
    peer.Reply("/ok", eng::PeerReply::Text("ok"));
    // With 30 seconds to go, an early end can only come from the abort.
    const auto stalled = eng::HttpRequest::Get(peer.Url("/hold")).WithTimeout(30);

    eng::HttpResult blocking;
    // Send blocks, so it needs its own thread while this one steps frames. `blocking` is read only
    // after the join, which makes the worker's write visible here.
    std::thread worker([&] { blocking = client_->Send(stalled); });
    eng::HttpHandle polled = client_->SendAsync(stalled);
    ASSERT_TRUE(StepUntil([&] { return peer.RequestCount() == 2; }));

    eng::HttpClient::AbortAll();
    worker.join();  // returns at once, long before its 30 s time-out
    EXPECT_EQ(blocking.outcome, eng::HttpOutcome::Cancelled);
    // The blocking call ended by itself, but the polled one needs a frame to deliver its Cancelled
    // result.
    Step();
    EXPECT_TRUE(polled.IsDone());
    EXPECT_EQ(polled.Result().outcome, eng::HttpOutcome::Cancelled);

    const size_t before = peer.RequestCount();
    // Requests started during an abort are cancelled too, in both forms, although the peer would
    // answer them.
    EXPECT_EQ(client_->Send(eng::HttpRequest::Get(peer.Url("/ok"))).outcome, eng::HttpOutcome::Cancelled);
    EXPECT_EQ(SendPolled(eng::HttpRequest::Get(peer.Url("/ok"))).outcome, eng::HttpOutcome::Cancelled);
    EXPECT_EQ(peer.RequestCount(), before) << "nothing is sent while aborting";

    eng::HttpClient::ResumeAfterAbort();
    EXPECT_FALSE(eng::HttpClient::Aborting());
    EXPECT_TRUE(client_->Send(eng::HttpRequest::Get(peer.Url("/ok"))).Ok());
}

TEST_F(Http_Polled, BlockingSendIsSafeFromManyThreadsAtOnce) {
    eng::TestPeer peer;
    peer.Handle("/echo", [](const eng::RecordedRequest& r) { return eng::PeerReply::Text(r.Field("n").value_or("?")); });
    std::atomic<int> correct{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 5; ++i) {
                // Different for every request: thread 3 in round 2 sends 302. A reply handed to
                // the wrong thread would therefore not match.
                const std::string n = std::to_string(t * 100 + i);
                auto r = client_->Send(eng::HttpRequest::PostForm(peer.Url("/echo"), {{"n", n}}));
                if (r.Ok() && r.body == n) ++correct;
            }
        });
    for (auto& th : threads) th.join();
    // 8 threads times 5 requests. The peer's own count shows that none was lost or sent twice.
    EXPECT_EQ(correct.load(), 40);
    EXPECT_EQ(peer.RequestCount(), 40u);
}

TEST_F(Http_Polled, MainThreadCallsAreRefusedFromOtherThreads) {
    eng::LogCapture log;
    eng::HttpHandle handle;
    // The thread is joined in the same statement, so the handle can be read below without a race.
    std::thread([&] {
        handle = client_->SendAsync(eng::HttpRequest::Get("http://127.0.0.1:1/x"));
        client_->Poll();
    }).join();
    // Done without any poll, unlike the refused scheme in the delivery test, and nothing is left
    // pending.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_NE(handle.Result().error.find("main thread"), std::string::npos);
    EXPECT_TRUE(log.Contains("HttpClient::SendAsync", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("HttpClient::Poll", eng::LogLevel::Error));
    EXPECT_EQ(client_->PendingCount(), 0u);
}

}  // namespace

namespace {

TEST_F(Http_Polled, AnythingACompletionCallbackThrowsIsLoggedAndTheNextCallbackRuns) {
    eng::TestPeer peer;
    peer.Reply("/ok", eng::PeerReply::Text("fine"));
    // Each kind of exception is tried on both paths: callbacks run by a frame's delivery, and
    // callbacks run inside OnComplete because the result is already there.
    for (bool delivered : {false, true})
        for (const auto& raise : testsupport::kRaises) {
            SCOPED_TRACE(std::string(raise.name) + (delivered ? ", added after delivery" : ", delivered"));
            eng::LogCapture log;
            eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get(peer.Url("/ok")));
            if (delivered) {
                ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
            }
            bool next = false;
            // Covers the registrations as well as the stepping, since an escaping exception would
            // surface in OnComplete on one path and in the frame step on the other.
            EXPECT_NO_THROW({
                handle.OnComplete([&](const eng::HttpResult&) { raise.fn(); });
                handle.OnComplete([&](const eng::HttpResult&) { next = true; });
                EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); }));
            });
            EXPECT_TRUE(next);
            EXPECT_TRUE(log.Contains(std::string("HTTP completion callback") + raise.logged, eng::LogLevel::Error));
        }
}

}  // namespace
