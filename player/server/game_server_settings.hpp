#pragma once
// The game server's settings: the payload key, the base URLs, the optional CA bundle and the
// time scales of the transport's time-outs and of the login watchdog.
//
// A setting is read, in this order, from a test override, the environment variable named in the
// table below (when set and not empty), and the settings file Settings/game_server.json of the
// asset folder (a JSON object of texts and numbers).
//
//   key                    environment variable                    shipped value
//   PayloadKey             ZG_GAME_SERVER_KEY                      none (agreed with the server,
//                                                                  given at deployment)
//   ProductionBaseUrl      ZG_GAME_SERVER_URL                      the https endpoint ".../quorrel/"
//   DevelopmentBaseUrl     ZG_GAME_SERVER_DEV_URL                  a local development endpoint
//   CaBundlePath           ZG_GAME_SERVER_CA_FILE                  none: the system's roots only
//   TimeoutScale           ZG_GAME_SERVER_TIMEOUT_SCALE            1 (real seconds per time-out second)
//   LoginWatchdogSeconds   ZG_GAME_SERVER_LOGIN_WATCHDOG_SECONDS   10
//
// The payload key is the Base64 text of 16 bytes. It is never logged. Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include "engine/codec/bytes.hpp"

class GameServerSettings {
public:
    /// The settings file, relative to the asset folder.
    static constexpr const char* kFile = "Settings/game_server.json";

    /// The text of setting `key`, or none when unset or empty.
    static std::optional<std::string> Text(std::string_view key);
    /// A positive number setting, or `fallback`.
    static double Number(std::string_view key, double fallback);

    /// The 16-byte payload key, or none (logged once) when it is unset or not 16 bytes.
    static std::optional<eng::Bytes> PayloadKey();
    /// The production base URL (empty when unset).
    static std::string ProductionBaseUrl();
    /// The development base URL, the transport's default (empty when unset).
    static std::string DevelopmentBaseUrl();
    /// The extra CA bundle for https, or empty.
    static std::string CaFile();
    /// Real seconds per second of a request time-out (1 unless set to a positive number).
    static double TimeoutScale();
    /// Real seconds the login waits before it gives up on the answer (10 unless set).
    static double LoginWatchdogSeconds();

    /// Sets a test override of `key`; none makes the setting read as unset.
    static void Override(std::string key, std::optional<std::string> value);
    /// Drops the overrides and forgets the settings file read so far.
    static void ResetForTests();
};
