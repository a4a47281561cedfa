#pragma once
// The analytics payloads: one record ready for the single post (DataWrapper) and a batch of
// them (BatchWrapper), with the judging of each endpoint's reply.
//
// Both posts are JSON POSTs with the analytics time-out (60 s) to the collector of the SDK
// settings ("AnalyticsBaseUrl"): the single post to "/event-log-v2", the batch to
// "/batch/event-log-v2". A post that gets no reply, an error status or an empty reply throws.
// Control characters are removed from a reply before it is judged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "publisher_sdk/analytics/idata_log.hpp"

namespace Vesmar::VesmarAnalytics {

class LogWrapper {
public:
    virtual ~LogWrapper() = default;
    /// The payload's text.
    std::string data;

    /// The address it is posted to (empty when no collector is set).
    virtual std::string URL() const = 0;
    /// The single post of this payload (skipped while the analytics switch is on).
    virtual void Send();
    /// Judges the reply.
    virtual void ValidateResponse(const std::string& response) = 0;

    /// "/event-log-v2" on the collector, or empty.
    static std::string SingleUrl();
    /// "/batch/event-log-v2" on the collector, or empty.
    static std::string BatchUrl();
    /// `text` without its control characters (C0, DEL and the C1 range).
    static std::string RemoveControlCharacters(const std::string& text);

protected:
    /// Posts `body` to `url` and returns the reply without control characters; throws on failure.
    static std::string Post(const std::string& url, const std::string& body);
    /// The JSON body of the single post.
    virtual std::string Body() const { return data; }
};

class DataWrapper : public LogWrapper {
public:
    /// The reply that counts as a success.
    static constexpr const char* kSuccess = "Request processed successfully.";

    int64_t clientSendTime = 0;
    std::string event;
    std::string packageName;
    std::string platform;

    DataWrapper() = default;
    /// `message` under its own event name.
    explicit DataWrapper(const IDataLog& message) : DataWrapper(message, message.Event()) {}
    /// `message`'s key map as data and its creation time as the send time, under `event`.
    DataWrapper(const IDataLog& message, std::string event);
    /// The three values as given, with the app's package name and platform.
    DataWrapper(std::string data, int64_t clientSendTime, std::string event);

    /// The single-post address.
    std::string URL() const override { return url; }
    /// Logs event + " has been sent failed with the response of: " + the reply, unless it is kSuccess.
    void ValidateResponse(const std::string& response) override;

    /// The address carried in the body ("URL").
    std::string url = SingleUrl();

    ZG_JSON_TABLE(DataWrapper, eng::JsonField("data", &DataWrapper::data),
                  eng::JsonField("clientSendTime", &DataWrapper::clientSendTime), eng::JsonField("event", &DataWrapper::event),
                  eng::JsonField("packageName", &DataWrapper::packageName),
                  eng::JsonField("platform", &DataWrapper::platform), eng::JsonField("URL", &DataWrapper::url))

protected:
    std::string Body() const override;
};

struct MessageProcessErrorInfo {
    std::string exception;
    std::string data;
    ZG_JSON_FIELDS(MessageProcessErrorInfo, exception, data)
};

struct BatchProcessResponse {
    std::vector<MessageProcessErrorInfo> errors;
    ZG_JSON_FIELDS(BatchProcessResponse, errors)
};

class BatchWrapper : public LogWrapper {
public:
    /// data = the JSON array of the wrappers' single-post bodies.
    explicit BatchWrapper(const std::vector<DataWrapper>& wrappers);

    /// The batch address.
    std::string URL() const override { return BatchUrl(); }
    /// Posts the batch (the analytics switch does not apply).
    void Send() override;
    /// Accepts a reply that is a batch response ({"errors":[...]}), logging each listed error;
    /// any other reply leaves the batch unaccepted, to be sent again.
    void ValidateResponse(const std::string& response) override;
    /// True once a reply was accepted.
    bool Accepted() const noexcept { return accepted_; }

private:
    bool accepted_ = false;
};

/// A snapshot of queued records, posted as one batch.
class MessageBatch {
public:
    explicit MessageBatch(std::vector<std::shared_ptr<IDataLog>> logs) : logs_(std::move(logs)) {}
    /// One DataWrapper per record, in order, as a batch.
    BatchWrapper Wrap() const;
    /// Wrap().Send(); true when the reply was accepted.
    bool Send() const;

private:
    std::vector<std::shared_ptr<IDataLog>> logs_;
};

}  // namespace Vesmar::VesmarAnalytics
