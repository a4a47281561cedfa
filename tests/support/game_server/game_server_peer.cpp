/*
 * Plays the game server for tests: it takes form posts on one path, decodes them, records them and
 * answers in the game's own wire format. Each request passes through Decode, is recorded, and then
 * takes the oldest queued Step, or the standard answer when the queue is empty. A Step builds the
 * reply, usually from StoreResponse and Encode, and the functions at the end make Steps for
 * normal, late, broken and failing answers. Tests and the serving side share the queue, the record
 * of requests and the stored claims under one mutex, which must not be held while a Step runs.
 */
#include "game_server_peer.hpp"

#include <thread>
#include <utility>

#include "engine/codec/aes.hpp"
#include "engine/codec/base64.hpp"
#include "engine/codec/lz4.hpp"
#include "engine/codec/random_bytes.hpp"

namespace gameserver {

namespace {

constexpr const char* kRequestPath = "/quorrel/game/request";

// Reads the lowest byte first: 2C 01 00 00 gives 300. The caller must make sure that four bytes
// are there from `at` on.
uint32_t ReadU32(const eng::Bytes& bytes, size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

// The text a wrap container holds, or none.
std::optional<std::string> Unwrap(const eng::Bytes& bytes) {
    // The header is two lengths of four bytes each, the plain one and then the stored one. This
    // check also keeps the subtraction below from wrapping round.
    if (bytes.size() < 8) return std::nullopt;
    const uint32_t unwrapped = ReadU32(bytes, 0);
    const uint32_t stored = ReadU32(bytes, 4);
    // The stored length must match exactly, so both a cut-off body and extra bytes at the end are
    // refused.
    if (stored != bytes.size() - 8) return std::nullopt;
    const eng::ByteView body = eng::ByteView(bytes).subspan(8);
    // Equal lengths mark a body that was not compressed. Wrap packs only when the block is
    // strictly smaller, so the two forms cannot be confused.
    if (stored == unwrapped) return eng::ToText(body);
    auto plain = eng::Lz4Decompress(body, unwrapped);
    if (!plain) return std::nullopt;
    return eng::ToText(*plain);
}

// The wrap container of `text`: an LZ4 block when it shrinks the bytes, else the bytes.
eng::Bytes Wrap(const std::string& text) {
    const eng::Bytes block = eng::Lz4Compress(eng::AsBytes(text));
    // A text of 100 bytes with a block of 40 is written as 100, 40, block. If the block came to
    // 100 or more, it would be 100, 100 and the text itself.
    const bool packed = !text.empty() && block.size() < text.size();
    const eng::ByteView body = packed ? eng::ByteView(block) : eng::AsBytes(text);
    eng::Bytes out;
    for (size_t length : {text.size(), body.size()})
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace

GameServerPeer::GameServerPeer(eng::Bytes key, const eng::TestPeer::TlsFiles* tls)
    : key_(std::move(key)), peer_(tls ? std::make_unique<eng::TestPeer>(*tls) : std::make_unique<eng::TestPeer>()) {
    baseUrl_ = peer_->BaseUrl() + "/quorrel/";
    // The handler uses this object's members for as long as the peer lives, which is why the
    // destructor takes the peer down before anything else.
    peer_->Handle(kRequestPath, [this](const eng::RecordedRequest& raw) { return Serve(raw); });
}

GameServerPeer::~GameServerPeer() { peer_.reset(); }

void GameServerPeer::Enqueue(Step step) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(step));
}

void GameServerPeer::Close() {
    peer_.reset();  // not under the lock: a request being served may be waiting for it
}

// Gives a copy, so a test can go through it while further requests arrive.
std::vector<Received> GameServerPeer::Requests() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Polls once per millisecond and takes the lock only inside Requests(), so serving goes on between
// the checks. A count of 0 returns true at once.
bool GameServerPeer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    const auto giveUp = std::chrono::steady_clock::now() + timeout;
    while (Requests().size() < count) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Bad input is not thrown but described in `problem`, and what was read up to that point stays in
// the result.
Received GameServerPeer::Decode(const eng::RecordedRequest& raw) const {
    Received r;
    r.raw = raw;
    if (raw.method != "POST" || raw.form.empty()) {
        r.problem = "not a form post";
        return r;
    }
    r.name = raw.form[0].first;
    r.iv = raw.Field("iv");
    // The form holds exactly the payload field, whose name is the request's name, and optionally
    // "iv" after it. Further fields or another order are refused.
    if (raw.form.size() != (r.iv ? 2u : 1u) || (r.iv && raw.form[1].first != "iv")) {
        r.problem = "unexpected form fields";
        return r;
    }
    auto bytes = eng::Base64Decode(raw.form[0].second);
    if (bytes && r.iv) {
        auto iv = eng::Base64Decode(*r.iv);
        // AES in CBC mode needs an IV of one block, 16 bytes. A bad IV and a failed decryption
        // both end as an unreadable payload.
        bytes = iv && iv->size() == 16 ? eng::AesCbcDecrypt(key_, *iv, *bytes) : std::nullopt;
    }
    const auto text = bytes ? Unwrap(*bytes) : std::nullopt;
    auto json = text ? eng::TryParseJson(*text) : std::nullopt;
    if (!json || !json->is_object()) {
        r.problem = "payload could not be read";
        return r;
    }
    r.record = std::move(*json);
    return r;
}

eng::PeerReply GameServerPeer::Serve(const eng::RecordedRequest& raw) {
    const Received request = Decode(raw);
    Step step;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the problem is looked at, so tests can also inspect requests that get a
        // 400. Such a request uses up a queued Step as well.
        received_.push_back(request);
        if (!queue_.empty()) {
            step = std::move(queue_.front());
            queue_.erase(queue_.begin());
        }
    }
    if (!request.problem.empty()) return eng::PeerReply::Error(400, request.problem);
    // Runs after the lock is released, because StoreResponse takes the same mutex and would
    // otherwise block itself.
    return step ? step(*this, request) : Standard()(*this, request);
}

eng::Json GameServerPeer::StoreResponse(const Received& request) {
    const eng::Json& sent = request.record;
    eng::Json record = sent.contains("UInfo") && sent["UInfo"].is_object() ? sent["UInfo"] : eng::Json::object();
    int64_t gid = sent.value("GID", int64_t{0});
    std::lock_guard lock(mutex_);
    // The player id comes from the request, then for a login from the sent record, and only then
    // from the counter. An id of 7 gives the token "token-7".
    if (gid == 0 && request.name == "RequestLogin") gid = record.value("GID", int64_t{0});
    if (gid == 0) gid = nextGid_++;
    record["GID"] = gid;
    record["ServerTimeTick"] = serverTicks.load();
    eng::Json gamer = record.contains("Gamer") && record["Gamer"].is_object() ? record["Gamer"] : eng::Json::object();
    gamer["GID"] = gid;
    gamer["Token"] = "token-" + std::to_string(gid);
    record["Gamer"] = gamer;
    eng::Json response{{"ErrorMessage", ""}, {"ErrorCode", 0}, {"UInfo", record}};
    if (request.name != "RequestClaimWinStreak2") return response;
    const std::string claim = request.iv.value_or("") + "/" + eng::DumpJson(sent.value("rqTime", eng::Json()));
    // A claim repeated with the same IV and rqTime gets the stored answer, and paidClaims does not
    // go up a second time.
    for (const auto& [key, answer] : paid_)
        if (key == claim) return answer;
    response["UInfo"]["Rewards"] = claimRewards;
    ++paidClaims;
    paid_.emplace_back(claim, response);
    return response;
}

std::string GameServerPeer::Encode(const eng::Json& json, const std::string& iv) const {
    eng::Bytes bytes = Wrap(eng::DumpJson(json));
    // An empty IV leaves the container unencrypted. Any other must be Base64 of 16 bytes, as
    // NewIV() gives, because the results are used without a check.
    if (!iv.empty()) bytes = *eng::AesCbcEncrypt(key_, *eng::Base64Decode(iv), bytes);
    return eng::Base64Encode(bytes);
}

std::string GameServerPeer::NewIV() { return eng::Base64Encode(*eng::SecureRandomBytes(16)); }

eng::PeerReply GameServerPeer::Envelope(const std::string& er, const std::string& data, const std::string& iv) {
    return eng::PeerReply::Json(eng::DumpJson(eng::Json{{"er", er}, {"data", data}, {"iv", iv}}));
}

eng::PeerReply GameServerPeer::EncodedAnswer(const eng::Json& response) const {
    const std::string iv = NewIV();
    return Envelope("", Encode(response, iv), iv);
}

// ---- Steps ----

Step Standard() {
    return [](GameServerPeer& s, const Received& r) { return s.EncodedAnswer(s.StoreResponse(r)); };
}

Step Answer(eng::Json response) {
    return [response](GameServerPeer& s, const Received&) { return s.EncodedAnswer(response); };
}

Step ErrorCode(int code, std::string message) {
    return [code, message](GameServerPeer& s, const Received& r) {
        // The request is handled in full before the error is put in, so a claim counts as paid
        // although the client is told that it failed.
        eng::Json response = s.StoreResponse(r);
        response["ErrorCode"] = code;
        response["ErrorMessage"] = message;
        return s.EncodedAnswer(response);
    };
}

Step Late(std::chrono::milliseconds delay, Step step) {
    return [delay, step](GameServerPeer& s, const Received& r) { return step(s, r).After(delay); };
}

Step Stall() {
    return [](GameServerPeer&, const Received&) { return eng::PeerReply::Stall(); };
}

Step Drop() {
    return [](GameServerPeer&, const Received&) { return eng::PeerReply::Drop(); };
}

Step HttpError(int status, std::string body) {
    return [status, body](GameServerPeer&, const Received&) { return eng::PeerReply::Error(status, body); };
}

Step RawBody(std::string body) {
    return [body](GameServerPeer&, const Received&) { return eng::PeerReply::Json(body); };
}

Step ErrorText(std::string error) {
    return [error](GameServerPeer& s, const Received& r) {
        const std::string iv = GameServerPeer::NewIV();
        // The data beside the error text is complete and can be decoded, so a client that
        // overlooks the error would find a normal answer.
        return GameServerPeer::Envelope(error, s.Encode(s.StoreResponse(r), iv), iv);
    };
}

Step NotBase64Data() {
    return [](GameServerPeer&, const Received&) { return GameServerPeer::Envelope("", "not*base64", ""); };
}

Step ClearData() {
    return [](GameServerPeer& s, const Received& r) {
        // The data is not encrypted, and the IV sent is blank but not empty.
        return GameServerPeer::Envelope("", s.Encode(s.StoreResponse(r), ""), "   ");
    };
}

Step WrongIV() {
    return [](GameServerPeer& s, const Received& r) {
        // Two separate IVs, one to encrypt and one to send. In CBC a wrong IV garbles only the
        // first 16 bytes, but these hold the container's two lengths.
        return GameServerPeer::Envelope("", s.Encode(s.StoreResponse(r), GameServerPeer::NewIV()),
                                        GameServerPeer::NewIV());
    };
}

Step RecordWithout(std::string member) {
    return [member](GameServerPeer& s, const Received& r) {
        eng::Json response = s.StoreResponse(r);
        // Removes the member from this copy only; an answer stored for a claim keeps it. A name
        // that is not there changes nothing.
        response["UInfo"].erase(member);
        return s.EncodedAnswer(response);
    };
}

}  // namespace gameserver
