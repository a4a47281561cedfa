#pragma once
// SpawnResourceController: the scene's one controller of reward icons. It spawns pooled
// FlyResource icons that fly from where a reward was won to their counter on the resource bar,
// counts the gold coins of a flight into the bar's gold counter, and floats reward icons up.
//
// The gold flight holds the bar's gold counter (so record refreshes do not jump it to the new
// total) and shows the coins' values as they land; the last landing releases the counter and
// redraws it from the record. A flight of 0 or less holds nothing, a template's most icons
// counts as at least 1, and a coin cut short in flight counts as landed, so the counter is never
// left held. An icon whose template names no target flies to the bar's counter of the material
// named like the template ("Gold", "StoryTicket").

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"

namespace eng {
class Camera;
class RectTransform;
}  // namespace eng
class FlyResource;
class ResourceDisplay;

class SpawnResourceController : public eng::Component {
public:
    /// Extra scaled seconds the rising icon stays before its pool takes it back.
    static constexpr float kRiseReturnMargin = 0.1f;
    /// How far the rising icon rises, in its parent's units.
    static constexpr float kRiseHeight = 200;

    /// The live controller that woke first.
    static eng::Handle<SpawnResourceController> instance;

    /// The gold-coin and energy icon templates (the energy icon is not flown by any operation).
    std::shared_ptr<eng::TemplateAsset> flyGold;
    std::shared_ptr<eng::TemplateAsset> flyTheLuc;
    /// Tool icon templates, looked up by their root's name ("StoryTicket", ...).
    std::vector<std::shared_ptr<eng::TemplateAsset>> flyTools;
    /// Where icons appear, in the controller's local space.
    eng::Vec2 spawnRange{0, 0};
    /// Range (minimum x, maximum y) of an icon's starting uniform scale.
    eng::Vec2 startScale{1, 1};
    /// Coins in the current gold flight, and how many of them have landed.
    int32_t flyGoldNum = 0;
    int32_t curFlyGold = 0;

    /// A pooled copy of `tpl` at the fixed offset under the controller with a start scale; the
    /// caller activates it. Null without a FlyResource template.
    FlyResource* SpawnObject(const std::shared_ptr<eng::TemplateAsset>& tpl);
    /// As SpawnObject, at `spawnPos` mapped onto the controller's canvas plus the offset.
    FlyResource* SpawnObjectAtPos(const std::shared_ptr<eng::TemplateAsset>& tpl, eng::Node* spawnPos);
    /// A copy at `spawnPos` mapped onto the controller's canvas, aimed at `target` when given,
    /// scale 1, activated.
    FlyResource* SpawnObjectAtPos(const std::shared_ptr<eng::TemplateAsset>& tpl, eng::Node* spawnPos,
                                  eng::Node* target);
    /// Where `target` sits on screen, as a world point on its canvas rectangle seen through
    /// the controller's canvas camera.
    eng::Vec3 VerifyPosOnScreen(eng::Node* target) const;
    /// Moves `tran` over `refTran` on screen, seen through `cam`.
    static void SyncRectTransformPosWithOtherInScreenSpace(eng::Node* tran, eng::Node* refTran, const eng::Camera* cam);
    /// The world point of `target`; when its root canvas renders through a camera, the point on
    /// `plane` under the same screen point, seen through the camera of the canvas of `viewer`.
    static eng::Vec3 MapOntoCanvasOf(eng::Node* target, const eng::RectTransform* plane, eng::Node* viewer);

    /// Flies `money` gold to the bar's gold counter, holding the counter until the coins land.
    void SpawnGold(int64_t money);
    /// Adds `add` to the gold counter as a coin lands; the last landing releases and redraws it.
    void PlusGold(int64_t add);
    /// Flies min(`number`, the icon's most) icons of the tool named `name` to its target.
    void SpawnTools(const std::string& name, int64_t number);
    /// Flies one icon of the tool named `name`, showing `seconds` on its reward cell.
    void SpawnTimeBooster(const std::string& name, int64_t seconds);
    /// The rising reward icon: a pooled copy of `templateObj` on `spawnPos`, moved under
    /// `parent` (the controller when none), rising for `flyTime` then shrinking for `scaleTime`
    /// (scaled time), then `doneAction`. `codeNameReward` is shown on its reward cell.
    void SpawnPhanThuongBayLen(eng::Node* templateObj, eng::Node* spawnPos, eng::Node* parent = nullptr,
                               float flyTime = 1, float scaleTime = 1, std::function<void()> doneAction = {},
                               const std::string& codeNameReward = {});
    /// Does nothing.
    void ShakePlayButton() {}

    static void ResetForTests() { instance = nullptr; }

protected:
    void Awake() override;

private:
    /// The copy placed at `local` under the controller, not yet activated.
    FlyResource* SpawnAt(const std::shared_ptr<eng::TemplateAsset>& tpl, const eng::Vec3& local);
    /// The tool template whose root is named `name`, or none.
    std::shared_ptr<eng::TemplateAsset> FindTool(const std::string& name) const;
    /// Aims `icon` at the bar's counter of `material` when its template gave it no target.
    static void AimAtBarWhenUnset(FlyResource* icon, const std::string& material);
    float PickStartScale() const;
    static ResourceDisplay* GoldDisplay();
};
