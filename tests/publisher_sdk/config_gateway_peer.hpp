#pragma once
// A loopback stand-in of the publisher's configuration gateway for tests.
//
// It answers the configuration path on 127.0.0.1 from a script (a JSON reply, the text null,
// text that is not JSON, an error status, a stall past the client's time-out) or stops
// listening altogether (a closed port), and records every request with its body decoded.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/json/json_value.hpp"
#include "engine/testpeer/test_peer.hpp"
#include "publisher_sdk/remote_config/config_request.hpp"

namespace sdktest {

class ConfigGatewayPeer {
public:
    /// One request as the gateway saw it.
    struct Received {
        eng::RecordedRequest raw;
        /// The body parsed as JSON (null when it is not JSON).
        eng::Json body;
    };

    /// Starts listening; until scripted otherwise it answers an empty configuration.
    ConfigGatewayPeer();

    /// Answers `json` with status 200.
    void AnswerReply(std::string json);
    /// Answers the text null with status 200.
    void AnswerNull();
    /// Answers text that is not JSON with status 200.
    void AnswerNotJson();
    /// Answers `status` with `body`.
    void AnswerError(int status, std::string body);
    /// Never answers.
    void AnswerStall();
    /// Stops listening: later requests find a closed port.
    void Close();

    /// The gateway's base URL (still the same after Close).
    const std::string& BaseUrl() const { return baseUrl_; }
    /// The requests received so far, decoded.
    std::vector<Received> Requests() const;
    /// Waits until `count` requests arrived or `timeout` passed.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void Script(eng::PeerReply reply);

    std::unique_ptr<eng::TestPeer> peer_;
    std::string baseUrl_;
    std::vector<eng::RecordedRequest> before_;  // what the peer recorded before it was closed
};

inline ConfigGatewayPeer::ConfigGatewayPeer() : peer_(std::make_unique<eng::TestPeer>()), baseUrl_(peer_->BaseUrl()) {
    AnswerReply(R"({"runningAbTesting":null,"abTestingFields":[],"campaignMeta":{},"configs":{}})");
}

inline void ConfigGatewayPeer::Script(eng::PeerReply reply) {
    if (peer_) peer_->Reply(Vesmar::VesmarCore::ConfigRequest::kPath, std::move(reply));
}

inline void ConfigGatewayPeer::AnswerReply(std::string json) { Script(eng::PeerReply::Json(std::move(json))); }
inline void ConfigGatewayPeer::AnswerNull() { Script(eng::PeerReply::Json("null")); }
inline void ConfigGatewayPeer::AnswerNotJson() { Script(eng::PeerReply::Text("<html>portal</html>")); }
inline void ConfigGatewayPeer::AnswerError(int status, std::string body) { Script(eng::PeerReply::Error(status, std::move(body))); }
inline void ConfigGatewayPeer::AnswerStall() { Script(eng::PeerReply::Stall()); }

inline void ConfigGatewayPeer::Close() {
    if (!peer_) return;
    before_ = peer_->Requests();
    peer_.reset();
}

inline std::vector<ConfigGatewayPeer::Received> ConfigGatewayPeer::Requests() const {
    std::vector<Received> out;
    for (const auto& raw : peer_ ? peer_->Requests() : before_) {
        auto body = eng::TryParseJson(raw.body);
        out.push_back(Received{raw, body ? *body : eng::Json()});
    }
    return out;
}

inline bool ConfigGatewayPeer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    return peer_ ? peer_->WaitForRequests(count, timeout) : before_.size() >= count;
}

}  // namespace sdktest
