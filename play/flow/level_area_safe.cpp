/*
 * Turns two UI corner rectangles into world positions and derives from them the limits within
 * which the level may be dragged. Awake publishes the entry points and the limits through static
 * hooks, from which SmoothObjectDrag reads them. SetBoundBegin has to run once per level before
 * SetBoundByZoom is of use, since it alone measures sizeMap; later zoom steps reuse that size with
 * the current camera.
 */
#include "play/flow/level_area_safe.hpp"

#include <optional>

#include "engine/core/mathf.hpp"
#include "play/flow/screen_play.hpp"
#include "play/puzzle/level_control.hpp"
#include "ui_framework/helpers/camera_fit_and_drag.hpp"
#include "ui_framework/helpers/ui_manager.hpp"

namespace play {

namespace {

// A screen template cannot hold the scene's cameras: an unset camera is the scene's own.
const eng::Camera* MainCamera(const eng::Handle<eng::Camera>& set) {
    return set.Get() ? set.Get() : eng::Camera::Main();
}

const eng::Camera* UICamera(const eng::Handle<eng::Camera>& set) {
    if (set.Get()) return set.Get();
    const UIManager* ui = UIManager::UIManagerInstance.Get();
    return ui ? ui->UICamera.Get() : nullptr;
}

}  // namespace

std::function<void()> LevelAreaSafe::GetBoundBegin;
std::function<void()> LevelAreaSafe::GetBoundByZoom;

void LevelAreaSafe::Awake() {
    // The hooks are static and can outlive this component, so they hold a handle instead of a raw
    // pointer and give nothing, null or an empty optional once it is gone. The next copy to wake
    // replaces them.
    eng::Handle<LevelAreaSafe> self(this);
    GetBoundBegin = [self] { if (LevelAreaSafe* a = self.GetLive()) a->SetBoundBegin(); };
    GetBoundByZoom = [self] { if (LevelAreaSafe* a = self.GetLive()) a->SetBoundByZoom(); };
    SmoothObjectDrag::zoomValue = [] {
        const ScreenPlay* screen = ScreenPlay::ScreenPlayInstance.GetLive();
        return screen ? screen->Zoom : 0.0f;
    };
    SmoothObjectDrag::findRootLevel = [self] {
        const LevelAreaSafe* a = self.GetLive();
        return a ? a->RootLevel() : nullptr;
    };
    SmoothObjectDrag::levelAreaSafe = [self]() -> std::optional<::LevelAreaSafe> {
        const LevelAreaSafe* a = self.GetLive();
        if (!a) return std::nullopt;
        return ::LevelAreaSafe{a->Xmin, a->Xmax, a->Ymin, a->Ymax};
    };
}

eng::Node* LevelAreaSafe::RootLevel() const {
    const LevelControl* level = LevelControl::LevelControlInstance.GetLive();
    return level ? level->GetNode()->Parent() : nullptr;
}

eng::Vec2 LevelAreaSafe::ToWorld(const eng::Handle<eng::RectTransform>& rect) const {
    const eng::RectTransform* r = rect.Get();
    const eng::Camera* ui = UICamera(uicamera);
    const eng::Camera* main = MainCamera(maincamera);
    if (!r || !ui || !main) return {};
    // Viewport coordinates link the two cameras: a corner that the UI camera sees at (0.1, 0.2)
    // becomes the world point the main camera shows at that same spot. Without the rectangle or
    // either camera the result is (0, 0).
    const eng::Vec3 viewport = ui->WorldToViewportPoint(r->GetNode()->Position());
    const eng::Vec3 world = main->ViewportToWorldPoint(viewport);
    return {world.x, world.y};
}

void LevelAreaSafe::SetBoundByZoom() {
    bottomLeft = ToWorld(rect1);
    topRight = ToWorld(rect2);
    // Without a live level the previous centre is kept.
    if (const eng::Node* root = RootLevel()) center = eng::Vec2{root->Position().x, root->Position().y};
    TinhGioiHanDragTheoCameraSize();
}

void LevelAreaSafe::SetBoundBegin() {
    SetBoundByZoom();
    eng::Node* level = LevelControl::LevelControlInstance.GetLive() ? LevelControl::LevelControlInstance->GetNode() : nullptr;
    // The markers become children of the level's node and are created only while both handles are
    // empty; otherwise the existing ones are just moved.
    if (!checkPoint1.Get() && !checkPoint2.Get() && level) {
        checkPoint1 = level->CreateChild("CheckPoint_1");
        checkPoint2 = level->CreateChild("CheckPoint_2");
    }
    if (eng::Node* p = checkPoint1.Get()) p->SetPosition({bottomLeft.x, bottomLeft.y, 0});
    if (eng::Node* p = checkPoint2.Get()) p->SetPosition({topRight.x, topRight.y, 0});
    sizeMap = eng::Vec2{eng::Mathf::Abs(topRight.x - bottomLeft.x), eng::Mathf::Abs(topRight.y - bottomLeft.y)};
    // The limits are computed again because the call inside SetBoundByZoom still used the old
    // sizeMap.
    TinhGioiHanDragTheoCameraSize();
}

void LevelAreaSafe::TinhGioiHanDragTheoCameraSize() {
    const eng::Camera* main = MainCamera(maincamera);
    const float s = main ? main->orthographicSize : 0;
    const float a = main ? main->Aspect() : 0;
    Ymax = center.y + sizeMap.y / 2;
    Ymin = center.y - sizeMap.y / 2;
    // For an orthographic camera, size times aspect is half the visible width, so h is how far the
    // view can move sideways before it leaves the map. With a map 12 wide, size 5 and aspect 0.5,
    // h is 6 - 2.5 = 3.5, and a centre at x = 1 gives -2.5 to 4.5. The vertical limits above span
    // the full map height and do not depend on the zoom.
    const float h = sizeMap.x / 2 - s * a;
    Xmax = center.x + h;
    Xmin = center.x - h;
}

}  // namespace play
