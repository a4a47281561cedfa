#pragma once
// GUIManager: the studio kit's screen switcher by name. Screens are made from the templates
// "Screens/Screen" + name under `ScreenContainer` and kept by name until they are destroyed on
// leave (`destroyWhenDeactive`) or ClearScreen. One manager lives at a time: a second one
// destroys its own object when it wakes.

#include <functional>
#include <map>
#include <string>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/screens/screen_base.hpp"

namespace Zembra::GUI {

class GUIManager : public eng::Component {
public:
    static eng::Handle<GUIManager> instance;

    eng::Handle<eng::Node> ScreenContainer;
    std::string LastScreen;
    std::string CurrentScreen;
    std::map<std::string, eng::Handle<ScreenBase>> screens;

    /// `instance`, or the first manager in the scene when it is not set.
    static GUIManager* Instance();

    /// Destroys every screen under the container and forgets them.
    void ClearScreen();
    /// Makes the screen `screen_name` from its template; null when it does not load or has no
    /// screen component.
    ScreenBase* LoadScreen(const std::string& screen_name);
    /// Shows the screen `screen_name` (made when needed), leaving the current one; null when it
    /// cannot be made.
    ScreenBase* SetScreen(const std::string& screen_name, const std::function<void()>& onScreenActive = {});
    /// The screen stored under `CurrentScreen`, or null.
    ScreenBase* GetCurrentScreen() const;

    /// Forgets `instance` (tests).
    static void ResetForTests() { instance = nullptr; }

protected:
    void Awake() override;
};

}  // namespace Zembra::GUI
