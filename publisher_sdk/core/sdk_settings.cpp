/*
 * Resolves settings by key and turns them into checked URLs, time-outs and a file path. The typed
 * readers all go through Text, which tries the overrides, then the environment, then a JSON file
 * parsed on first need and kept. One mutex guards the overrides and the cached file. The
 * environment is read anew at each lookup, whereas an edited file goes unnoticed until
 * ResetForTests drops the cached copy.
 */
#include "publisher_sdk/core/sdk_settings.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/json/json_value.hpp"
#include "engine/scene/resources.hpp"

namespace Vesmar::VesmarCore {

namespace {

struct Known {
    std::string_view key;
    const char* env;
};
// A key outside this table has no environment variable, but an override or the settings file can
// still supply it.
constexpr Known kKnown[] = {
    {"ConfigGatewayBaseUrl", "VESMAR_GATEWAY_URL"},
    {"AnalyticsBaseUrl", "VESMAR_ANALYTICS_URL"},
    {"CaBundlePath", "VESMAR_CA_FILE"},
    {"ConfigTimeoutSeconds", "VESMAR_CONFIG_TIMEOUT_SECONDS"},
    {"AnalyticsTimeoutSeconds", "VESMAR_ANALYTICS_TIMEOUT_SECONDS"},
};

struct State {
    std::mutex mutex;
    // An entry holding nullopt forces the setting to read as unset, which differs from having no
    // entry. std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::optional<std::string>, std::less<>> overrides;
    std::optional<eng::Json> file;  // the settings file's object once read (empty object when unreadable)
};

State& S() {
    static State* state = new State();  // never destroyed: workers read settings while the process ends
    return *state;
}

// The caller must hold s.mutex, also while it uses the returned reference, which points into the
// shared state.
const eng::Json& FileLocked(State& s) {
    if (!s.file) {
        // Set before the read, so a missing or malformed file is remembered as an empty object and
        // is not opened again at each lookup.
        s.file = eng::Json::object();
        const auto path = eng::Resources::AssetFolder() / SdkSettings::kFile;
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            std::string error;
            auto parsed = eng::TryParseJson(text.str(), &error);
            if (parsed && parsed->is_object()) {
                s.file = std::move(*parsed);
            } else {
                eng::Log::Warning(std::string("SDK settings file ") + SdkSettings::kFile + " is not a JSON object; ignored");
            }
        }
    }
    return *s.file;
}

// True when the authority at the front of `rest` (what follows "http://") is a loopback host with
// an optional port. User information ("name@host") is refused: the host is the part after "@".
bool IsLoopbackHost(std::string_view rest) {
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find_first_of("@\\") != std::string_view::npos) return false;
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (!authority.starts_with(host)) continue;
        const std::string_view port = authority.substr(host.size());
        if (port.empty()) return true;
        // What follows the host must be a colon and digits only: "localhost:8080/x" leaves ":8080"
        // and passes, while "localhost:" and "localhostx" are refused.
        return port.size() > 1 && port[0] == ':' &&
               port.find_first_not_of("0123456789", 1) == std::string_view::npos;
    }
    return false;
}

}  // namespace

std::optional<std::string> SdkSettings::Text(std::string_view key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Returns even when the override is nullopt, so the environment and the file cannot show
    // through.
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    for (const auto& known : kKnown) {
        if (known.key != key) continue;
        if (const char* env = std::getenv(known.env); env && *env) return std::string(env);
    }
    const eng::Json& file = FileLocked(s);
    auto it = file.find(std::string(key));
    if (it == file.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) {
        std::string text = it->get<std::string>();
        if (text.empty()) return std::nullopt;
        return text;
    }
    // Numbers are handed back as text, so 30 and "30" in the file read alike.
    if (it->is_number()) return eng::DumpJson(*it);
    return std::nullopt;
}

std::optional<std::string> SdkSettings::BaseUrl(std::string_view key) {
    auto text = Text(key);
    if (!text) return std::nullopt;
    std::string url(eng::Trim(*text));
    while (url.ends_with('/')) url.pop_back();
    if (!IsAllowedEndpoint(url)) {
        eng::Log::ErrorOnce(std::string("SdkSettings.") + std::string(key),
                            "SDK setting " + std::string(key) + " must be an https address (http only for a loopback host); ignored");
        return std::nullopt;
    }
    return url;
}

bool SdkSettings::IsAllowedEndpoint(std::string_view url) {
    const bool https = url.starts_with("https://") && url.size() > 8;
    return https || (url.starts_with("http://") && IsLoopbackHost(url.substr(7)));
}

namespace {

// Setting `key` as a positive number of seconds, else `fallback`.
eng::TimeSpan Seconds(std::string_view key, eng::TimeSpan fallback) {
    auto text = SdkSettings::Text(key);
    if (!text) return fallback;
    char* end = nullptr;
    const double seconds = std::strtod(text->c_str(), &end);
    // Text with no leading number leaves end at the start. The negated comparison rejects NaN
    // along with zero and negative values.
    if (end == text->c_str() || !(seconds > 0)) return fallback;
    return eng::TimeSpan::FromSeconds(seconds);
}

}  // namespace

eng::TimeSpan SdkSettings::ConfigTimeout() { return Seconds("ConfigTimeoutSeconds", eng::TimeSpan(0, 0, 100)); }

eng::TimeSpan SdkSettings::AnalyticsTimeout() { return Seconds("AnalyticsTimeoutSeconds", eng::TimeSpan(0, 0, 60)); }

std::string SdkSettings::CaFile() { return Text("CaBundlePath").value_or(""); }

void SdkSettings::Override(std::string key, std::optional<std::string> value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides.insert_or_assign(std::move(key), std::move(value));
}

void SdkSettings::ResetForTests() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
    s.file.reset();
}

}  // namespace Vesmar::VesmarCore
