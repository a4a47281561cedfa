#pragma once
// GIDRequest: the common header of every game-server request. It is filled from the session,
// the configuration and the clock just before the request is serialised, and its members come
// first in every request's JSON.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.hpp"

namespace Zembra::Networks::Data {

class GIDRequest {
public:
    /// The game version that every request carries.
    static constexpr int32_t GameVersion = 104;
    /// Fills GID, token, configuration version and platform from the session, leaving them as
    /// they are without one. The session installs it (it lives in a module above this one);
    /// until then a header keeps them.
    static std::function<void(GIDRequest&)> sessionHeader;

    /// The player's game id (0 before the first login).
    int64_t GID = 0;
    /// The session token (may be empty).
    std::string token;
    /// When the request was made: UTC ticks since 0001-01-01.
    int64_t rqTime = 0;
    /// The game version.
    int32_t ver = 0;
    /// The session's configuration version; null while the session has none.
    std::optional<std::string> configVer;
    std::string platform;
    /// The current language name of the configuration (such as "English").
    std::string lang;
    /// The record parts wanted back; null unless the request sets them.
    std::optional<std::vector<std::string>> props;

    /// Fills GID, token, configuration version and platform from the session (`sessionHeader`),
    /// the time from the clock, the version and the language. Leaves `props`.
    void UpdateGIDData();

    ZG_JSON_FIELDS(GIDRequest, GID, token, rqTime, ver, configVer, platform, lang, props)
};

}  // namespace Zembra::Networks::Data
