#pragma once
// GamePopupManager: creates the popups from their templates, keeps the list of open popups and
// shows queued popups one at a time.
//
// Every popup is made from the template "UI/Popups/" + its code name (normally its class name)
// as a child of the manager's object, so later popups draw over earlier ones. Create lists the
// new popup as open (except the names in popupFx); CreateInQueue parks it, inactive, in a
// first-in first-out queue. Every frame the queue step drops listed popups that no longer
// exist and, while nothing is listed, shows the next queued popup, at most one per frame.
// All references are handles: a popup destroyed by other code simply reads as gone.

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

class GamePopupManager : public eng::Component {
public:
    /// The manager, set when it wakes.
    static eng::Handle<GamePopupManager> Instance;
    /// The open popups, in the order they were listed.
    static std::vector<eng::Handle<GamePopupBase>> popups;
    /// Popups waiting to be shown, first in first out.
    static std::deque<eng::Handle<GamePopupBase>> queuePopups;
    /// Code names whose popups are never put on the open list: exactly "PopupDisplayReward".
    static const std::set<std::string, std::less<>> popupFx;

    /// The resource path of the template of `codeName`: "UI/Popups/" + codeName.
    static std::string TemplatePath(std::string_view codeName);

    /// Makes the popup `codeName` under the manager (its enable hook runs inside the call for an
    /// active template) and lists it as open unless popupFx names it. Null, with an error line,
    /// when there is no manager, no such template, or the template has no T; null with a warning
    /// when the popup closed itself (or was destroyed) inside its own enable hook.
    template <class T>
    static T* Create(std::string_view codeName);
    /// Makes the popup `codeName` under the manager, deactivates it at once and appends it to
    /// the queue; the open list is not touched. Null, with an error line, as for Create.
    template <class T>
    static T* CreateInQueue(std::string_view codeName);

    /// Lists `popup` as open unless it is already listed.
    static void AddPopup(GamePopupBase* popup);
    /// Takes `popup` off the open list when it is there.
    static void RemovePopup(GamePopupBase* popup);
    /// Calls OnClose once on every popup listed when the call begins that still exists, in list
    /// order. Queued popups stay queued.
    static void CloseAll();
    /// The number of listed popups.
    static int Count();
    /// Empties the open list and the queue.
    static void ResetForTests();

    /// Destroys every child object of the manager (at the end of the frame) and empties the open
    /// list; the queue is kept.
    void ClearAll();

    /// True while the queue shows nothing.
    bool DisablePopupQueue() const noexcept { return disablePopupQueue_; }
    /// Stops (true) or resumes (false) the queue.
    void SetDisablePopupQueue(bool disabled) noexcept { disablePopupQueue_ = disabled; }

protected:
    /// Becomes Instance, clears its children and starts with an empty queue.
    void Awake() override;
    /// The queue step.
    void Update() override;

private:
    /// Instantiates the template of `codeName` under the manager; null (logged) when impossible.
    static eng::Node* MakePopupObject(std::string_view codeName);
    /// The T on `node`; when there is none, logs, destroys the node (end of frame) and gives null.
    template <class T>
    static T* PopupOn(eng::Node* node, std::string_view codeName);
    static void LogWrongType(std::string_view codeName);
    static void LogGoneWhileOpening(std::string_view codeName);

    bool disablePopupQueue_ = false;
};

template <class T>
T* GamePopupManager::PopupOn(eng::Node* node, std::string_view codeName) {
    static_assert(std::is_base_of_v<GamePopupBase, T>, "popups derive from GamePopupBase");
    if (!node) return nullptr;
    if (T* popup = node->GetComponent<T>()) return popup;
    // GetComponent skips a T whose destruction is requested: such a T closed itself while opening.
    const bool closedItself =
        node->IsBeingDestroyed() || std::any_of(node->Components().begin(), node->Components().end(),
                                                [](const auto& c) { return dynamic_cast<T*>(c.get()) != nullptr; });
    if (closedItself) LogGoneWhileOpening(codeName);
    else LogWrongType(codeName);
    eng::Destroy(node);
    return nullptr;
}

template <class T>
T* GamePopupManager::Create(std::string_view codeName) {
    T* popup = PopupOn<T>(MakePopupObject(codeName), codeName);
    if (!popup) return nullptr;
    if (!popupFx.contains(codeName)) AddPopup(popup);
    return popup;
}

template <class T>
T* GamePopupManager::CreateInQueue(std::string_view codeName) {
    T* popup = PopupOn<T>(MakePopupObject(codeName), codeName);
    if (!popup) return nullptr;
    popup->GetNode()->SetActive(false);
    queuePopups.emplace_back(popup);
    return popup;
}
