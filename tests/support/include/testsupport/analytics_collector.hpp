#pragma once
// A loopback stand-in of the publisher's analytics collector for tests, on the engine's test
// peer.
//
// It serves the batch path ("/batch/event-log-v2": a JSON array of texts, each the text of a
// single-post body whose "data" is the text of the record's key map) and the single path
// ("/event-log-v2": one such body), decodes all three levels, and keeps every post with its
// arrival time and records. Replies follow a script: accepted (the batch answers
// {"errors":[]}, the single post "Request processed successfully."), a scripted errors list,
// an error status, a 200 that is not JSON, a stall, or a closed port; the single post's reply
// text can be scripted on its own.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/json/json_value.hpp"
#include "engine/testpeer/test_peer.hpp"

namespace testsupport {

class AnalyticsCollector {
public:
    static constexpr const char* kBatchPath = "/batch/event-log-v2";
    static constexpr const char* kSinglePath = "/event-log-v2";

    /// One record as it arrived: its single-post body and its decoded key map.
    struct Record {
        std::string event;
        /// The single-post body (data, clientSendTime, event, packageName, platform, URL).
        eng::Json body;
        /// The key map decoded from "data".
        eng::Json keys;
    };
    /// One post.
    struct Post {
        std::chrono::steady_clock::time_point at;
        bool batch = false;
        std::string rawBody;
        /// False when the body did not decode as the path's format.
        bool decoded = false;
        std::vector<Record> records;
    };
    /// One scripted batch error.
    struct Error {
        std::string exception;
        std::string data;
    };

    AnalyticsCollector() : peer_(std::make_unique<eng::TestPeer>()), baseUrl_(peer_->BaseUrl()) {
        peer_->Handle(kBatchPath, [this](const eng::RecordedRequest& r) { return Receive(r, true); });
        peer_->Handle(kSinglePath, [this](const eng::RecordedRequest& r) { return Receive(r, false); });
    }

    /// Accepts everything (the default).
    void Accept() { Script(Mode::Accept); }
    /// Answers batches with `errors`.
    void AnswerErrors(std::vector<Error> errors) {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Errors;
        errors_ = std::move(errors);
    }
    /// Answers `status` with a short text.
    void AnswerStatus(int status) {
        std::lock_guard lock(mutex_);
        mode_ = Mode::Status;
        status_ = status;
    }
    /// Answers 200 with text that is not JSON (a portal page).
    void AnswerGarbage() { Script(Mode::Garbage); }
    /// Never answers.
    void Stall() { Script(Mode::Stall); }
    /// Answers single posts with `text` (batches as scripted otherwise).
    void AnswerSingle(std::string text) {
        std::lock_guard lock(mutex_);
        singleReply_ = std::move(text);
    }
    /// Holds each later answer back for `delay` (the post is recorded at once).
    void Delay(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
    }
    /// Stops listening: later posts find a closed port.
    void Close() { peer_.reset(); }

    /// The collector's base URL (still the same after Close).
    const std::string& BaseUrl() const { return baseUrl_; }
    /// Every post so far, in arrival order.
    std::vector<Post> Posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    /// The records of every post so far (batches and single posts), in arrival order.
    std::vector<Record> Records() const {
        std::vector<Record> out;
        for (const auto& post : Posts()) out.insert(out.end(), post.records.begin(), post.records.end());
        return out;
    }
    /// Waits until `count` posts arrived or `timeout` passed; true when they did.
    bool WaitForPosts(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (Posts().size() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    /// Decodes a single-post body; none when it is not one.
    static std::optional<Record> DecodeSingle(const eng::Json& body) {
        if (!body.is_object() || !body.contains("data") || !body.at("data").is_string()) return std::nullopt;
        auto keys = eng::TryParseJson(body.at("data").get<std::string>());
        if (!keys || !keys->is_object()) return std::nullopt;
        Record record;
        record.event = body.contains("event") && body.at("event").is_string() ? body.at("event").get<std::string>() : "";
        record.body = body;
        record.keys = std::move(*keys);
        return record;
    }

private:
    enum class Mode { Accept, Errors, Status, Garbage, Stall };

    void Script(Mode mode) {
        std::lock_guard lock(mutex_);
        mode_ = mode;
    }

    static bool DecodeBatch(const std::string& text, std::vector<Record>& records) {
        auto array = eng::TryParseJson(text);
        if (!array || !array->is_array()) return false;
        for (const auto& element : *array) {
            if (!element.is_string()) return false;
            auto body = eng::TryParseJson(element.get<std::string>());
            auto record = body ? DecodeSingle(*body) : std::nullopt;
            if (!record) return false;
            records.push_back(std::move(*record));
        }
        return true;
    }

    eng::PeerReply Receive(const eng::RecordedRequest& request, bool batch) {
        eng::PeerReply reply = Answer(request, batch);
        std::lock_guard lock(mutex_);
        return std::move(reply).After(delay_);
    }

    eng::PeerReply Answer(const eng::RecordedRequest& request, bool batch) {
        Post post;
        post.at = std::chrono::steady_clock::now();
        post.batch = batch;
        post.rawBody = request.body;
        if (batch) {
            post.decoded = DecodeBatch(request.body, post.records);
        } else {
            auto body = eng::TryParseJson(request.body);
            auto record = body ? DecodeSingle(*body) : std::nullopt;
            post.decoded = record.has_value();
            if (record) post.records.push_back(std::move(*record));
        }
        std::lock_guard lock(mutex_);
        posts_.push_back(std::move(post));
        switch (mode_) {
            case Mode::Stall: return eng::PeerReply::Stall();
            case Mode::Status: return eng::PeerReply::Error(status_, "collector error");
            case Mode::Garbage: return eng::PeerReply::Text("<html>portal</html>");
            case Mode::Errors:
            case Mode::Accept: break;
        }
        if (!batch) return eng::PeerReply::Text(singleReply_);
        eng::Json errors = eng::Json::array();
        if (mode_ == Mode::Errors)
            for (const auto& e : errors_) errors.push_back(eng::Json{{"exception", e.exception}, {"data", e.data}});
        return eng::PeerReply::Json(eng::DumpJson(eng::Json{{"errors", errors}}));
    }

    mutable std::mutex mutex_;
    Mode mode_ = Mode::Accept;
    int status_ = 500;
    std::vector<Error> errors_;
    std::chrono::milliseconds delay_{0};
    std::string singleReply_ = "Request processed successfully.";
    std::vector<Post> posts_;
    std::unique_ptr<eng::TestPeer> peer_;
    std::string baseUrl_;
};

}  // namespace testsupport
