#pragma once
// PopupMoreEnergy: sells energy for gold (filled to the maximum) or for a rewarded ad. It opens
// once: a request while one is open does nothing. Every gold press closes it, whether or not it
// sold anything. Once it closes, its buttons and a late ad result do nothing.

#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/popups/popup_parts.hpp"

class PopupMoreEnergy : public PopupBundleBase {
public:
    /// The open energy popup.
    static eng::Handle<PopupMoreEnergy> isntance;

    eng::Handle<eng::Text> refillGoldPrice;

    /// Opens the popup unless one is open.
    static void Create();
    /// Gold: refills the energy to its maximum when it is below it and the gold suffices; closes.
    void OnRefill();
    /// Rewarded ad ("ExtraTheLuc"): adds the configured energy per watch; closes.
    void OnGetOne();
    /// Fills the price and the bundle again.
    void SyncNetworkData() override;

    /// Registers the template "UI/Popups/PopupMoreEnergy".
    static void RegisterTemplate();
    static void ResetForTests() { isntance = nullptr; }

private:
    void OnAdWatched();
};
