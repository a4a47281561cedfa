#pragma once
/// The attribution SDK: it reports the install's campaign ("conversion data") and receives
/// in-app events and ad revenue.
///
/// Flow: `SetIsDebug`, `Init` with the developer key, the app id and an optional listener,
/// `SetCustomerUserId`, then `Start`. After `Start` the SDK knows its install id and delivers the
/// conversion data (or its failure) to the listener on the SDK's callback thread. `Start` before
/// `Init` is ignored with a warning. The developer key is never written to the call log or to
/// the engine log. Implementations record every call in `Calls()`.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/sdk/call_log.hpp"

namespace eng::sdk {

using StringMap = std::map<std::string, std::string>;

/// Conversion data as delivered: the JSON object text, and its members as text.
struct ConversionData {
    std::string json;
    /// `ConversionJsonToMap(json)`, empty when the text is not a JSON object.
    StringMap values;
};

/// The callbacks of `Attribution::Init`. Any may be empty.
struct ConversionListener {
    std::function<void(const ConversionData&)> onConversionDataSuccess;
    std::function<void(const std::string& error)> onConversionDataFail;
    std::function<void(const StringMap& data)> onAppOpenAttribution;
    std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

/// The members of a JSON object text as a string map: texts as they are, null as the empty
/// text, every other value (numbers, booleans, arrays, objects) as its compact JSON text. None
/// when the text is not a JSON object.
std::optional<StringMap> ConversionJsonToMap(std::string_view json);

class Attribution {
public:
    virtual ~Attribution() = default;

    /// Switches the SDK's debug output.
    virtual void SetIsDebug(bool debug) = 0;
    /// Prepares the SDK; `listener` receives the conversion data after `Start`.
    virtual void Init(const std::string& devKey, const std::string& appId, std::optional<ConversionListener> listener) = 0;
    /// Starts the SDK: the install id becomes known and the conversion data follows.
    virtual void Start() = 0;
    /// Sends one in-app event with text values.
    virtual void SendEvent(const std::string& name, const StringMap& values) = 0;
    /// Reports the revenue of one ad impression. `mediationNetwork` is the SDK's number of the
    /// mediation platform; `extra` carries free text values.
    virtual void LogAdRevenue(const std::string& network, int mediationNetwork, const std::string& currency,
                              double revenue, const StringMap& extra) = 0;
    /// Sets the app's own id of the user.
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    /// The SDK's id of this install; empty before `Start`.
    virtual std::string GetInstallId() = 0;
    /// Every call made so far.
    virtual const CallLog& Calls() const = 0;
};

}  // namespace eng::sdk
