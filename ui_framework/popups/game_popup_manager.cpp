/*
 * Builds popups from templates and decides when queued ones appear. Create and CreateInQueue both
 * go through MakePopupObject and then feed either popups or queuePopups. Update takes from the
 * queue only while popups is empty, so a single listed popup holds back the rest. Awake sets
 * Instance, without which no popup can be made.
 */
#include "ui_framework/popups/game_popup_manager.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/scene/resources.hpp"

eng::Handle<GamePopupManager> GamePopupManager::Instance;
std::vector<eng::Handle<GamePopupBase>> GamePopupManager::popups;
std::deque<eng::Handle<GamePopupBase>> GamePopupManager::queuePopups;

void GamePopupManager::ResetForTests() {
    popups.clear();
    queuePopups.clear();
}
const std::set<std::string, std::less<>> GamePopupManager::popupFx = {"PopupDisplayReward"};

std::string GamePopupManager::TemplatePath(std::string_view codeName) {
    return "UI/Popups/" + std::string(codeName);
}

eng::Node* GamePopupManager::MakePopupObject(std::string_view codeName) {
    GamePopupManager* manager = Instance.Get();
    if (!manager) {
        eng::Log::Error("GamePopupManager: no popup manager for " + std::string(codeName));
        return nullptr;
    }
    const std::string path = TemplatePath(codeName);
    const auto popupTemplate = eng::Resources::Load<eng::TemplateAsset>(path);
    if (!popupTemplate) {
        eng::Log::Error("GamePopupManager: no popup template at " + path);
        return nullptr;
    }
    eng::Node* node = popupTemplate->Instantiate(manager->GetNode());
    if (!node) LogGoneWhileOpening(codeName);  // its own wake or enable hook destroyed it at once
    return node;
}

void GamePopupManager::LogWrongType(std::string_view codeName) {
    eng::Log::Error("GamePopupManager: the template " + TemplatePath(codeName) + " has no popup of the requested type");
}

void GamePopupManager::LogGoneWhileOpening(std::string_view codeName) {
    eng::Log::Warning("GamePopupManager: the popup " + std::string(codeName) +
                      " closed itself while opening (in its own wake or enable hook); none is returned");
}

void GamePopupManager::AddPopup(GamePopupBase* popup) {
    if (!popup) return;
    eng::Handle<GamePopupBase> h(popup);
    // The search keeps a popup from being listed twice, so the single erase in RemovePopup is
    // enough to release the queue.
    if (std::find(popups.begin(), popups.end(), h) == popups.end()) popups.push_back(h);
}

void GamePopupManager::RemovePopup(GamePopupBase* popup) {
    if (!popup) return;
    eng::Handle<GamePopupBase> h(popup);
    if (auto it = std::find(popups.begin(), popups.end(), h); it != popups.end()) popups.erase(it);
}

void GamePopupManager::CloseAll() {
    // OnClose may hide a popup at once, which erases it from popups; walking a copy keeps the loop
    // valid, and GetLive skips popups destroyed meanwhile.
    const std::vector<eng::Handle<GamePopupBase>> listed = popups;
    for (const auto& popup : listed)
        if (GamePopupBase* live = popup.GetLive()) live->OnClose();
}

int GamePopupManager::Count() { return static_cast<int>(popups.size()); }

void GamePopupManager::ClearAll() {
    for (eng::Node* child : GetNode()->Children()) eng::Destroy(child);
    popups.clear();
}

void GamePopupManager::Awake() {
    Instance = this;
    ClearAll();
    // The queue is static and outlives a manager object, so entries left from an earlier manager
    // are dropped here.
    queuePopups = {};
}

void GamePopupManager::Update() {
    // A popup destroyed without Hide never reaches RemovePopup; if it stayed listed, it would
    // block the queue.
    std::erase_if(popups, [](const eng::Handle<GamePopupBase>& popup) { return !popup.Live(); });
    if (disablePopupQueue_ || !popups.empty() || queuePopups.empty()) return;

    eng::Handle<GamePopupBase> next = queuePopups.front();
    queuePopups.pop_front();
    if (!next.Live()) return;  // destroyed while it waited; the next one gets its turn next frame

    // Activation runs the enable hook, which may close the popup at once, hence the second check.
    // InitOnQueue comes last, when the popup is active and listed.
    next->GetNode()->SetActive(true);
    if (!next.Live()) return;
    AddPopup(next.Get());
    next->InitOnQueue();
}
