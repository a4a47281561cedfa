/*
 * Registers the latest manager to wake and maps the first touch to a world point.
 */
#include "ui_framework/helpers/ui_manager.hpp"

#include "engine/board2d/camera.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/node.hpp"

eng::Handle<UIManager> UIManager::UIManagerInstance;

void UIManager::Awake() {
    UIManagerInstance = this;
    GetNode()->MarkPersistent();
}

eng::Vec2 UIManager::GetWorldPosition(eng::Camera* camera) const {
    // UICamera may be unset too, so the camera is tested again after this fallback.
    if (!camera) camera = UICamera.Get();
    if (!camera || eng::Input::TouchCount() == 0) return {};
    eng::Vec2 screen = eng::Input::GetTouch(0).position;
    eng::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}
