#pragma once
// The battle pass: its popup, its home gadget and the scene's cache of what the meta views
// showed last.

#include <memory>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "player/session/user_info_utils.hpp"
#include "ui_framework/popups/game_popup_base.hpp"
#include "ui_framework/popups/network_data_sync.hpp"

class PopupBattlePass : public GamePopupBase {
public:
    /// Opens the popup, replacing an open one.
    static PopupBattlePass* Create();
};

/// The home panel's battle-pass gadget: the season's tier, score and time left; it refreshes
/// itself on every record change.
class UIBattlePassSlider : public NetworkDataSync {
public:
    void SyncNetworkData() override;
    /// Shows the season's tier, score and time left.
    void SetInfo();
};

class CacheGameData : public eng::Component {
public:
    static eng::Handle<CacheGameData> Instance;
    /// The treasure climb as last shown; null before it was shown.
    std::shared_ptr<UserInfoUtils::TreasureClimbData> treasureClimb;

    /// Keeps a copy of `data` as the last shown climb.
    void CacheTreasureClimbData(const UserInfoUtils::TreasureClimbData& data);

    static void ResetForTests() { Instance = nullptr; }
};
