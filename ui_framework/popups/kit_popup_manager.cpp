/*
 * Keeps popups, their queue and a back stack in step through the enable and disable hooks. The
 * manager copies a template inactive; switching the copy on runs PopupBase::OnEnable, which
 * reports to OnShowPopup, and switching it off leads through OnDisable to OnHidePopup. These two
 * calls maintain the active list and the back stack, so code that shows a popup only has to
 * activate its object. Update shows the next queued popup once the active list is empty.
 */
#include "ui_framework/popups/kit_popup_manager.hpp"

#include <algorithm>

#include "engine/scene/engine.hpp"
#include "ui_framework/helpers/zembra_utils.hpp"
#include "ui_framework/pools/list_pool.hpp"

namespace Zembra::GUI {

namespace {
const int kOpenTrigger = eng::Animator::StringToHash("open");
const int kCloseTrigger = eng::Animator::StringToHash("close");
}  // namespace

// --- popup ---

void PopupBase::Awake() { myGO = GetNode(); }

void PopupBase::OnEnable() {
    isClosed = false;  // shown again: it may be closed again
    if (eng::Animator* animator = appearAnimator.Get()) animator->SetTrigger(kOpenTrigger);
    if (PopupManager* manager = PopupManager::instance()) manager->OnShowPopup(this);
}

void PopupBase::OnDisable() {
    if (PopupManager* manager = PopupManager::instance()) manager->OnHidePopup(this);
    // Comes after the manager's update, so listeners find this popup already off the active list.
    onPopupClosed.Invoke();
}

void PopupBase::MakePopupToTop() { GetNode()->SetAsLastSibling(); }

void PopupBase::OnBackBtnClick() {
    // A modal popup ignores back, and since the manager asks only the top of the stack, it also
    // shields the popups below it.
    if (!isModal && addToBackStack) OnCloseBtnClick();
}

void PopupBase::OnCloseBtnClick() {
    if (isClosed) return;
    isClosed = true;
    // OnCleanUp may destroy this object; the handle reveals that before another member is touched.
    const eng::Handle<PopupBase> self(this);
    OnCleanUp();
    if (!self) return;
    eng::Animator* animator = appearAnimator.Get();
    // The hide delay and the reversed fade apply only with an animator; without one the popup
    // hides immediately.
    if (!animator) {
        Hide();
        return;
    }
    animator->SetTrigger(kCloseTrigger);
    if (TweenAlpha* fade = appearTweenAlpha.Get()) fade->PlayReverse();
    ZembraUtils::DoAction(
        PopupManager::instance(),
        [self] {
            if (PopupBase* p = self.Get()) p->Hide();
        },
        timeDelayDestroy, true);
}

void PopupBase::Hide() {
    eng::Node* node = myGO.Get();
    if (!node) return;
    if (hideIsDestroy)
        eng::Destroy(node);
    else
        node->SetActive(false);
}

// --- manager ---

eng::Handle<PopupManager> PopupManager::_instance;
std::map<std::string, std::shared_ptr<eng::TemplateAsset>> PopupManager::popupsPref;

void PopupManager::ResetForTests() {
    _instance = nullptr;
    popupsPref.clear();
}

PopupManager* PopupManager::instance() {
    // When no live manager is registered, the scene is searched instead. The result is not stored,
    // so the search repeats until an Awake sets _instance.
    if (PopupManager* live = _instance.GetLive()) return live;
    eng::Engine* engine = eng::Engine::Current();
    eng::Node* container = engine ? engine->FindNode("PopupContainer") : nullptr;
    return container ? container->GetComponent<PopupManager>() : nullptr;
}

void PopupManager::Awake() {
    if (!_instance.Live()) _instance = this;
    ClearAll();
}

void PopupManager::ClearAll() {
    for (eng::Node* child : GetNode()->Children()) eng::Destroy(child);
    activePopups.clear();
}

std::shared_ptr<eng::TemplateAsset> PopupManager::GetPopupPref(const std::string& popupName) {
    if (auto found = popupsPref.find(popupName); found != popupsPref.end()) {
        // A cached template whose root is gone is dropped here and loaded again below.
        if (found->second && found->second->Root()) return found->second;
        popupsPref.erase(found);
    }
    std::shared_ptr<eng::TemplateAsset> pref = eng::Resources::Load<eng::TemplateAsset>("Popups/" + popupName);
    if (!pref || !pref->Root()) return nullptr;
    const PopupBase* popup = pref->Root()->GetComponent<PopupBase>();
    // A template without a PopupBase is cached too; nonCachePref alone keeps one out, so each
    // request for it goes through Resources::Load.
    if (!popup || !popup->nonCachePref) popupsPref[popupName] = pref;
    return pref;
}

eng::Node* PopupManager::GetPopupObj(const std::string& popupName, bool) {
    std::shared_ptr<eng::TemplateAsset> pref = GetPopupPref(popupName);
    if (!pref) return nullptr;
    eng::Node* root = pref->Root();
    // A template is outside the scene: switching it off for the copy runs no callbacks, and the
    // copy is made inactive, not yet woken.
    const bool wasActive = root->ActiveSelf();
    if (wasActive) root->SetActive(false);
    eng::Node* copy = pref->Instantiate(GetNode());
    if (wasActive) root->SetActive(true);
    return copy;
}

eng::Node* PopupManager::MakeCopy(const std::string& popupName, bool useDefaultPos, eng::Vec3 pos) {
    eng::Node* copy = GetPopupObj(popupName, false);
    // The position is set while the copy is still inactive, so its enable hook already sees the
    // final place.
    if (copy) copy->SetLocalPosition(useDefaultPos ? POPUP_DEFAULT_POSITION : pos);
    return copy;
}

eng::Node* PopupManager::GetPopup(const std::string& popupName, bool useDefaultPos, eng::Vec3 pos, bool) {
    eng::Node* copy = MakeCopy(popupName, useDefaultPos, pos);
    if (!copy) return nullptr;
    // Wake and enable hooks run inside SetActive and may destroy the copy; the handle then yields
    // null instead of a dangling pointer.
    const eng::Handle<eng::Node> handle(copy);
    copy->SetActive(true);
    return handle.Get();
}

eng::Node* PopupManager::GetPopupInQueue(const std::string& popupName, bool useDefaultPos, eng::Vec3 pos, bool) {
    eng::Node* copy = MakeCopy(popupName, useDefaultPos, pos);
    if (!copy) return nullptr;
    // A copy without a PopupBase is still returned, but it is not queued, so Update will not show
    // it.
    if (PopupBase* popup = copy->GetComponent<PopupBase>()) queuePopups.emplace_back(popup);
    return copy;
}

void PopupManager::Update() {
    if (DisablePopupQueue) return;
    std::erase_if(activePopups, [](const eng::Handle<PopupBase>& h) { return !h; });
    if (!activePopups.empty()) return;
    while (!queuePopups.empty()) {
        // Entries destroyed while waiting are skipped within the same frame, and the return after
        // a live one limits the step to one popup. Its OnEnable lists it as active, which holds
        // the queue on later frames.
        PopupBase* next = queuePopups.front().GetLive();
        queuePopups.pop_front();
        if (!next) continue;
        next->GetNode()->SetActive(true);
        return;
    }
}

void PopupManager::OnBackBtnClick() {
    if (backStackPopups.empty()) return;
    if (PopupBase* top = backStackPopups.back().Get()) top->OnBackBtnClick();
}

void PopupManager::OnShowPopup(PopupBase* popup) {
    if (std::none_of(activePopups.begin(), activePopups.end(), [popup](const auto& h) { return h.Get() == popup; }))
        activePopups.emplace_back(popup);
    if (popup->addToBackStack) backStackPopups.emplace_back(popup);
}

void PopupManager::OnHidePopup(PopupBase* popup) {
    std::erase_if(activePopups, [popup](const eng::Handle<PopupBase>& h) { return h.Get() == popup; });
    const bool onStack =
        std::any_of(backStackPopups.begin(), backStackPopups.end(), [popup](const auto& h) { return h.Get() == popup; });
    if (!onStack) return;
    // The popups above it are popped into a pooled list, it is popped, and they go back in order.
    auto above = Util::ListPool<eng::Handle<PopupBase>>::Claim();
    // With the stack A, B, C, D and B hidden, above collects D, C; B is popped, and the reverse
    // walk pushes C, D, leaving A, C, D.
    while (!backStackPopups.empty() && backStackPopups.back().Get() != popup) {
        above->push_back(backStackPopups.back());
        backStackPopups.pop_back();
    }
    if (!backStackPopups.empty()) backStackPopups.pop_back();
    for (auto it = above->rbegin(); it != above->rend(); ++it) backStackPopups.push_back(*it);
    Util::ListPool<eng::Handle<PopupBase>>::Release(above);
}

}  // namespace Zembra::GUI
