#pragma once
// Shared pieces of the HTTP tests: an engine with an attached client, a way to drive polled
// requests to their end, and a loopback port that refuses connections.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/http/http_client.hpp"
#include "testsupport/engine_fixture.hpp"

namespace httptest {

class HttpTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        client_ = std::make_unique<eng::HttpClient>();
        client_->Attach(engine());
    }
    void TearDown() override {
        client_.reset();
        EngineTest::TearDown();
    }

    /// Sends `request` as a polled request and steps frames until it is delivered.
    eng::HttpResult SendPolled(const eng::HttpRequest& request) {
        eng::HttpHandle handle = client_->SendAsync(request);
        EXPECT_TRUE(StepUntil([&] { return handle.IsDone(); })) << "the request never finished";
        return handle.Result();
    }

    std::unique_ptr<eng::HttpClient> client_;
};

/// A loopback port bound without listening, so that every connection to it is refused.
class RefusingPort {
public:
    RefusingPort() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
            port_ = ntohs(addr.sin_port);
    }
    ~RefusingPort() {
        if (fd_ >= 0) close(fd_);
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_;
    int port_ = 0;
};

}  // namespace httptest
