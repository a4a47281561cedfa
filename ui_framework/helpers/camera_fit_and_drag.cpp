/*
 * Fits an orthographic camera to the screen's aspect and moves either the level board or the main
 * camera by pointer. The fitter refits when the screen size changes. The board drag runs as a
 * small state machine each frame: a press off the UI starts a drag, Drag moves the board and
 * stores a velocity, and after release Release uses that velocity to coast or first pulls the
 * board back into its area. The board, its zoom and its area come through static hooks, so an
 * unset hook stops the part that needs it.
 */
#include "ui_framework/helpers/camera_fit_and_drag.hpp"

#include "engine/core/call_logged.hpp"
#include "engine/core/mathf.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/application.hpp"
#include "engine/platform/screen.hpp"
#include "engine/scene/time.hpp"
#include "ui_framework/helpers/utils.hpp"

// --- camera fitter ---

float OrthographicCameraFitter::OrthographicSizeCache = 0;

void OrthographicCameraFitter::Start() {
    // Readers of the cache get a usable size before the first fit.
    OrthographicSizeCache = orthographicSizeDefault;
    camera = GetComponent<eng::Camera>();
}

void OrthographicCameraFitter::Update() {
    const int width = eng::Screen::Width();
    const int height = eng::Screen::Height();
    // The remembered size starts at 1080 x 2160, aspect 0.5, where the default size applies, so
    // Update first calls Fit once the screen differs from that.
    if (width == lastWidth && height == lastHeight) return;
    lastWidth = width;
    lastHeight = height;
    Fit();
}

void OrthographicCameraFitter::Fit() {
    const int width = eng::Screen::Width();
    const int height = eng::Screen::Height();
    eng::Camera* cam = camera.Get();
    if (!cam || width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A 1080 x 2400 screen has aspect 0.45, so 10.8 becomes 10.8 / 0.9 = 12. Half the visible
    // width is then 12 x 0.45 = 5.4, the same as 10.8 x 0.5.
    cam->orthographicSize = aspect >= 0.5f ? orthographicSizeDefault : orthographicSizeDefault / (2 * aspect);
    OrthographicSizeCache = cam->orthographicSize;
}

// --- board drag ---

std::function<float()> SmoothObjectDrag::zoomValue;
std::function<eng::Node*()> SmoothObjectDrag::findRootLevel;
std::function<std::optional<LevelAreaSafe>()> SmoothObjectDrag::levelAreaSafe;

void SmoothObjectDrag::ResetForTests() {
    zoomValue = nullptr;
    findRootLevel = nullptr;
    levelAreaSafe = nullptr;
}

namespace {

/// The pointer: the first touch when there is one, else the mouse.
eng::Vec3 PointerPosition() {
    const eng::Vec2 p = eng::Input::TouchCount() > 0 ? eng::Input::GetTouch(0).position : eng::Input::MousePosition();
    return {p.x, p.y, 0};
}

bool PressedThisFrame() {
    return eng::Input::GetMouseButtonDown(0) ||
           (eng::Input::TouchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began);
}

// A lifted finger can still be listed as a touch in its last frame, so the phase is checked as
// well as the count.
bool Held() {
    if (eng::Input::GetMouseButton(0)) return true;
    if (eng::Input::TouchCount() == 0) return false;
    const eng::TouchPhase phase = eng::Input::GetTouch(0).phase;
    return phase != eng::TouchPhase::Ended && phase != eng::TouchPhase::Canceled;
}

eng::Vec3 ClampInto(const eng::Vec3& p, const LevelAreaSafe& area) {
    return {eng::Mathf::Clamp(p.x, area.Xmin, area.Xmax), eng::Mathf::Clamp(p.y, area.Ymin, area.Ymax), p.z};
}

}  // namespace

eng::Node* SmoothObjectDrag::RootLevel() {
    // The root is cached and looked up again once it is no longer live, as when a level's board is
    // replaced. The result may be null, and Update then stops.
    if (!_rootLevel.Live() && findRootLevel) {
        eng::Node* found = nullptr;
        eng::CallLogged("SmoothObjectDrag root-level hook", [&] { found = findRootLevel(); });
        _rootLevel = found;
    }
    return _rootLevel.GetLive();
}

void SmoothObjectDrag::Update() {
    float zoom = 0;
    if (zoomValue) eng::CallLogged("SmoothObjectDrag zoom hook", [&] { zoom = zoomValue(); });
    // Unzoomed, the frame ends here: the board neither drags, coasts nor springs back, and
    // velocity and isDragging keep their values.
    if (zoom == 0) return;
    eng::Node* board = RootLevel();
    if (!board) return;
    const float dt = eng::Time::DeltaTimeF();
    // A press that begins over the UI never sets isDragging, so holding it and sliding onto the
    // board does not start a drag.
    if (PressedThisFrame() && !Utils::IsPointerOverUI()) {
        lastMousePosition = PointerPosition();
        velocity = eng::Vec3::Zero();
        isDragging = true;
    }
    if (Held() && isDragging) {
        Drag(*board, dt);
        return;
    }
    // With the pointer over the UI, isDragging stays as it is and the release motion waits.
    if (Utils::IsPointerOverUI()) return;
    isDragging = false;
    std::optional<LevelAreaSafe> area;
    if (levelAreaSafe) eng::CallLogged("SmoothObjectDrag level-area hook", [&] { area = levelAreaSafe(); });
    if (area) Release(*board, *area, dt);
}

void SmoothObjectDrag::Drag(eng::Node& board, float dt) {
    if (Utils::IsPointerOverUI()) return;
    if (eng::Application::IsMobilePlatform() && eng::Input::TouchCount() > 0) {
        const eng::Vec2 d = eng::Input::GetTouch(0).deltaPosition;
        velocity = eng::Vec3{d.x, d.y, 0} * (dragSpeed * 0.02f);
    } else {
        velocity = (PointerPosition() - lastMousePosition) * (dragSpeed * dt);
    }
    // dragSpeed counts twice: once in velocity, which Release goes on using after the drag, and
    // again in the share of it applied this frame.
    const float t = eng::Mathf::Clamp01(dragSpeed * dt);
    const eng::Vec3 p = board.Position();
    board.SetPosition({p.x + velocity.x * t, p.y + velocity.y * t, 0});
    lastMousePosition = PointerPosition();
}

void SmoothObjectDrag::Release(eng::Node& board, const LevelAreaSafe& area, float dt) {
    const eng::Vec3 p = board.Position();
    const eng::Vec3 inside = ClampInto(p, area);
    // Springing back comes before coasting. With springSpeed 10 and a frame of 0.02 s the factor
    // is 0.2, so a board 1 unit outside is 0.8 and then 0.64 units away. The tiny threshold ends
    // the approach, which by itself never quite arrives.
    if ((p - inside).SqrMagnitude() >= 1e-10f) {
        board.SetPosition(eng::Vec3::Lerp(p, inside, eng::Mathf::Clamp01(springSpeed * dt)));
        return;
    }
    if (velocity.Magnitude() <= 0.01f) return;
    const eng::Vec3 target{p.x + velocity.x * dt, p.y + velocity.y * dt, p.z};
    // The step is capped at dragSpeed x dt and clamped, so coasting cannot carry the board out of
    // the area.
    eng::Vec3 moved = ClampInto(eng::Vec3::MoveTowards(p, target, dragSpeed * dt), area);
    moved.z = 0;
    board.SetPosition(moved);
    // Damping 5 at 0.02 s takes a tenth of the velocity each frame, until the 0.01 cutoff above
    // ends the coasting.
    velocity = eng::Vec3::Lerp(velocity, eng::Vec3::Zero(), eng::Mathf::Clamp01(inertiaDamping * dt));
}

// --- camera drag ---

void SmoothCameraDrag::Update() {
    if (eng::Input::GetMouseButtonDown(0)) {
        const eng::Vec2 m = eng::Input::MousePosition();
        lastMousePosition = {m.x, m.y, 0};
        velocity = eng::Vec3::Zero();
    }
    if (!eng::Input::GetMouseButton(0)) return;
    eng::Camera* cam = eng::Camera::Main();
    const eng::Vec2 m = eng::Input::MousePosition();
    const eng::Vec3 mouse{m.x, m.y, 0};
    if (cam) {
        eng::Node* node = cam->GetNode();
        const eng::Vec3 move = (mouse - lastMousePosition) * (dragSpeed * eng::Time::DeltaTimeF());
        const eng::Vec3 p = node->Position();
        // The camera moves against the pointer, so the scene appears to follow it; z is kept.
        node->SetPosition({p.x - move.x, p.y - move.y, p.z});
    }
    // Updated even without a main camera, so one that appears in mid-drag does not jump.
    lastMousePosition = mouse;
}
