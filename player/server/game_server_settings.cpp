/*
 * Resolves every setting through one lookup, Text, on which the typed getters build their defaults
 * and checks. The overrides and the parsed settings file sit in one process-wide state. The file
 * is read at the first lookup that neither an override nor the environment answers, and is then
 * kept until ResetForTests. The environment is asked again at each lookup that has no override.
 */
#include "player/server/game_server_settings.hpp"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/codec/base64.hpp"
#include "engine/core/log.hpp"
#include "engine/core/utf8.hpp"
#include "engine/json/json_value.hpp"
#include "engine/scene/resources.hpp"

namespace {

struct Known {
    std::string_view key;
    const char* env;
};
// A key that is not listed here has no environment variable, but an override or the file can still
// supply it.
constexpr Known kKnown[] = {
    {"PayloadKey", "ZG_GAME_SERVER_KEY"},
    {"ProductionBaseUrl", "ZG_GAME_SERVER_URL"},
    {"DevelopmentBaseUrl", "ZG_GAME_SERVER_DEV_URL"},
    {"CaBundlePath", "ZG_GAME_SERVER_CA_FILE"},
    {"TimeoutScale", "ZG_GAME_SERVER_TIMEOUT_SCALE"},
    {"LoginWatchdogSeconds", "ZG_GAME_SERVER_LOGIN_WATCHDOG_SECONDS"},
};

struct State {
    // An entry holding no value differs from a missing entry: it ends the lookup as unset and
    // hides the environment and the file. The transparent comparison lets find take a string_view.
    std::map<std::string, std::optional<std::string>, std::less<>> overrides;
    std::optional<eng::Json> file;  // the file's object once read (an empty object when unreadable)
};

State& S() {
    static State state;
    return state;
}

const eng::Json& File() {
    State& s = S();
    if (s.file) return *s.file;
    // Set before the read, so a missing or malformed file also counts as read and is neither
    // opened nor warned about again.
    s.file = eng::Json::object();
    std::ifstream in(eng::Resources::AssetFolder() / GameServerSettings::kFile, std::ios::binary);
    if (!in) return *s.file;
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = eng::TryParseJson(text.str());
    if (parsed && parsed->is_object()) {
        s.file = std::move(*parsed);
    } else {
        eng::Log::Warning(std::string("Game-server settings file ") + GameServerSettings::kFile +
                          " is not a JSON object; ignored");
    }
    return *s.file;
}

const char* EnvName(std::string_view key) {
    for (const auto& known : kKnown)
        if (known.key == key) return known.env;
    return nullptr;
}

}  // namespace

std::optional<std::string> GameServerSettings::Text(std::string_view key) {
    State& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (const char* name = EnvName(key)) {
        if (const char* env = std::getenv(name); env && *env) return std::string(env);
    }
    const eng::Json& file = File();
    auto it = file.find(std::string(key));
    if (it == file.end()) return std::nullopt;
    if (it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
    // A number is turned into its text, so 2.5 in the file and "2.5" in the environment reach
    // Number alike.
    if (it->is_number()) return eng::DumpJson(*it);
    return std::nullopt;
}

double GameServerSettings::Number(std::string_view key, double fallback) {
    const auto text = Text(key);
    if (!text) return fallback;
    char* end = nullptr;
    const double value = std::strtod(text->c_str(), &end);
    // The end pointer stays at the start when nothing was parsed, so "abc" gives the fallback, as
    // do "0" and "-3".
    return end != text->c_str() && value > 0 ? value : fallback;
}

std::optional<eng::Bytes> GameServerSettings::PayloadKey() {
    const auto text = Text("PayloadKey");
    // Trimming comes first, so a line break around the Base64 text does not matter.
    auto key = text ? eng::Base64Decode(eng::Trim(*text)) : std::nullopt;
    if (!key || key->size() != 16) {
        eng::Log::ErrorOnce("GameServerSettings.PayloadKey",
                            "Game-server setting PayloadKey must be the Base64 text of 16 bytes; the payload "
                            "cannot be enciphered");
        return std::nullopt;
    }
    return key;
}

std::string GameServerSettings::ProductionBaseUrl() { return Text("ProductionBaseUrl").value_or(""); }
std::string GameServerSettings::DevelopmentBaseUrl() { return Text("DevelopmentBaseUrl").value_or(""); }
std::string GameServerSettings::CaFile() { return Text("CaBundlePath").value_or(""); }
double GameServerSettings::TimeoutScale() { return Number("TimeoutScale", 1); }
double GameServerSettings::LoginWatchdogSeconds() { return Number("LoginWatchdogSeconds", 10); }

void GameServerSettings::Override(std::string key, std::optional<std::string> value) {
    S().overrides[std::move(key)] = std::move(value);
}

void GameServerSettings::ResetForTests() {
    S().overrides.clear();
    S().file.reset();
}
