// A host name whose lookup hangs, as behind a slow or unreachable name server: the time-out,
// a cancel and the process-wide abort all end the request while the lookup is still running,
// and the frame loop never waits for it.
//
// The lookup is made slow without any network: libcurl's resolver thread calls getaddrinfo, and
// the definition below, in this test binary, takes the place of the system's. It holds the
// name kSlowHost until the test lets it go (or a few seconds pass) and then answers 127.0.0.1;
// every other name is looked up as usual.

#include <dlfcn.h>
#include <netdb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/testpeer/test_peer.hpp"
#include "http_fixture.hpp"

namespace {

constexpr const char* kSlowHost = "slow-dns.test";

struct SlowLookups {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int running = 0;
    bool released = false;
};

SlowLookups& Lookups() {
    static SlowLookups lookups;
    return lookups;
}

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints,
                           struct addrinfo** res) {
    using Real = int (*)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getaddrinfo"));
    if (node && std::strcmp(node, kSlowHost) == 0) {
        SlowLookups& s = Lookups();
        std::unique_lock lock(s.mutex);
        ++s.started;
        ++s.running;
        s.changed.notify_all();
        s.changed.wait_for(lock, std::chrono::seconds(3), [&] { return s.released; });
        --s.running;
        s.changed.notify_all();
        node = "127.0.0.1";
    }
    return real(node, service, hints, res);
}

namespace {

class Http_SlowLookup : public httptest::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        std::lock_guard lock(Lookups().mutex);
        Lookups().started = 0;
        Lookups().released = false;
    }
    void TearDown() override {
        eng::HttpClient::ResumeAfterAbort();
        SlowLookups& s = Lookups();
        std::unique_lock lock(s.mutex);
        s.released = true;
        s.changed.notify_all();
        s.changed.wait(lock, [&] { return s.running == 0; });  // no lookup outlives the test
        lock.unlock();
        HttpTest::TearDown();
    }

    std::string SlowUrl() const { return "http://" + std::string(kSlowHost) + ":" + std::to_string(peer_.Port()) + "/x"; }
    static void WaitForLookup() {
        SlowLookups& s = Lookups();
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.started > 0; });
    }
    // True while the lookup still hangs: whatever just returned did not wait for it.
    static bool LookupStillRunning() {
        std::lock_guard lock(Lookups().mutex);
        return Lookups().running > 0;
    }

    eng::TestPeer peer_;
};

TEST_F(Http_SlowLookup, ThePolledTimeOutEndsTheRequestWithoutWaitingForTheLookup) {
    eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get(SlowUrl()).WithTimeout(0.2));
    ASSERT_TRUE(StepUntil([&] { return handle.IsDone(); }));
    EXPECT_TRUE(LookupStillRunning()) << "a frame waited for the name lookup";
    EXPECT_EQ(handle.Result().outcome, eng::HttpOutcome::ConnectionError) << handle.Result().error;
    EXPECT_TRUE(handle.Result().timedOut);
}

TEST_F(Http_SlowLookup, CancelReturnsAtOnce) {
    eng::HttpHandle handle = client_->SendAsync(eng::HttpRequest::Get(SlowUrl()));
    Step();
    WaitForLookup();
    handle.Cancel();
    EXPECT_TRUE(LookupStillRunning()) << "Cancel waited for the name lookup";
    EXPECT_EQ(handle.Result().outcome, eng::HttpOutcome::Cancelled);
    client_.reset();  // the client's shutdown does not wait either
    EXPECT_TRUE(LookupStillRunning());
}

TEST_F(Http_SlowLookup, TheBlockingTimeOutAndTheAbortEndTheCallWithoutWaitingForTheLookup) {
    const eng::HttpResult timedOut = client_->Send(eng::HttpRequest::Get(SlowUrl()).WithTimeout(0.2));
    EXPECT_TRUE(LookupStillRunning()) << "the time-out waited for the name lookup";
    EXPECT_TRUE(timedOut.timedOut) << timedOut.error;

    eng::HttpResult aborted;
    std::thread worker([&] { aborted = client_->Send(eng::HttpRequest::Get(SlowUrl())); });
    {
        SlowLookups& s = Lookups();
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.started > 1; });
    }
    eng::HttpClient::AbortAll();
    worker.join();
    EXPECT_TRUE(LookupStillRunning()) << "the abort waited for the name lookup";
    EXPECT_EQ(aborted.outcome, eng::HttpOutcome::Cancelled);
}

}  // namespace
