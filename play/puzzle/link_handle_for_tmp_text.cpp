/*
 * Resolves a tap on clue text to the link under it and passes that link's visible text to the play
 * screen, then reports the tutorial step as complete. Awake caches the label, canvas and camera
 * that HandleTap needs for the hit test.
 */
#include "play/puzzle/link_handle_for_tmp_text.hpp"

#include "engine/ui/event_data.hpp"
#include "play/flow/screen_play.hpp"
#include "play/tutorial/tutorial_manager.hpp"

void LinkHandleForTMPText::Awake() {
    _tmpTextBox = GetNode()->GetComponent<eng::Text>();
    _canvasToCheck = GetNode()->GetComponentInParent<eng::Canvas>(true);
    const eng::Canvas* canvas = _canvasToCheck.Get();
    // An overlay canvas is drawn straight in screen space, so its hit test gets no camera; the
    // other render modes use the canvas's world camera.
    cameraToUse = canvas && canvas->GetRenderMode() != eng::RenderMode::ScreenSpaceOverlay ? canvas->WorldCamera() : nullptr;
}

void LinkHandleForTMPText::OnPointerClick(eng::PointerEventData& eventData) { HandleTap(eventData.position); }

void LinkHandleForTMPText::HandleTap(eng::Vec2 screenPoint) {
    const eng::Text* label = _tmpTextBox.Get();
    if (!label) return;
    const int index = label->FindLinkAt(screenPoint, cameraToUse.Get());
    if (index < 0) return;
    // The index comes from a separate call, so it is checked against this list before use.
    const std::vector<eng::TextLink> links = label->Links();
    if (index >= static_cast<int>(links.size())) return;
    const std::string name = links[static_cast<size_t>(index)].text;
    if (ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive()) screen->SelectCharacterByNameText(name);
    if (TutorialManager* tut = TutorialManager::Instance.GetLive()) tut->Complete_Tutorial2();
}
