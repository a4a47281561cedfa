#pragma once
// The studio kit's popups: PopupManager (on the object named "PopupContainer") shows copies of
// the templates "Popups/" + name, keeps the shown ones, a back stack in show order (a popup
// hidden from the middle leaves it, the ones above keep their order) and a queue that releases
// one popup whenever none is shown. PopupBase is the base of the kit's popups.
//
// A popup kept alive (`hideIsDestroy` false) can be closed again each time it is shown.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "ui_framework/effects/tweeners/tween_alpha.hpp"

namespace Zembra::GUI {

class PopupBase : public eng::Component {
public:
    bool isModal = false;
    bool addToBackStack = true;
    bool hideIsDestroy = true;
    float timeDelayDestroy = 0.25f;
    bool nonCachePref = false;
    eng::Handle<eng::Animator> appearAnimator;
    eng::Handle<TweenAlpha> appearTweenAlpha;
    eng::Event<> onPopupClosed;

    eng::Handle<eng::Node> myGO;
    bool isClosed = false;

    /// Draws the popup above its siblings.
    void MakePopupToTop();
    /// Called once when closing starts; nothing in the base.
    virtual void OnCleanUp() {}
    /// Closes the popup unless it is modal or off the back stack.
    virtual void OnBackBtnClick();
    /// Closes the popup once: at once without an animator, else after the close animation.
    virtual void OnCloseBtnClick();
    /// Destroys the popup (deferred) when `hideIsDestroy`, else deactivates it.
    virtual void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class PopupManager : public eng::Component {
public:
    static eng::Handle<PopupManager> _instance;
    static constexpr eng::Vec3 POPUP_DEFAULT_POSITION{0, 0, 0};
    /// Cached templates by popup name.
    static std::map<std::string, std::shared_ptr<eng::TemplateAsset>> popupsPref;

    std::vector<eng::Handle<PopupBase>> activePopups;
    std::vector<eng::Handle<PopupBase>> backStackPopups;  ///< last is the top
    std::deque<eng::Handle<PopupBase>> queuePopups;
    bool DisablePopupQueue = false;

    /// `_instance`, or the manager on the object named "PopupContainer".
    static PopupManager* instance();

    /// Destroys every child (deferred) and empties the shown list; the stack and queue stay.
    void ClearAll();
    /// The template of `popupName` (cached unless its popup says `nonCachePref`), or null.
    std::shared_ptr<eng::TemplateAsset> GetPopupPref(const std::string& popupName);
    /// A new inactive copy under the manager, or null.
    eng::Node* GetPopupObj(const std::string& popupName, bool isMultiInstance);
    /// An inactive copy made ahead of need.
    eng::Node* PreloadPopup(const std::string& popupName) { return GetPopupObj(popupName, false); }
    /// A copy shown at once at the default position or at `pos`.
    eng::Node* GetPopup(const std::string& popupName, bool useDefaultPos = true, eng::Vec3 pos = {},
                        bool isMultiInstance = false);
    /// A copy left inactive and queued; it shows when no popup is shown.
    eng::Node* GetPopupInQueue(const std::string& popupName, bool useDefaultPos = true, eng::Vec3 pos = {},
                               bool isMultiInstance = false);

    bool HaveBackStackPopup() const { return !backStackPopups.empty(); }
    /// The back button reaches the top popup of the back stack.
    void OnBackBtnClick();
    void OnShowPopup(PopupBase* popup);
    void OnHidePopup(PopupBase* popup);
    void OnCreatePopup(PopupBase*) {}

    /// Forgets the instance and the cached templates (tests).
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;

private:
    eng::Node* MakeCopy(const std::string& popupName, bool useDefaultPos, eng::Vec3 pos);
};

}  // namespace Zembra::GUI
