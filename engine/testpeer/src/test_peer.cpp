/*
 * Runs an httplib server on its own thread and answers requests from scripts that a test
 * registers. Start binds the port and waits for the accept loop; Serve then records a request,
 * lets Choose pick the reply, waits out its delay, and answers, holds or cuts the connection. One
 * mutex guards the recorded requests, the scripts and the stopping flag. One condition variable
 * wakes both tests that wait for requests and server threads that wait out a delay. Stop sets the
 * flag before joining, so that held requests let go.
 */
#include "engine/testpeer/test_peer.hpp"

#include <httplib.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/codec/url.hpp"
#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"

namespace eng {
namespace {

using Handler = std::function<PeerReply(const RecordedRequest&)>;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past a shorter `b`.
    // The casts matter because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A form component: '+' is a space, then percent-decoding; a malformed escape is kept as written.
std::string DecodeComponent(std::string_view text) {
    // Plus signs are replaced before decoding so that an encoded one survives: "a%2Bb+c" becomes
    // "a%2Bb c" and then "a+b c".
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return PercentDecode(spaced).value_or(spaced);
}

// The accepted socket that carries the connection from `remotePort` to our `localPort`. The
// server library does not hand its sockets to handlers, so a drop looks the connection up in
// the kernel's socket table (its inode) and then finds our descriptor for that inode. Only
// names under /proc are read: other threads' descriptors are never touched. The one found
// stays valid while the handler runs, because the library closes it only afterwards.
int FindConnection(int localPort, int remotePort) {
    // This table lists IPv4 sockets only, which is enough because the peer binds to 127.0.0.1.
    std::ifstream table("/proc/self/net/tcp");
    std::string line;
    std::getline(table, line);  // header
    std::string inode;
    while (inode.empty() && std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
        if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node)) continue;
        // Addresses look like "0100007F:1F90"; the part after the colon is the port in hex, here
        // 8080.
        auto port = [](const std::string& address) { return std::stoi(address.substr(address.find(':') + 1), nullptr, 16); };
        // With a client on the same host both ends of the connection are listed. Only our end has
        // our port as the local one. Inode 0 means that no open descriptor belongs to the entry.
        if (port(local) == localPort && port(remote) == remotePort && node != "0") inode = node;
    }
    if (inode.empty()) return -1;
    const std::string target = "socket:[" + inode + "]";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code linkError;
        // A descriptor may close between listing and reading. The link then reads as an empty path
        // and matches nothing.
        if (std::filesystem::read_symlink(entry.path(), linkError).string() == target)
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// The library listens with a backlog of 5, so a burst of parallel clients would see dropped
// connection attempts (retried only after a second); a longer backlog keeps tests fast.
template <class Base>
class Listener : public Base {
public:
    using Base::Base;
    // Calling listen again on a listening socket only changes its backlog.
    void RaiseBacklog() { ::listen(this->svr_sock_, 128); }
};

}  // namespace

std::vector<std::pair<std::string, std::string>> DecodeFormFields(std::string_view body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    // The last piece ends at size(), which sets `start` to size() + 1 and ends the loop. "a=1&&b"
    // gives a = "1", skips the empty piece, and gives b with an empty value.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Splitting at the first '=' turns "a=b=c" into a = "b=c". It happens before decoding,
            // so an encoded '&' or '=' stays part of its name or value.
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

// Unlike Header, this compares names exactly and tells a missing field from an empty one.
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
// Lets a temporary be chained and then moved from, as in Text("x").After(wait). `*this` is an
// lvalue in here, so the call picks the & overload and does not recurse. The result must be used
// before the temporary dies.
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
    // Ends the wait in Start if the accept loop returns before it was ever seen running.
    std::atomic<bool> listenReturned{false};
    // Stays -1 until a port is bound; Started() relies on that.
    int port = -1;
    bool tls = false;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;  // a request arrived, or the peer is stopping
    bool stopping = false;
    std::vector<RecordedRequest> requests;
    // A used-up queue stays in the map as an empty deque, so Choose has to test for emptiness as
    // well.
    std::map<std::string, std::deque<PeerReply>, std::less<>> queued;
    std::map<std::string, Handler, std::less<>> handlers;

    template <class Server>
    void Start(std::unique_ptr<Listener<Server>> s) {
        static std::once_flag sigpipe;
        // Writing to a connection the client already closed must fail, not kill the test run.
        std::call_once(sigpipe, [] { std::signal(SIGPIPE, SIG_IGN); });
        // Returning here leaves `server` null and the thread unstarted, which Stop copes with.
        if (!s->is_valid()) {
            Log::Error("TestPeer: the server could not be set up (certificate or key unreadable?)");
            return;
        }
        s->set_keep_alive_max_count(1);
        s->set_keep_alive_timeout(1);
        // One function serves every registered method and path; the script lookup happens later,
        // in Choose.
        httplib::Server::Handler serve = [this](const httplib::Request& req, httplib::Response& res) { Serve(req, res); };
        s->Get(".*", serve);
        s->Post(".*", serve);
        s->Put(".*", serve);
        s->Patch(".*", serve);
        s->Delete(".*", serve);
        s->Options(".*", serve);
        // Bound on the calling thread, so the port is known when the constructor returns.
        port = s->bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            Log::Error("TestPeer: no loopback port could be bound");
            port = -1;
            return;
        }
        // Has to come before the move: `server` points to the httplib base, which has no
        // RaiseBacklog.
        s->RaiseBacklog();
        server = std::move(s);
        thread = std::thread([this] {
            server->listen_after_bind();
            listenReturned = true;
        });
        // stop() only takes effect once the accept loop runs, so wait for it here.
        while (!server->is_running() && !listenReturned) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void Stop() {
        {
            // Setting the flag under the mutex keeps a waiter from missing the notification
            // between testing the flag and going to sleep.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (server && server->is_running()) server->stop();
        // The accept loop finishes its running handlers before it returns, so this join also waits
        // for held requests. After it, no server thread uses this object.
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
        // Cut from the raw target, so the query keeps its percent escapes.
        if (auto q = req.target.find('?'); q != std::string::npos) r.query = req.target.substr(q + 1);
        for (const auto& [key, value] : req.headers) r.headers.emplace_back(key, value);
        r.body = req.body;
        // A prefix test, so a trailing "; charset=utf-8" still counts as a form.
        if (r.Header("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) r.form = DecodeFormFields(r.body);
        return r;
    }

    PeerReply Choose(const RecordedRequest& request) {
        // Copied under the lock but called outside it, so a handler may itself call Enqueue or
        // Requests. It may also run on several server threads at once, so it has to guard its own
        // state.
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
        // Replaced only when the handler returns normally.
        PeerReply reply = PeerReply::Error(500, "peer handler failed");
        CallLogged([&] { return "TestPeer: the handler for " + request.path; }, [&] { reply = handler(request); });
        return reply;
    }

    // Holds a stalled request until the client hangs up or the peer stops.
    void HoldUntilHangUp(int fd) {
        while (!Stopping()) {
            // POLLRDHUP reports that the client closed its sending side. The condition variable
            // can't wake poll, so the 20 ms timeout bounds how late a stop is noticed.
            pollfd p{fd, POLLRDHUP, 0};
            // Without a descriptor a hang-up can't be seen, so only stopping ends the wait.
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
            // New requests notify this variable too; the predicate sends the thread back to
            // waiting for the rest of the delay, and a stop ends it early.
            changed.wait_for(lock, reply.delay, [&] { return stopping; });
        }
        // An ordinary answer skips the costly search through /proc.
        const int fd = reply.kind == PeerReply::Kind::Answer && !Stopping() ? -1 : FindConnection(req.local_port, req.remote_port);
        if (reply.kind == PeerReply::Kind::Stall) HoldUntilHangUp(fd);
        // A stall ends here like a drop once its hold is over. Ordinary answers are cut as well
        // when the peer is stopping.
        if (reply.kind != PeerReply::Kind::Answer || Stopping()) {
            // Shut down rather than closed, because the library owns the descriptor. Closing it
            // here would free the number for reuse before the library's own close.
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

TestPeer::TestPeer() : impl_(std::make_unique<Impl>()) { impl_->Start(std::make_unique<Listener<httplib::Server>>()); }

TestPeer::TestPeer(const TlsFiles& tls) : impl_(std::make_unique<Impl>()) {
    impl_->tls = true;
    impl_->Start(std::make_unique<Listener<httplib::SSLServer>>(tls.certFile.c_str(), tls.keyFile.c_str()));
}

// Stopping joins the thread; destroying a std::thread that is still joinable would terminate the
// process.
TestPeer::~TestPeer() { impl_->Stop(); }

bool TestPeer::Started() const noexcept { return impl_->port > 0; }
int TestPeer::Port() const noexcept { return impl_->port; }

// Meaningful only when Started() is true, as the port is -1 otherwise.
std::string TestPeer::BaseUrl() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

std::string TestPeer::Url(std::string_view path) const { return BaseUrl() + std::string(path); }

void TestPeer::Reply(std::string path, PeerReply reply) {
    // The lambda returns a copy each time, so one reply serves any number of requests.
    Handle(std::move(path), [reply = std::move(reply)](const RecordedRequest&) { return reply; });
}

void TestPeer::Handle(std::string path, std::function<PeerReply(const RecordedRequest&)> handler) {
    std::lock_guard lock(impl_->mutex);
    // An empty `handler` counts as no script, so Choose answers 404 for that path.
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
    // Returns at once if enough requests are already recorded. The count starts again after
    // ClearRequests.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

void TestPeer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    // Queued replies and handlers stay in place.
    impl_->requests.clear();
}

}  // namespace eng
