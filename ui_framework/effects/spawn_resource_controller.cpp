/*
 * Places pooled icons under the controller, gives them an amount and a target, and activates them;
 * from then on FlyResource moves them by itself. Positions on other canvases go through
 * MapOntoCanvasOf and are then turned into the controller's local space. A gold flight shares
 * curFlyGold, flyGoldNum and the counter's isDelaying between SpawnGold, which sets them up, and
 * PlusGold, which has to be called once per landed coin for the counter to be released. The rising
 * reward icon takes a separate path, with its own tweens and a timed return to the pool.
 */
#include "ui_framework/effects/spawn_resource_controller.hpp"

#include <algorithm>

#include "engine/board2d/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/tween/node_tweens.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "ui_framework/effects/fly_resource.hpp"
#include "ui_framework/pools/object_pool_manager.hpp"
#include "ui_framework/popups/popup_nhan_thuong_chung.hpp"
#include "ui_framework/widgets/resource_bar.hpp"

eng::Handle<SpawnResourceController> SpawnResourceController::instance;

namespace {

using Zembra::Util::ObjectPoolManager;

FlyResource* IconOf(const std::shared_ptr<eng::TemplateAsset>& tpl) {
    return tpl && tpl->Root() ? tpl->Root()->GetComponent<FlyResource>() : nullptr;
}

/// The camera a canvas on or above `node` renders through, or null (overlay, no canvas).
eng::Camera* CanvasCamera(const eng::Node* node) {
    eng::Canvas* canvas = node ? eng::Canvas::Of(node) : nullptr;
    // The root canvas decides the render mode, so a nested canvas is judged by its root and not by
    // its own settings.
    eng::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!root || root->GetRenderMode() != eng::RenderMode::ScreenSpaceCamera) return nullptr;
    return root->WorldCamera();
}

const eng::RectTransform* CanvasRect(const eng::Node* node) {
    eng::Canvas* canvas = node ? eng::Canvas::Of(node) : nullptr;
    eng::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    return root ? root->GetNode()->GetComponent<eng::RectTransform>() : nullptr;
}

}  // namespace

void SpawnResourceController::Awake() {
    // A later controller does not replace a live one; once the stored one is gone, the next to
    // wake takes its place.
    if (!instance.Live()) instance = this;
}

// Goes from world to screen through the target's camera, then from screen back to world on the
// plane through the viewer's camera. A null target gives the zero vector. The target's own world
// position comes back unchanged when its canvas has no camera, when there is no plane, or when the
// screen point does not map onto the plane.
eng::Vec3 SpawnResourceController::MapOntoCanvasOf(eng::Node* target, const eng::RectTransform* plane,
                                                   eng::Node* viewer) {
    if (!target) return {};
    const eng::Vec3 world = target->Position();
    eng::Camera* targetCamera = CanvasCamera(target);
    if (!targetCamera || !plane) return world;
    const eng::Vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(targetCamera, world);
    eng::Vec3 mapped;
    if (!eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, screen, CanvasCamera(viewer), mapped))
        return world;
    return mapped;
}

eng::Vec3 SpawnResourceController::VerifyPosOnScreen(eng::Node* target) const {
    return MapOntoCanvasOf(target, CanvasRect(target), GetNode());
}

// The same camera serves both directions, so it has to suit both nodes. If the screen point does
// not map onto the canvas rectangle of `tran`, the node stays where it is.
void SpawnResourceController::SyncRectTransformPosWithOtherInScreenSpace(eng::Node* tran, eng::Node* refTran,
                                                                         const eng::Camera* cam) {
    if (!tran || !refTran) return;
    const eng::Vec2 screen = eng::RectTransformUtility::WorldToScreenPoint(cam, refTran->Position());
    eng::Vec3 world;
    if (eng::RectTransformUtility::ScreenPointToWorldPointInRectangle(CanvasRect(tran), screen, cam, world))
        tran->SetPosition(world);
}

float SpawnResourceController::PickStartScale() const { return eng::Random::Range(startScale.x, startScale.y); }

FlyResource* SpawnResourceController::SpawnAt(const std::shared_ptr<eng::TemplateAsset>& tpl, const eng::Vec3& local) {
    // Checked on the template before spawning, so a wrong template costs a warning and takes no
    // copy from the pool.
    if (!IconOf(tpl)) {
        eng::Log::Warning("SpawnResourceController: an icon template without a FlyResource");
        return nullptr;
    }
    eng::Node* copy = ObjectPoolManager::Spawn(tpl->Root(), local, eng::Quat::Identity(), GetNode());
    return copy ? copy->GetComponent<FlyResource>() : nullptr;
}

FlyResource* SpawnResourceController::SpawnObject(const std::shared_ptr<eng::TemplateAsset>& tpl) {
    FlyResource* icon = SpawnAt(tpl, {spawnRange.x, spawnRange.y, 0});
    if (icon) {
        const float s = PickStartScale();
        icon->GetNode()->SetLocalScale({s, s, s});
    }
    return icon;
}

FlyResource* SpawnResourceController::SpawnObjectAtPos(const std::shared_ptr<eng::TemplateAsset>& tpl,
                                                       eng::Node* spawnPos) {
    // SpawnAt takes local coordinates, so the mapped world point is converted before the offset is
    // added: a local point (120, 40) with a spawnRange of (0, 10) places the icon at (120, 50).
    const eng::Vec3 p = GetNode()->InverseTransformPoint(VerifyPosOnScreen(spawnPos));
    FlyResource* icon = SpawnAt(tpl, {p.x + spawnRange.x, p.y + spawnRange.y, p.z});
    if (icon) {
        const float s = PickStartScale();
        icon->GetNode()->SetLocalScale({s, s, s});
    }
    return icon;
}

// Unlike the overload without a target, this one ignores spawnRange and startScale. As the icon
// already has scale 1, the scale tween of its spread changes nothing visible and only times the
// start of the flight. Without a `target` the copy keeps the one it has.
FlyResource* SpawnResourceController::SpawnObjectAtPos(const std::shared_ptr<eng::TemplateAsset>& tpl,
                                                       eng::Node* spawnPos, eng::Node* target) {
    const eng::Vec3 p = GetNode()->InverseTransformPoint(VerifyPosOnScreen(spawnPos));
    FlyResource* icon = SpawnAt(tpl, p);
    if (!icon) return nullptr;
    if (target) {
        icon->SetTarget(target);
        icon->SetEnabled(true);
    }
    icon->GetNode()->SetLocalScale({1, 1, 1});
    icon->GetNode()->SetActive(true);
    return icon;
}

ResourceDisplay* SpawnResourceController::GoldDisplay() {
    ResourceBar* bar = ResourceBar::instance.Get();
    return bar ? bar->goldDisplay.Get() : nullptr;
}

void SpawnResourceController::AimAtBarWhenUnset(FlyResource* icon, const std::string& material) {
    // A target that is already set wins. If there is no bar, or none of its counters carries the
    // name, the target stays unset and the icon shrinks without flying.
    if (!icon || icon->target) return;
    ResourceBar* bar = ResourceBar::instance.Get();
    if (!bar) return;
    for (ResourceDisplay* display : {bar->goldDisplay.Get(), bar->theLucDisplay.Get(), bar->storyTicketDisplay.Get()}) {
        if (!display || display->ResourceName != material) continue;
        eng::Image* counterIcon = display->icon.Get();
        // Prefers the counter's picture, so the icon lands on it rather than on the origin of the
        // whole display.
        icon->SetTarget(counterIcon ? counterIcon->GetNode() : display->GetNode());
        return;
    }
}

void SpawnResourceController::SpawnGold(int64_t money) {
    FlyResource* coinTemplate = IconOf(flyGold);
    if (money <= 0 || !coinTemplate) return;
    ResourceDisplay* gold = GoldDisplay();
    // The hold starts before any coin exists, so the counter is already held when the first one
    // lands.
    if (gold) gold->isDelaying = true;
    const int64_t most = std::max<int64_t>(1, coinTemplate->FlyItemMaxCount);
    const int64_t coins = std::min(money, most);
    // Splits the sum without losing the rest of the division. For 25 gold and at most 10 coins,
    // share is 2 and remainder 5: the first coin carries 7 and the other nine carry 2 each, 25 in
    // all. Since coins is at most money, each share is at least 1.
    const int64_t share = money / coins;
    const int64_t remainder = money % coins;
    curFlyGold = 0;
    // A provisional count for the loop, because PlusGold compares landings with it to recognise
    // the last one.
    flyGoldNum = static_cast<int32_t>(coins);
    int32_t spawned = 0;
    for (int64_t i = 0; i < coins; ++i) {
        FlyResource* coin = SpawnObject(flyGold);
        if (!coin) continue;
        coin->Value = i == 0 ? share + remainder : share;
        AimAtBarWhenUnset(coin, flyGold->Root()->Name());
        coin->GetNode()->SetActive(true);
        ++spawned;
    }
    // Coins that could not be made never land: count only those in the air.
    flyGoldNum = spawned;
    // With no coin in the air there will be no last landing to release the counter, so it is
    // released and redrawn here.
    if (spawned == 0 && gold) {
        gold->isDelaying = false;
        gold->SyncNetworkData();
    }
}

void SpawnResourceController::PlusGold(int64_t add) {
    // Counted even when there is no gold display, so the landings stay in step with the coins.
    ++curFlyGold;
    ResourceDisplay* gold = GoldDisplay();
    if (!gold) return;
    // With three coins, the first two landings add their value to the shown number. The third
    // skips its own `add`, because the redraw from the record shows the full total.
    if (curFlyGold < flyGoldNum) {
        gold->UpdateValue(gold->CurVal + add);
        return;
    }
    gold->isDelaying = false;
    gold->SyncNetworkData();
}

std::shared_ptr<eng::TemplateAsset> SpawnResourceController::FindTool(const std::string& name) const {
    for (const auto& tool : flyTools)
        if (tool && tool->Root() && tool->Root()->Name() == name) return tool;
    return nullptr;
}

void SpawnResourceController::SpawnTools(const std::string& name, int64_t number) {
    const std::shared_ptr<eng::TemplateAsset> tool = FindTool(name);
    FlyResource* toolTemplate = IconOf(tool);
    if (!toolTemplate || number <= 0) return;
    // One icon per unit up to the template's limit: 3 units with a limit of 10 fly 3 icons, and 40
    // units fly 10. The icons are given no Value here.
    const int64_t count = std::min<int64_t>(number, std::max(1, toolTemplate->FlyItemMaxCount));
    for (int64_t i = 0; i < count; ++i) {
        FlyResource* icon = SpawnObject(tool);
        if (!icon) continue;
        icon->GetNode()->SetActive(true);
        // Overwrites whatever target the pooled copy holds with the template's own; only if that
        // is empty does the next call look for a counter on the bar.
        icon->SetTarget(toolTemplate->target.Get());
        AimAtBarWhenUnset(icon, name);
    }
}

void SpawnResourceController::SpawnTimeBooster(const std::string& name, int64_t seconds) {
    const std::shared_ptr<eng::TemplateAsset> tool = FindTool(name);
    FlyResource* icon = IconOf(tool) ? SpawnObject(tool) : nullptr;
    if (!icon) return;
    icon->GetNode()->SetActive(true);
    Zembra::GUI::PopupNhanThuongChung::ShowRewardItem(icon->GetNode(), name, seconds);
}

void SpawnResourceController::SpawnPhanThuongBayLen(eng::Node* templateObj, eng::Node* spawnPos, eng::Node* parent,
                                                    float flyTime, float scaleTime, std::function<void()> doneAction,
                                                    const std::string& codeNameReward) {
    if (!templateObj) return;
    // The lifetime covers both tweens plus the margin: with the default times 1 + 1 + 0.1 = 2.1
    // seconds, so the pool does not take the icon back before the shrink has ended.
    eng::Node* icon = ObjectPoolManager::SpawnAutoUnSpawn(templateObj, scaleTime + flyTime + kRiseReturnMargin, spawnPos);
    if (!icon) return;
    icon->SetActive(false);
    icon->SetLocalScale({1, 1, 1});
    // Zeroed while the icon is still under spawnPos, which puts it exactly on that node before it
    // changes parent.
    icon->SetLocalPosition({0, 0, 0});
    icon->SetLocalRotation(eng::Quat::Identity());
    if (!codeNameReward.empty()) Zembra::GUI::PopupNhanThuongChung::ShowRewardItem(icon, codeNameReward, 0);
    icon->SetParent(parent ? parent : GetNode(), true);
    icon->SetActive(true);
    eng::Handle<eng::Node> h(icon);
    // The height is read after the change of parent, since the rise is measured in the new
    // parent's units.
    eng::Tweens::LocalMoveY(icon, icon->LocalPosition().y + kRiseHeight, flyTime)
        .SetEase(eng::Ease::OutCubic)
        .OnComplete([h, scaleTime, done = std::move(doneAction)] {
            eng::Node* n = h.GetLive();
            // If the icon is gone by the end of the rise, the shrink is skipped and doneAction
            // does not run.
            if (!n) return;
            eng::Tweens::Scale(n, 0, scaleTime).OnComplete([done] {
                if (done) done();
            });
        });
}
