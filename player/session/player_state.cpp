/*
 * Puts the player's class-wide state back to its starting values for tests, mostly by calling the
 * reset of each owner and setting the remaining static values directly.
 */
#include "player/session/player_state.hpp"

#include "player/config/player_shared_state.hpp"
#include "player/server/http_client.hpp"
#include "player/session/game_ads.hpp"
#include "player/session/game_client.hpp"
#include "ui_framework/effects/spawn_resource_controller.hpp"
#include "ui_framework/popups/popup_display_reward.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

void ResetPlayerState() {
    ResetPlayerSharedState();
    // A null store makes the next use open the default file store, so a test that wants a memory
    // store must set it after this reset.
    GameClient::SetCredentialStore(nullptr);
    HTTPClient::ENCRYPT_DATA = true;
    GameAds::ResetForTests();
    ResourceBar::ResetForTests();
    SpawnResourceController::ResetForTests();
    PopupDisplayReward::ResetForTests();
    Zembra::GUI::PopupNhanThuongChung::ResetForTests();
}
