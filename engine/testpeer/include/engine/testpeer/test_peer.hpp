#pragma once
/// A scriptable HTTP(S) server on 127.0.0.1 for tests (never linked into the game).
///
/// A peer listens on a free loopback port from its constructor to its destructor. Every
/// request is recorded (method, path, query, headers, body and, for form posts, the decoded
/// fields in their order) before it is answered, so a test can wait for it even while the
/// answer is held back. Answers follow a script per path (the path without the query):
///
///   1. the next reply queued for that path (`Enqueue`), each used once, in order;
///   2. otherwise the path's standing handler (`Reply` or `Handle`);
///   3. otherwise 404 with the text "no script for <path>".
///
/// A reply is an answer (status, body, content type, extra headers), optionally after a
/// delay; a stall, which never answers and holds the connection until the client gives up or
/// the peer stops; or a drop, which closes the connection without an answer. The peer closes
/// each connection after one exchange, so no idle connection delays its shutdown.
///
/// The destructor stops the peer promptly even while requests are delayed or stalled; those
/// connections are closed without an answer. Handlers run on the server's threads; everything
/// here is safe to call from any thread. Peers that speak a protocol (a game
/// server, a configuration gateway, an analytics collector) are built on `Handle`.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

using PeerHeaders = std::vector<std::pair<std::string, std::string>>;

/// One request as the peer received it.
struct RecordedRequest {
    std::string method;  ///< "GET", "POST", ...
    std::string path;    ///< without the query
    std::string query;   ///< the text after '?', empty when none
    PeerHeaders headers;
    std::string body;
    /// Decoded fields of an application/x-www-form-urlencoded body, in body order.
    std::vector<std::pair<std::string, std::string>> form;

    /// The first header named `name` (case-insensitive), or empty.
    std::string Header(std::string_view name) const;
    /// The first form field named `name`, if any.
    std::optional<std::string> Field(std::string_view name) const;
};

/// What the peer does with one request.
struct PeerReply {
    enum class Kind { Answer, Stall, Drop };

    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "text/plain; charset=utf-8";
    PeerHeaders headers;
    std::chrono::milliseconds delay{0};  ///< waited before answering or dropping

    /// 200 (or `status`) with a text body.
    static PeerReply Text(std::string body, int status = 200);
    /// 200 (or `status`) with a JSON body.
    static PeerReply Json(std::string body, int status = 200);
    /// An error status with an optional text body.
    static PeerReply Error(int status, std::string body = {});
    /// A redirect (301, 302, 303, 307, 308) to `location`.
    static PeerReply Redirect(std::string location, int status = 302);
    /// Never answers: holds the connection until the client closes it or the peer stops.
    static PeerReply Stall();
    /// Closes the connection without sending anything.
    static PeerReply Drop();

    /// Waits `delay` before acting.
    PeerReply& After(std::chrono::milliseconds wait) &;
    PeerReply&& After(std::chrono::milliseconds wait) &&;
    /// Adds a response header.
    PeerReply& WithHeader(std::string name, std::string value) &;
    PeerReply&& WithHeader(std::string name, std::string value) &&;
};

class TestPeer {
public:
    /// Certificate and key files (PEM) for an https peer.
    struct TlsFiles {
        std::string certFile;
        std::string keyFile;
    };

    /// Starts a plain HTTP peer.
    TestPeer();
    /// Starts an HTTPS peer with the given certificate; Started() is false if it cannot be loaded.
    explicit TestPeer(const TlsFiles& tls);
    /// Stops the peer, releasing delayed and stalled requests without an answer.
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    /// True when the peer is listening.
    bool Started() const noexcept;
    /// The loopback port it listens on.
    int Port() const noexcept;
    /// "http://127.0.0.1:<port>" (or https), without a trailing slash.
    std::string BaseUrl() const;
    /// BaseUrl() + `path` (`path` starts with '/').
    std::string Url(std::string_view path) const;

    /// Answers every request to `path` with `reply` (replaces any handler there).
    void Reply(std::string path, PeerReply reply);
    /// Answers every request to `path` with what `handler` returns (called on a server thread).
    void Handle(std::string path, std::function<PeerReply(const RecordedRequest&)> handler);
    /// Queues `reply` for the next request to `path` that finds no earlier queued reply.
    void Enqueue(std::string path, PeerReply reply);

    /// Copy of the requests received so far, in arrival order.
    std::vector<RecordedRequest> Requests() const;
    /// Number of requests received so far.
    size_t RequestCount() const;
    /// Waits until at least `count` requests arrived or `timeout` passed; true if they did.
    bool WaitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    /// Forgets the recorded requests.
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Decodes an application/x-www-form-urlencoded text into its fields, in order ('+' is a
/// space, %XX a byte; a name or value with a malformed escape is kept as written).
std::vector<std::pair<std::string, std::string>> DecodeFormFields(std::string_view body);

}  // namespace eng
