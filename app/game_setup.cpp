#include "game_setup.hpp"

#include <string>

#include "ads_analytics/ads/main_thread_dispatcher.hpp"
#include "ads_analytics/ads/zembra_ads_manager.hpp"
#include "ads_analytics/analytics/apps_flyer_manager.hpp"
#include "ads_analytics/analytics/vesmar_game_remote_config.hpp"
#include "ads_analytics/analytics/vesmar_sdk_zembra_init.hpp"
#include "ads_analytics/game_hooks.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/board2d/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "meta/meta_templates.hpp"
#include "play/flow/play_scene.hpp"
#include "play/play_hooks.hpp"
#include "play/play_templates.hpp"
#include "player/config/config_manager.hpp"
#include "player/server/http_client.hpp"
#include "player/server/server_layer.hpp"
#include "player/session/game_client.hpp"
#include "publisher_sdk/core/sdk_startup.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"
#include "ui_framework/helpers/kit_scene.hpp"
#include "ui_framework/helpers/social_manager.hpp"
#include "ui_framework/helpers/ui_manager.hpp"
#include "ui_framework/popups/common/common_popup_templates.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/screen_templates.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"
#include "ui_framework/widgets/resource_templates.hpp"

namespace app {

void InstallLayerHooks() {
    GameClient::InstallRecordHooks();
    VesmarGameRemoteConfig::InstallConfigHook();
    InstallPlayHooks();
    ads_analytics::InstallGameHooks();
}

void RegisterStartupHooks() {
    // The publisher SDK: its host object is made before the scene, so BuildScene needs nothing of it.
    Vesmar::VesmarCore::RegisterSdkStartup();
    VesmarSDKZembraInit::RegisterStartupHook();
}

namespace {

/// Makes the one copy of the template `path` under `parent`; a missing template leaves it out.
void MakeOnce(const std::string& path, eng::Node* parent) {
    if (!eng::Resources::HasTemplate(path)) {
        eng::Log::Warning("No template " + path + "; the scene goes without it");
        return;
    }
    eng::Resources::InstantiateTemplate(path, parent);
}

}  // namespace

void RegisterTemplates() {
    RegisterCommonPopupTemplates();
    RegisterPlayTemplates();
    RegisterMetaTemplates();
    RegisterResourceTemplates();
    // Placeholders only for the screens that no module registered.
    RegisterScreenTemplates();
}

namespace {

/// The session first: the configuration, the record and the SDK objects that read them.
void BuildSession() {
    eng::Node* session = eng::Node::Create("GameClient");
    session->MarkPersistent();
    session->AddComponent<HTTPClient>();
    session->AddComponent<ServerLayer>();
    session->AddComponent<GameClient>();
    eng::Node::Create("ConfigManager")->AddComponent<ConfigManager>();
    MainThreadDispatcher::Instance();  // before any component starts: SDK callbacks reach the game through it
    eng::Node::Create("VesmarSDKZembraInit")->AddComponent<VesmarSDKZembraInit>();
    eng::Node::Create("AppsFlyerManager")->AddComponent<AppsFlyerManager>();
    // The ads facade asks for consent when it starts and creates the mediation wrapper once
    // ads may be requested; until an ad fills, every ad request reports "not shown".
    eng::Node::Create("ZembraAdsManager")->AddComponent<ZembraAdsManager>();
}

/// The one camera (it draws the board and the canvas, and carries the audio listener).
eng::Camera* BuildCamera() {
    eng::Node* cameraNode = eng::Node::Create("Main Camera");
    auto* camera = cameraNode->AddComponent<eng::Camera>();
    camera->SetMain(true);
    // Fits the play camera to the screen and publishes the size the play camera builds on.
    cameraNode->AddComponent<OrthographicCameraFitter>();
    cameraNode->AddComponent<eng::AudioListener>();
    return camera;
}

void BuildSound() {
    eng::Node* sound = eng::Node::Create("GameSoundManager");
    auto* music = sound->AddComponent<eng::AudioSource>();
    auto* soundManager = sound->AddComponent<GameSoundManager>();
    soundManager->musicSource = music;
    soundManager->mainClip = eng::Resources::Load<eng::AudioClip>("Music/Main");
    soundManager->battleClip = eng::Resources::Load<eng::AudioClip>("Music/Battle");
    soundManager->characterCorrectSound = eng::Resources::Load<eng::AudioClip>("Sounds/Correct");
    soundManager->characterIncorrectSound = eng::Resources::Load<eng::AudioClip>("Sounds/Incorrect");
    soundManager->characterDragSound = eng::Resources::Load<eng::AudioClip>("Sounds/Drag");
}

/// A child of `parent` whose rectangle fills it.
eng::Node* Layer(eng::Node* parent, const std::string& name) {
    eng::Node* layer = parent->CreateChild(name);
    layer->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    return layer;
}

/// The canvas drawn by `camera`, with its layers from the bottom: the screens, the resource bar
/// and the reward flight over them, the tutorial overlays, the popups, and the top layer (the
/// banner's strip).
eng::Node* BuildCanvas(eng::Camera* camera, UIManager* uiManager) {
    eng::Node* canvasNode = eng::Node::Create("Canvas");
    canvasNode->AddComponent<eng::RectTransform>();
    auto* canvas = canvasNode->AddComponent<eng::Canvas>();
    // The templates are laid out for a 1080 x 1920 screen; other screens (the 540 x 960 window)
    // scale the canvas to it.
    auto* scaler = canvasNode->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    canvas->SetRenderMode(eng::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvasNode->AddComponent<eng::EventSystem>();
    eng::Node* screens = Layer(canvasNode, "Screens");
    screens->AddComponent<GameScreenManager>();  // opens the loading screen when it starts
    eng::Node* common = Layer(canvasNode, "Common");
    MakeOnce("UI/Common/ResourceBar", common);
    MakeOnce("UI/Common/SpawnResourceController", common);
    // The tutorial manager with its overlays, over the screens and under the popups.
    MakeOnce("UI/Tutorial/TutorialManager", Layer(canvasNode, "Tutorials"));
    eng::Node* popups = Layer(canvasNode, "PopupContainer");
    popups->AddComponent<GamePopupManager>();
    uiManager->UICamera = camera;
    uiManager->UILayerTop = Layer(canvasNode, "UILayerTop");
    return canvasNode;
}

}  // namespace

void BuildScene() {
    RegisterTemplates();
    BuildSession();
    eng::Camera* camera = BuildCamera();
    BuildSound();
    eng::Node* managers = eng::Node::Create("Managers");
    managers->MarkPersistent();
    managers->AddComponent<SocialManager>();
    auto* uiManager = managers->AddComponent<UIManager>();
    eng::Node* canvas = BuildCanvas(camera, uiManager);
    AddKitSceneObjects(managers, canvas);
    BuildPlayScene(managers);
    eng::Log::Info("Scene built");
}

void StartGame() {
    InstallLayerHooks();
    RegisterStartupHooks();
    eng::StartupHooks::Run(eng::StartupPhase::BeforeSplash);
    eng::StartupHooks::Run(eng::StartupPhase::BeforeSceneLoad);
    BuildScene();
    eng::StartupHooks::Run(eng::StartupPhase::AfterSceneLoad);
}

}  // namespace app
