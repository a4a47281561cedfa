/*
 * Builds the JSON bodies of the analytics posts, sends them and judges the replies. A record's key
 * map is serialized to text, which becomes the data field of a DataWrapper; a batch is an array of
 * such wrappers. A single post only logs a reply it did not expect. A batch reports whether its
 * reply was accepted, and the queue relies on that to let go of records. Transport failures leave
 * Post as exceptions, which the callers must handle.
 */
#include "publisher_sdk/analytics/log_wrapper.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json_value.hpp"
#include "publisher_sdk/analytics/analytic_configs.hpp"
#include "publisher_sdk/core/http_request.hpp"
#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"

namespace Vesmar::VesmarAnalytics {

namespace {

using VesmarCore::JsonUtil;
using VesmarCore::SdkSettings;

constexpr const char* kFailed = " has been sent failed with the response of: ";

}  // namespace

std::string LogWrapper::SingleUrl() {
    const auto base = SdkSettings::AnalyticsBaseUrl();
    return base ? *base + "/event-log-v2" : std::string();
}

std::string LogWrapper::BatchUrl() {
    const auto base = SdkSettings::AnalyticsBaseUrl();
    return base ? *base + "/batch/event-log-v2" : std::string();
}

std::string LogWrapper::RemoveControlCharacters(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Tabs and line breaks go too. Testing single bytes is enough here, since every byte of a
        // multi-byte UTF-8 character is 0x80 or above.
        if (c < 0x20 || c == 0x7F) continue;
        // U+0080..U+009F are encoded as C2 80..C2 9F.
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string LogWrapper::Post(const std::string& url, const std::string& body) {
    // Throwing, rather than returning quietly, keeps a batch's records queued: FlushQueue then
    // never reaches RemoveSent.
    if (url.empty()) throw VesmarCore::VSdkException("no analytics collector is set (AnalyticsBaseUrl)");
    VesmarCore::HttpRequest request;
    request.RequestType = eng::HttpMethod::Post;
    request.URL = url;
    request.JsonBody = body;
    request.Timeout = SdkSettings::AnalyticsTimeout();
    const auto reply = request.InvokeAndGet();
    if (!reply || reply->empty()) {
        // An error the request recorded is passed on as it is; the general message is for an empty
        // reply without one.
        if (auto error = request.Exception()) std::rethrow_exception(error);
        throw VesmarCore::VSdkException("the analytics collector gave an empty reply");
    }
    return RemoveControlCharacters(*reply);
}

void LogWrapper::Send() {
    if (AnalyticConfigs::Instance()->vCoreAnalyticShouldNotSendLogToServer) return;
    ValidateResponse(Post(URL(), Body()));
}

DataWrapper::DataWrapper(const IDataLog& message, std::string eventName)
    : DataWrapper(JsonUtil::ToJson(message.ToDictionary()), message.CreatedTime(), std::move(eventName)) {}

DataWrapper::DataWrapper(std::string text, int64_t sendTime, std::string eventName)
    : clientSendTime(sendTime),
      event(std::move(eventName)),
      packageName(VesmarCore::VDeviceInfoRepo::PackageName()),
      platform(VesmarCore::VDeviceInfoRepo::Platform()) {
    // data belongs to the base class, so it cannot be set in the initializer list above.
    data = std::move(text);
}

// The base would post data alone; the single post needs the whole wrapper, with event, package and
// platform around it.
std::string DataWrapper::Body() const { return JsonUtil::ToJson(*this); }

void DataWrapper::ValidateResponse(const std::string& response) {
    // The match is exact, but Post has already removed control characters, so a trailing line
    // break does no harm. A mismatch is only logged; nothing is sent again from here.
    if (response != kSuccess) eng::Log::Error(event + kFailed + response);
}

BatchWrapper::BatchWrapper(const std::vector<DataWrapper>& wrappers) {
    std::vector<std::string> bodies;
    bodies.reserve(wrappers.size());
    // Each wrapper is serialized on its own and then again as an array element, so the batch is an
    // array of JSON strings, ["{...}","{...}"], not of objects.
    for (const auto& wrapper : wrappers) bodies.push_back(JsonUtil::ToJson(wrapper));
    data = JsonUtil::ToJson(bodies);
}

void BatchWrapper::Send() { ValidateResponse(Post(URL(), data)); }

void BatchWrapper::ValidateResponse(const std::string& response) {
    const auto parsed = eng::TryParseJson(response);
    // {"errors":[]} passes, while {}, {"errors":null} and plain text do not.
    const bool isBatchResponse = parsed && parsed->is_object() && parsed->contains("errors") && parsed->at("errors").is_array();
    BatchProcessResponse reply;
    if (!isBatchResponse || !eng::ReadJson(*parsed, reply, JsonUtil::Settings())) {
        eng::Log::Warning("The analytics batch reply is not a batch response; the records are sent again later");
        return;
    }
    // Listed errors do not stop the acceptance below: the records they concern leave the queue
    // with the rest of the batch.
    for (const auto& error : reply.errors) eng::Log::Error(error.data + kFailed + error.exception);
    accepted_ = true;
}

BatchWrapper MessageBatch::Wrap() const {
    std::vector<DataWrapper> wrappers;
    wrappers.reserve(logs_.size());
    // Each pointer is dereferenced unchecked. LogSendService keeps this valid by refusing null
    // both in Enqueue and when it reads the stored list.
    for (const auto& log : logs_) wrappers.emplace_back(*log);
    return BatchWrapper(wrappers);
}

bool MessageBatch::Send() const {
    BatchWrapper batch = Wrap();
    batch.Send();
    return batch.Accepted();
}

}  // namespace Vesmar::VesmarAnalytics
