/*
 * Decides how a graphic looks and whether a screen point hits it. A hit test takes the point into
 * the rectangle's local space, asks the overridable shape test, and then asks the canvas groups
 * and rectangular masks found from the node. Alpha is the graphic's own colour alpha times that of
 * its canvas groups.
 */
#include "engine/ui/graphic.hpp"

#include "engine/board2d/sprite.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask_2d.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace eng {

std::shared_ptr<Material> Material::Create(std::string name) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    return m;
}

// The material is built on the first call and shared afterwards, so a change made through this
// pointer shows on every graphic without a material of its own.
const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = Create("Default UI Material");
    return material;
}

const std::shared_ptr<Material>& Graphic::GetMaterial() const { return material_ ? material_ : Material::Default(); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetNode()); }

float Graphic::InheritedAlpha() const { return color_.a * CanvasGroup::EffectiveAlpha(GetNode()); }

bool Graphic::HitsLocalPoint(Vec2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

bool Graphic::Raycast(Vec2 screenPoint, const Camera* camera) const {
    const RectTransform* rt = GetRectTransform();
    Vec2 local;
    if (!rt || !RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, camera, local)) return false;
    if (!HitsLocalPoint(local, rt->GetRect())) return false;
    return CanvasGroup::AllowsRaycasts(GetNode()) && !RectMask2D::IsClippedAt(GetNode(), screenPoint, camera);
}

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

void Image::SetNativeSize() {
    if (!sprite_) return;
    // The anchors are brought together before the size delta is set, so that the delta stands for
    // the full size and not for an amount added to a stretched rectangle.
    if (RectTransform* rt = GetRectTransform()) {
        rt->SetAnchorMax(rt->AnchorMin());
        rt->SetSizeDelta(sprite_->GetRect().Size());
    }
}

}  // namespace eng
