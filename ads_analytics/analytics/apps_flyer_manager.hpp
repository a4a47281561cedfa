#pragma once
// The attribution SDK's starter in the scene: it initialises the SDK when it starts (around the
// publisher SDK's attribution hooks), starts it once the ad SDK is ready (through
// AnalyticsManager::InitializeAppsFlyer) and passes the conversion data on as the event
// "af_ConversionDataSuccess". The SDK delivers conversion data on its own thread; the handler
// runs on the main thread. A second copy destroys its own node when it wakes.

#include <string>

#include "engine/scene/scene.hpp"

class AppsFlyerManager : public eng::Component {
public:
    static eng::Handle<AppsFlyerManager> Instance;

    // The attribution service's key and app id come from the settings asset "AppsFlyerSettings"
    // when it sets them.
    std::string devKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = false;
    bool initSDKWhenStart = true;

    void Awake() override;
    void Start() override;

    /// The publisher hook, the debug switch, init with the key, the app id and (when wanted)
    /// this object as conversion listener, the publisher hook after init.
    void StartInitSDK();
    /// Starts the SDK, then the publisher hook after start.
    void StartSDK();
    /// The conversion listener (main thread).
    void onConversionDataSuccess(const std::string& conversionData);
};
