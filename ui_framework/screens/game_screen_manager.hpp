#pragma once
// GameScreenManager: shows exactly one full-page screen at a time and tells the rest of the game
// which one is current.
//
// A screen is built from the template "UI/Screens/" + its ScreenType name the first time it is
// opened, as a child of the manager's object, and kept for reuse unless it is marked
// `destroyWhenDeactive`. CurrentScreenType changes before a kept screen's OnActive runs, but only
// after a newly built screen's OnActive: code inside a new screen's first activation still reads
// the previous type. All state is class-wide; stored screens are handles, so a destroyed screen
// reads as absent.

#include <map>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/screens/screen_base.hpp"
#include "ui_framework/screens/screen_type.hpp"

class GameScreenManager : public eng::Component {
public:
    /// The kept screens by type (never a `destroyWhenDeactive` screen).
    static std::map<ScreenType, eng::Handle<Zembra::GUI::ScreenBase>> screenPools;
    /// The screen shown now, or none.
    static eng::Handle<Zembra::GUI::ScreenBase> currentScreen;
    /// The type of the current screen; starts at ScreenLoading.
    static ScreenType CurrentScreenType;
    /// The manager, the parent of every screen object.
    static eng::Handle<GameScreenManager> instance;

    /// The template path of `screen`: "UI/Screens/" + its name.
    static std::string TemplatePath(ScreenType screen);

    /// Leaves the current screen (destroying it at the end of the frame when it is marked so)
    /// and shows the screen of type `screen`, the kept one or a new one from its template. A
    /// screen whose OnDeactive destroys it at once is simply gone; the new screen still opens.
    static void OpenScreen(ScreenType screen);
    /// Forgets the kept screens and destroys every screen object now. currentScreen and
    /// CurrentScreenType stay as they are (the destroyed screen reads as absent).
    static void CloseAll();
    /// Forgets the kept screens and the current screen; CurrentScreenType back to ScreenLoading.
    static void ResetForTests();

protected:
    /// Becomes `instance`.
    void Awake() override;
    /// Destroys any leftover children now, then opens the loading screen.
    void Start() override;
};
