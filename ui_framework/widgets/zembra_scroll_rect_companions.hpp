#pragma once
// Companions that sit beside a scroll view on its object:
//   - ZembraScrollRectDirectionNotice shows arrows toward hidden content;
//   - ZembraScrollRectTweener scrolls to a normalised position with a sine ease-out, on scaled
//     time, taking distance / `moveSpeed` seconds unless told otherwise; a move shorter than
//     0.05 s lands on its target at once;
//   - ZembraUIScrollRectOcclusion switches off the items of a long list that lie outside the
//     visible band (plus one item), on a standard scroll view (not a ZembraScrollRect).

#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/routine.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "ui_framework/widgets/zembra_scroll_rect.hpp"

class ZembraScrollRectDirectionNotice : public eng::Component {
public:
    eng::Handle<Zembra::UI::ZembraScrollRect> scrollRect;
    eng::Handle<eng::Node> upNotice, downNotice, leftNotice, rightNotice;
    float horizontalThresold = 0.1f;
    float verticalThresold = 0.1f;

    /// Shows each arrow whose side still hides content (positions read anew from the view).
    void OnScrollRectValueChanged(eng::Vec2 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::ListenerToken token_ = 0;
};

namespace Zembra::UI {

class ZembraScrollRectTweener : public eng::Component, public eng::IDragHandler {
public:
    eng::Handle<ZembraScrollRect> scrollRect;
    eng::Vec2 startPos{}, targetPos{};
    bool wasHorizontal = true, wasVertical = true;
    float moveSpeed = 5000;
    bool disableDragWhileTweening = false;

    void ScrollHorizontal(float normalizedX);
    void ScrollHorizontal(float normalizedX, float duration);
    void ScrollVertical(float normalizedY);
    void ScrollVertical(float normalizedY, float duration);
    void Scroll(eng::Vec2 normalizedPos);
    void Scroll(eng::Vec2 normalizedPos, float duration);
    /// Seconds a move to `target` takes at `moveSpeed` content units per second.
    float GetScrollDuration(eng::Vec2 target);
    /// A drag stops the motion unless dragging is switched off while tweening.
    void OnDrag(eng::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    eng::Routine Motion(float duration);
    void StopMotion(bool restoreFlags);
    void RestoreFlags();

    eng::RoutineHandle motion_;
};

class ZembraUIScrollRectOcclusion : public eng::Component {
public:
    bool InitByUser = false;
    eng::Vec2 customSizeItem{};

    /// Collects the items and subscribes to the scroll view (once).
    void Init();
    bool IsInitialized() const noexcept { return _initialised; }
    /// Shows the items inside the band, hides the others.
    void OnScroll(eng::Vec2 position);
    /// Re-reads the items at the end of the frame, shows them all and switches the layout back on.
    void SetDirty();

    /// The band, in the scroll view's local space.
    float DisableMarginYMin() const noexcept { return _disableMarginYMin; }
    float DisableMarginYMax() const noexcept { return _disableMarginYMax; }
    float DisableMarginXMin() const noexcept { return _disableMarginXMin; }
    float DisableMarginXMax() const noexcept { return _disableMarginXMax; }
    bool HasDisabledGridComponents() const noexcept { return _hasDisabledGridComponents; }

protected:
    void Awake() override;

private:
    void CollectItems();
    void SetDisableMarginY(const eng::RectTransform& view);
    void SetDisableMarginX(const eng::RectTransform& view);
    void ToggleGridComponents(bool on);
    eng::Routine ResetAtEndOfFrame();

    bool _initialised = false;
    eng::Handle<eng::ScrollRect> _scrollRect;
    eng::Handle<eng::ContentSizeFitter> _contentSizeFitter;
    eng::Handle<eng::VerticalLayoutGroup> _verticalLayoutGroup;
    eng::Handle<eng::HorizontalLayoutGroup> _horizontalLayoutGroup;
    eng::Handle<eng::GridLayoutGroup> _gridLayoutGroup;
    bool _isVertical = false, _isHorizontal = false;
    bool _hasDisabledGridComponents = false;
    std::vector<eng::Handle<eng::RectTransform>> _items;
    bool _reset = false;
    float _disableMarginYMin = 0, _disableMarginYMax = 0, _disableMarginXMin = 0, _disableMarginXMax = 0;
};

}  // namespace Zembra::UI
