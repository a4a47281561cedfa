/*
 * Keeps one handle per screen name in a map and moves between them. SetScreen has LoadScreen build
 * a missing screen, retires the one stored under CurrentScreen, then activates the new one and
 * runs the caller's callback. Screen code runs in the middle of this and may destroy screens, so
 * handles are held across those calls and read again afterwards.
 */
#include "ui_framework/screens/gui_manager.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/helpers/zembra_gui_extensions.hpp"

namespace Zembra::GUI {

eng::Handle<GUIManager> GUIManager::instance;

GUIManager* GUIManager::Instance() {
    if (GUIManager* live = instance.GetLive()) return live;
    eng::Engine* engine = eng::Engine::Current();
    return engine ? engine->FindObjectOfType<GUIManager>() : nullptr;
}

void GUIManager::Awake() {
    if (GUIManager* other = instance.GetLive(); other && other != this) {
        eng::Destroy(GetNode());
        return;
    }
    instance = this;
    GetNode()->MarkPersistent();
    ClearScreen();
    eng::Application::SetTargetFrameRate(60);
}

// CurrentScreen keeps its name, so GetCurrentScreen returns null until SetScreen builds a screen
// again.
void GUIManager::ClearScreen() {
    ZembraGUIExtensions::DestroyChildren(ScreenContainer.Get());
    screens.clear();
}

ScreenBase* GUIManager::LoadScreen(const std::string& screen_name) {
    eng::Node* copy = eng::Resources::InstantiateTemplate("Screens/Screen" + screen_name, ScreenContainer.Get());
    if (!copy) return nullptr;
    copy->SetLocalScale(eng::Vec3::One());
    ScreenBase* screen = copy->GetComponent<ScreenBase>();
    if (!screen) {
        eng::Log::Error("Screens/Screen" + screen_name + " has no screen component");
        eng::Destroy(copy);  // else each later SetScreen would leave another copy behind
        return nullptr;
    }
    screens[screen_name] = screen;
    return screen;
}

ScreenBase* GUIManager::SetScreen(const std::string& screen_name, const std::function<void()>& onScreenActive) {
    auto found = screens.find(screen_name);
    // A name can outlive its screen in the map, so the handle is tested as well as the key.
    if (found == screens.end() || !found->second) {
        if (!LoadScreen(screen_name)) return nullptr;
    }
    ScreenBase* screen = nullptr;
    // Asking for the current screen again skips OnDeactive and leaves LastScreen alone, but
    // OnActive and the callback still run.
    if (screen_name == CurrentScreen) {
        screen = screens[screen_name].Get();
    } else {
        LastScreen = CurrentScreen;
        if (ScreenBase* current = GetCurrentScreen()) {
            // OnDeactive may destroy the screen; the handle then reads null and the cleanup is
            // skipped.
            const eng::Handle<ScreenBase> leaving(current);
            current->OnDeactive();
            if (ScreenBase* left = leaving.Get()) {
                if (left->destroyWhenDeactive) {
                    // CurrentScreen must still hold the old name here; assigned earlier, it would
                    // make this erase the new screen's entry.
                    screens.erase(CurrentScreen);
                    left->GetNode()->SetActive(false);
                    eng::Destroy(left->GetNode());
                } else {
                    left->GetNode()->SetActive(false);
                }
            }
        }
        screen = screens[screen_name].Get();
        CurrentScreen = screen_name;
        if (screen && !screen->GetNode()->ActiveSelf()) screen->GetNode()->SetActive(true);
    }
    if (!screen) return nullptr;
    // OnActive or the callback may destroy the screen; the caller then gets null, not a dangling
    // pointer.
    const eng::Handle<ScreenBase> taken(screen);
    screen->OnActive();
    if (onScreenActive) eng::CallLogged("GUIManager screen-active callback", onScreenActive);
    return taken.Get();
}

ScreenBase* GUIManager::GetCurrentScreen() const {
    auto found = screens.find(CurrentScreen);
    return found == screens.end() ? nullptr : found->second.Get();
}

}  // namespace Zembra::GUI
