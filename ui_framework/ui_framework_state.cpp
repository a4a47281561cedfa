/*
 * Clears state that lives in statics and would otherwise carry over from one test to the next.
 * Classes with several fields to clear do it in their own ResetForTests, while two single values
 * are assigned here directly. A class that gains static state needs its reset added to this list,
 * or tests start to depend on the order they run in.
 */
#include "ui_framework/ui_framework_state.hpp"

#include "ui_framework/helpers/banner_ads_adaptive.hpp"
#include "ui_framework/helpers/banner_placeholder.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"
#include "ui_framework/helpers/safe_area.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/popups/game_popup_manager.hpp"
#include "ui_framework/popups/kit_popup_manager.hpp"
#include "ui_framework/popups/network_data_sync.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"
#include "ui_framework/screens/gui_manager.hpp"
#include "ui_framework/sound/sound_manager.hpp"
#include "ui_framework/sound/sound_tools.hpp"

void ResetUiFrameworkState() {
    GamePopupManager::ResetForTests();
    GameScreenManager::ResetForTests();
    NetworkDataSync::ResetForTests();
    SoundTools::ResetForTests();
    Utils::ResetForTests();
    Zembra::GUI::GUIManager::ResetForTests();
    Zembra::GUI::PopupManager::ResetForTests();
    CanvasHelper::ResetForTests();
    // This flag is the helper's static, so destroying the objects of a test does not lower it.
    ZembraSafeAreaWithBannerHelper::hasBanner = false;
    ZembraBannerPlaceholder::ResetForTests();
    UIBannerAdsAdaptive::ResetForTests();
    OrthographicCameraFitter::OrthographicSizeCache = 0;
    Zembra::GUI::SoundManager::ResetForTests();
}
