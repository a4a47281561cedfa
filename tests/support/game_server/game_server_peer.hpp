#pragma once
// A loopback stand-in of the game server for tests, on the engine's test peer.
//
// It listens on 127.0.0.1 under "/quorrel/" and takes POST "/quorrel/game/request": the form's
// first field names the request and holds its payload, the "iv" field the IV. It decodes the
// payload on its own (Base64, AES-128-CBC under its key and the IV, the LZ4 wrap container,
// JSON; no deciphering when "iv" is absent), without the game's codec, so a fault the two
// shared would still show. Each answer is the envelope {"er", "data", "iv"} with "data" encoded
// the same way under a fresh IV of the peer's own.
//
// Answers come from a script: the next queued step (`Enqueue`), else the standing player store,
// which issues a GID and token at the first login, returns the player record with its clock
// (`ServerTimeTick`) and pays win-streak claims. Steps can hold the answer back, never answer,
// drop the connection, answer an HTTP error, garbage, a truncated envelope, a non-empty "er",
// data that is not Base64, data sent in the clear, data under a wrong IV, any error code, or a
// record without its account part or clock. `Close` stops listening (a closed port).
//
// Every request is recorded with its raw body, so tests can check that a retry is identical, and
// a retried claim is recognised by its IV and request time and never paid twice.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/bytes.hpp"
#include "engine/json/json_value.hpp"
#include "engine/testpeer/test_peer.hpp"

namespace gameserver {

/// One request as the server read it.
struct Received {
    eng::RecordedRequest raw;
    /// The first form field's name: the request's name ("RequestLogin", ...).
    std::string name;
    /// The "iv" field, when sent.
    std::optional<std::string> iv;
    /// The decoded request record (null when it could not be read; see `problem`).
    eng::Json record;
    /// What was wrong with the form or the payload; empty when it read cleanly.
    std::string problem;
};

class GameServerPeer;

/// What the server answers to one request.
using Step = std::function<eng::PeerReply(GameServerPeer&, const Received&)>;

/// The answer the player store gives.
Step Standard();
/// Answers `response` (a response record) as the store would encode it.
Step Answer(eng::Json response);
/// Answers ErrorCode `code` with `message`, and a player record.
Step ErrorCode(int code, std::string message = "");
/// `step`, after `delay`.
Step Late(std::chrono::milliseconds delay, Step step = Standard());
/// Never answers.
Step Stall();
/// Closes the connection without an answer.
Step Drop();
/// HTTP `status` with a text body.
Step HttpError(int status, std::string body = "server error");
/// A 200 answer whose body is `body` as it stands.
Step RawBody(std::string body);
/// The envelope with "er" = `error` (and valid data, which must be ignored).
Step ErrorText(std::string error);
/// The envelope with "data" that is not Base64.
Step NotBase64Data();
/// The store's answer with "data" not enciphered and a blank "iv".
Step ClearData();
/// The store's answer enciphered under one IV and sent with another.
Step WrongIV();
/// The store's answer with its record lacking "Gamer" (`withoutGamer`) or "ServerTimeTick".
Step RecordWithout(std::string member);

class GameServerPeer {
public:
    /// Listens with the payload key `key` (16 bytes), over https when `tls` is given.
    explicit GameServerPeer(eng::Bytes key, const eng::TestPeer::TlsFiles* tls = nullptr);
    /// Stops the server, waiting for a request being served, before the state it reads goes.
    ~GameServerPeer();
    GameServerPeer(const GameServerPeer&) = delete;
    GameServerPeer& operator=(const GameServerPeer&) = delete;

    /// "http://127.0.0.1:<port>/quorrel/" or https (still the same after Close).
    const std::string& BaseUrl() const { return baseUrl_; }
    /// Queues `step` for the next request that finds no earlier queued step.
    void Enqueue(Step step);
    /// Stops listening: later requests find a closed port.
    void Close();

    /// The requests received so far, decoded.
    std::vector<Received> Requests() const;
    /// Waits until `count` requests arrived or `timeout` passed.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    /// The server's clock in ticks, sent as `ServerTimeTick` (tests move it between requests).
    std::atomic<int64_t> serverTicks = 638'500'000'000'000'000;
    /// The rewards a win-streak claim pays (each a reward object).
    eng::Json claimRewards = eng::Json::parse(R"([{"Gold":100},{"Gold":50,"Hint":1}])");
    /// Win-streak claims paid so far. A retried claim (the same "iv" and rqTime again) is not
    /// paid twice: it gets the first answer once more.
    std::atomic<int> paidClaims = 0;

    // ---- Building blocks of the steps ----
    /// The store's response record for `request`: ErrorCode 0 and the player's record.
    eng::Json StoreResponse(const Received& request);
    /// The payload text of `json` under `iv` (in the clear when `iv` is empty).
    std::string Encode(const eng::Json& json, const std::string& iv) const;
    /// A fresh IV as Base64 text.
    static std::string NewIV();
    /// The envelope with `data` and `iv`, and "er" = `er`.
    static eng::PeerReply Envelope(const std::string& er, const std::string& data, const std::string& iv);
    /// The envelope of `response` encoded under a fresh IV.
    eng::PeerReply EncodedAnswer(const eng::Json& response) const;

private:
    eng::PeerReply Serve(const eng::RecordedRequest& raw);
    Received Decode(const eng::RecordedRequest& raw) const;

    eng::Bytes key_;
    std::unique_ptr<eng::TestPeer> peer_;
    std::string baseUrl_;
    mutable std::mutex mutex_;
    std::vector<Step> queue_;
    std::vector<Received> received_;
    int64_t nextGid_ = 1001;
    std::vector<std::pair<std::string, eng::Json>> paid_;  // claim key ("iv" and rqTime), its answer
};

}  // namespace gameserver
