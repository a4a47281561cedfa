#pragma once
// PopupToS: the terms-of-service popup, with the terms view and a detail view. Closing it with
// OnClose records the player's acceptance in the int preference "TOS"; leaving with OnBack from
// the terms view does not. The terms and policy pages come from the localised addresses
// "TOS_url_tos" and "TOS_url_policy". One instance is reused.

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupToS : public GamePopupBase {
public:
    /// The terms popup, if any.
    static eng::Handle<PopupToS> instance;

    eng::Handle<eng::Node> grpTos;
    eng::Handle<eng::Node> grpDetail;

    /// Shows the popup on its terms view, building it when there is none.
    static void Create();
    /// The preference "TOS": 1 once accepted, 0 when missing.
    static int GetTOSPref();

    /// Stores 1 under "TOS", then closes (only the first close counts).
    void OnClose() override;
    /// From the detail view back to the terms view; from the terms view, closes without storing.
    void OnBack();
    /// Shows the detail view.
    void OnDetailClick();
    /// Opens the terms page.
    void OnTOSClick();
    /// Opens the privacy policy page.
    void OnPolicyClick();

private:
    /// Shows one of the two views.
    void ShowDetail(bool detail);
};

}  // namespace Zembra::GUI
