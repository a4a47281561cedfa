#include "engine/testpeer/test_peer.hpp"

#include <httplib.h>

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/log.hpp"

namespace eng {
namespace {

using Handler = std::function<PeerReply(const RecordedRequest&)>;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// The accepted socket that carries the connection from `remotePort` to our `localPort`. The
// server library does not hand its sockets to handlers, so a drop finds it among our own
// descriptors; it stays valid while the handler runs because the library closes it only after.
int FindConnection(int localPort, int remotePort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return -1;
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0') continue;
        struct stat st {};
        if (fstat(static_cast<int>(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
        sockaddr_in local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
            getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        if (local.sin_family == AF_INET && ntohs(local.sin_port) == localPort && ntohs(peer.sin_port) == remotePort) {
            found = static_cast<int>(fd);
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DecodeFormFields(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string_view::npos)
                fields.emplace_back(DecodeComponent(pair), std::string());
            else
                fields.emplace_back(DecodeComponent(pair.substr(0, eq)), DecodeComponent(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return fields;
}

std::string RecordedRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

std::optional<std::string> RecordedRequest::Field(std::string_view name) const {
    for (const auto& [key, value] : form)
        if (key == name) return value;
    return std::nullopt;
}

// ---- replies ----

PeerReply PeerReply::Text(std::string body, int status) {
    PeerReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

PeerReply PeerReply::Json(std::string body, int status) {
    PeerReply r = Text(std::move(body), status);
    r.contentType = "application/json; charset=utf-8";
    return r;
}

PeerReply PeerReply::Error(int status, std::string body) { return Text(std::move(body), status); }

PeerReply PeerReply::Redirect(std::string location, int status) {
    PeerReply r = Text({}, status);
    r.headers.emplace_back("Location", std::move(location));
    return r;
}

PeerReply PeerReply::Stall() {
    PeerReply r;
    r.kind = Kind::Stall;
    return r;
}

PeerReply PeerReply::Drop() {
    PeerReply r;
    r.kind = Kind::Drop;
    return r;
}

PeerReply& PeerReply::After(std::chrono::milliseconds wait) & {
    delay = wait;
    return *this;
}
PeerReply&& PeerReply::After(std::chrono::milliseconds wait) && { return std::move(After(wait)); }

PeerReply& PeerReply::WithHeader(std::string name, std::string value) & {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}
PeerReply&& PeerReply::WithHeader(std::string name, std::string value) && {
    return std::move(WithHeader(std::move(name), std::move(value)));
}

// ---- the peer ----

struct TestPeer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    std::atomic<bool> listenReturned{false};
    int port = -1;
    bool tls = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // a request arrived, or the peer is stopping
    bool stopping = false;
    std::vector<RecordedRequest> requests;
    std::map<std::string, std::deque<PeerReply>, std::less<>> queued;
    std::map<std::string, Handler, std::less<>> handlers;

    void Start(std::unique_ptr<httplib::Server> s) {
        static std::once_flag sigpipe;
        // Writing to a connection the client already closed must fail, not kill the test run.
        std::call_once(sigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
        server = std::move(s);
        if (!server->is_valid()) {
            Log::Error("TestPeer: the server could not be set up (certificate or key unreadable?)");
            return;
        }
        server->set_keep_alive_max_count(1);
        server->set_keep_alive_timeout(1);
        httplib::Server::Handler serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
        server->Get(".*", serve);
        server->Post(".*", serve);
        server->Put(".*", serve);
        server->Patch(".*", serve);
        server->Delete(".*", serve);
        server->Options(".*", serve);
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            Log::Error("TestPeer: no loopback port could be bound");
            port = -1;
            return;
        }
        thread = std::thread([this] {
            server->listen_after_bind();
            listenReturned = true;
        });
        // stop() only takes effect once the accept loop runs, so wait for it here.
        while (!server->is_running() && !listenReturned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (server && server->is_running()) server->stop();
        if (thread.joinable()) thread.join();
    }

    bool Stopping() const {
        std::lock_guard lock(mutex);
        return stopping;
    }

    static RecordedRequest Record(const httplib::Request& req) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        if (auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto& [key, value] : req.headers) r.headers.emplace_back(key, value);
        r.body = req.body;
        if (r.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) r.form = DecodeFormFields(r.body);
        return r;
    }

    PeerReply Choose(const RecordedRequest& request) {
        Handler handler;
        {
            std::lock_guard lock(mutex);
            if (auto q = queued.find(request.path); q != queued.end() && !q->second.empty()) {
                PeerReply reply = std::move(q->second.front());
                q->second.pop_front();
                return reply;
            }
            if (auto h = handlers.find(request.path); h != handlers.end()) handler = h->second;
        }
        if (!handler) return PeerReply::Error(404, "no script for " + request.path);
        try {
            return handler(request);
        } catch (const std::exception& e) {
            Log::Error("TestPeer: the handler for " + request.path + " failed: " + e.what());
        } catch (...) {
            Log::Error("TestPeer: the handler for " + request.path + " failed");
        }
        return PeerReply::Error(500, "peer handler failed");
    }

    // Holds a stalled request until the client hangs up or the peer stops.
    void HoldUntilHangUp(int fd) {
        while (!Stopping()) {
            pollfd p{fd, POLLRDHUP, 0};
            if (fd < 0) {
                std::unique_lock lock(mutex);
                changed.wait_for(lock, std::chrono::milliseconds(20), [&] { return stopping; });
                continue;
            }
            if (poll(&p, 1, 20) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL))) return;
        }
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest request = Record(req);
        {
            std::lock_guard lock(mutex);
            requests.push_back(request);
        }
        changed.notify_all();

        PeerReply reply = Choose(request);
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, reply.delay, [&] { return stopping; });
        }
        const int fd = reply.kind == PeerReply::Kind::Answer && !Stopping() ? -1 : FindConnection(req.local_port, req.remote_port);
        if (reply.kind == PeerReply::Kind::Stall) HoldUntilHangUp(fd);
        if (reply.kind != PeerReply::Kind::Answer || Stopping()) {
            if (fd >= 0)
                shutdown(fd, SHUT_RDWR);  // the library's own write then fails and it closes the socket
            else
                Log::Error("TestPeer: the connection to drop was not found");
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        res.set_content(reply.body, reply.contentType);
    }
};

TestPeer::TestPeer() : impl_(std::make_unique<Impl>()) { impl_->Start(std::make_unique<httplib::Server>()); }

TestPeer::TestPeer(const TlsFiles& tls) : impl_(std::make_unique<Impl>()) {
    impl_->tls = true;
    impl_->Start(std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str()));
}

TestPeer::~TestPeer() { impl_->Stop(); }

bool TestPeer::Started() const noexcept { return impl_->port > 0; }
int TestPeer::Port() const noexcept { return impl_->port; }

std::string TestPeer::BaseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string TestPeer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void TestPeer::Reply(std::string path, PeerReply reply) {
    Handle(std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void TestPeer::Handle(std::string path, std::function<PeerReply(const RecordedRequest&)> handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[std::move(path)] = std::move(handler);
}

void TestPeer::Enqueue(std::string path, PeerReply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->queued[std::move(path)].push_back(std::move(reply));
}

std::vector<RecordedRequest> TestPeer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

size_t TestPeer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

bool TestPeer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

void TestPeer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace eng
