#pragma once
/// Scroll view: a content rectangle moved inside a viewport by dragging, the wheel, inertia
/// and an elastic pull back, with optional scrollbars.
///
/// Spaces: every bound is a box in the view rectangle's own space (the viewport, or the scroll
/// view's own rectangle without one). The content bounds come from `GetBounds()` (the content
/// rectangle's corners; a derived scroll view overrides it to count more than that) and are
/// widened to the view's size on an axis where they are smaller, keeping the content pivot's
/// relative place. Only the enabled axes (`horizontal`, `vertical`) ever move.
///
/// Motion is stepped in `LateUpdate` on real time (the unscaled frame delta), so it goes on
/// while the time scale is 0:
///   - while dragging with inertia, the velocity moves towards the measured drag speed by a
///     factor of 10 x dt per frame;
///   - after a drag, in Elastic mode an axis whose content leaves a gap in the view springs
///     back along a critically damped spring with smooth time `elasticity` (three times that
///     in a frame in which the wheel scrolled); speeds below 1 unit/s snap to 0;
///   - otherwise, with inertia, the velocity decays by `decelerationRate` ^ dt each frame (and
///     snaps to 0 below 1 unit/s); without it the content stops at once;
///   - in Clamped mode the content is never left out of place: every move is cut at the edge;
///   - a drag that over-stretches Elastic content moves it only by
///     (1 - 1 / (|overstretch| * 0.55 / viewSize + 1)) * viewSize.
/// The pull-back offset is taken without tolerance: horizontally the left edge is tested first,
/// vertically the top edge. A new content position is applied only when it differs from the
/// current one (squared distance of at least 1e-10).
///
/// Normalised position: 0 is the left or bottom end, 1 the right or top end; reading it
/// recomputes the bounds. With content no larger than the view it reads 1 when the view's
/// minimum edge lies past the content's, else 0. Setting it moves the content only when the new
/// place differs by more than 0.01 units on that axis, and zeroes the velocity on that axis.
///
/// `onValueChanged` carries the normalised position; it is raised in `LateUpdate` whenever the
/// content position or either bounds changed since the last time.
///
/// Scrollbars: their size is the visible share of the content and their value the normalised
/// position; moving one scrolls the view. Visibility: Permanent shows the bar while its axis is
/// enabled; AutoHide shows it only while the content is larger than the view (by more than 0.01
/// units); AutoHideAndExpandViewport also lets the viewport take the bar's place while it is
/// hidden (this needs the viewport and the bars to be children of the scroll view; the scroll
/// view then acts as a layout group that sizes the viewport and the bars).
///
/// Pointer: only the primary button drags; a press stops the motion at once, a cancel (for
/// example one a child passes up its parent chain) ends the drag and stops the motion.
///
/// Types: `ScrollRectBase` holds all of the above; `ScrollRect` is the standard scroll view, a
/// final type of its own, so `GetComponent<ScrollRect>()` finds only standard views. A scroll
/// view with its own content bounds derives from `ScrollRectBase` and overrides `GetBounds()`;
/// `GetComponent<ScrollRectBase>()` finds views of either kind.

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/event_handlers.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class RectTransform;
class Scrollbar;

class ScrollRectBase : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ICancelHandler,
                   public ILayoutElement,
                   public ILayoutGroup {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    bool horizontal = true;                    ///< whether the content moves along x
    bool vertical = true;                      ///< whether the content moves along y
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;                   ///< smooth time of the elastic return, seconds
    bool inertia = true;                       ///< whether the content keeps moving after a drag
    float decelerationRate = 0.135f;           ///< share of the velocity left after one second
    float scrollSensitivity = 1.0f;            ///< content units per unit of wheel movement

    /// Raised with the normalised position when the content moved or the bounds changed.
    Event<Vec2> onValueChanged;

    /// The content rectangle, or null.
    RectTransform* Content() const;
    /// Sets the content rectangle.
    void SetContent(RectTransform* content);
    /// The viewport rectangle, or null (the scroll view's own rectangle is the view then).
    RectTransform* Viewport() const;
    /// Sets the viewport.
    void SetViewport(RectTransform* viewport);
    /// The horizontal scrollbar, or null.
    Scrollbar* HorizontalScrollbar() const;
    /// Sets the horizontal scrollbar (moves the listener from the old one to it).
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    /// The vertical scrollbar, or null.
    Scrollbar* VerticalScrollbar() const;
    /// Sets the vertical scrollbar.
    void SetVerticalScrollbar(Scrollbar* scrollbar);
    /// When the horizontal scrollbar shows (default Permanent).
    ScrollbarVisibility HorizontalScrollbarVisibility() const noexcept { return hVisibility_; }
    /// Sets when the horizontal scrollbar shows.
    void SetHorizontalScrollbarVisibility(ScrollbarVisibility v);
    /// When the vertical scrollbar shows (default Permanent).
    ScrollbarVisibility VerticalScrollbarVisibility() const noexcept { return vVisibility_; }
    /// Sets when the vertical scrollbar shows.
    void SetVerticalScrollbarVisibility(ScrollbarVisibility v);
    /// Gap between the viewport and the horizontal bar when the viewport expands (default 0).
    float HorizontalScrollbarSpacing() const noexcept { return hSpacing_; }
    /// Sets the horizontal bar's spacing.
    void SetHorizontalScrollbarSpacing(float s);
    /// Gap between the viewport and the vertical bar when the viewport expands (default 0).
    float VerticalScrollbarSpacing() const noexcept { return vSpacing_; }
    /// Sets the vertical bar's spacing.
    void SetVerticalScrollbarSpacing(float s);

    /// The content's velocity in units per second.
    Vec2 Velocity() const noexcept { return run_->velocity; }
    /// Sets the velocity.
    void SetVelocity(Vec2 v) noexcept { run_->velocity = v; }
    /// Stops the inertial motion (the elastic return still runs).
    void StopMovement() noexcept { run_->velocity = Vec2::Zero(); }

    /// The normalised position (x horizontal, y vertical).
    Vec2 NormalizedPosition();
    /// Sets both normalised coordinates.
    void SetNormalizedPosition(Vec2 position);
    /// The horizontal normalised position: 0 left end, 1 right end.
    float HorizontalNormalizedPosition();
    /// Sets the horizontal normalised position.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    /// The vertical normalised position: 0 bottom end, 1 top end.
    float VerticalNormalizedPosition();
    /// Sets the vertical normalised position.
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    /// Sets the normalised position on one axis (0 horizontal, 1 vertical); a value that is not
    /// finite leaves the content where it is.
    void SetNormalizedPosition(float value, int axis);

    /// A left press stops the motion.
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    /// Starts a drag from the pointer position.
    void OnBeginDrag(PointerEventData& eventData) override;
    /// Moves the content with the pointer (damped past the edges when Elastic).
    void OnDrag(PointerEventData& eventData) override;
    /// Ends the drag; inertia and the elastic return take over.
    void OnEndDrag(PointerEventData& eventData) override;
    /// Moves the content by the wheel movement times `scrollSensitivity`.
    void OnScroll(PointerEventData& eventData) override;
    /// Ends the drag and stops the motion.
    void OnCancel(BaseEventData& eventData) override;

    // As a layout element the scroll view reports nothing (every size -1, priority -1).
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return -1; }
    float PreferredWidth() const override { return -1; }
    float FlexibleWidth() const override { return -1; }
    float MinHeight() const override { return -1; }
    float PreferredHeight() const override { return -1; }
    float FlexibleHeight() const override { return -1; }
    int LayoutPriority() const override { return -1; }
    /// Sizes the viewport for the auto-hiding bars that expand it.
    void SetLayoutHorizontal() override;
    /// Places the bars beside the sized viewport and refreshes the bounds.
    void SetLayoutVertical() override;

protected:
    ScrollRectBase() = default;
    /// Copies the settings; the copy starts at rest and subscribes to its own scrollbars.
    ScrollRectBase(const ScrollRectBase& other) = default;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnRectTransformDimensionsChange() override;

    /// The content bounds in the view's space, before widening to the view; the hook a derived
    /// scroll view overrides. The default is the content rectangle's box.
    virtual Bounds GetBounds() const;
    /// The box around `rect`'s four world corners, in the view's space (empty for null).
    Bounds BoundsInView(const RectTransform* rect) const;
    /// Recomputes the view and content bounds (content widened to the view where smaller).
    void UpdateBounds();
    /// The view rectangle: the viewport, or the scroll view's own rectangle.
    RectTransform* ViewRect() const;
    /// The content bounds as last computed.
    const Bounds& ContentBounds() const noexcept { return run_->contentBounds; }
    /// The view bounds as last computed.
    const Bounds& ViewBounds() const noexcept { return run_->viewBounds; }
    /// True when the last bounds are wider than the view by more than 0.01 units.
    bool HScrollingNeeded() const;
    /// True when the last bounds are taller than the view by more than 0.01 units.
    bool VScrollingNeeded() const;
    /// True while a drag with the primary button is in progress.
    bool IsDragging() const noexcept { return run_->dragging; }
    /// Brings the layout up to date once after the scroll view was enabled or re-wired.
    void EnsureLayoutHasRebuilt();
    /// Moves the content (enabled axes only) when the position differs from the current one.
    void SetContentAnchoredPosition(Vec2 position);
    /// The move that brings content moved by `delta` back into the view (zero when Unrestricted).
    Vec2 CalculateOffset(Vec2 delta) const;
    /// Marks the scroll view's layout for rebuilding.
    void SetDirty();
    /// Marks the layout and redoes the first-layout step (after the wiring changed).
    void SetDirtyCaching();

private:
    void Subscribe();
    void Unsubscribe();
    float NormalizedOn(int axis);
    void OnScrollbarMoved(int axis, float value);
    /// Sizes and moves the scrollbars; false when one of their listeners destroyed the view.
    bool UpdateScrollbars(Vec2 offset);
    void UpdateScrollbarVisibility();
    void UpdatePrevData();
    void UpdateCachedData();
    void UpdateScrollbarLayout();
    void RefreshBoundsFromRects();

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    Handle<Scrollbar> hScrollbar_;
    Handle<Scrollbar> vScrollbar_;
    ScrollbarVisibility hVisibility_ = ScrollbarVisibility::Permanent;
    ScrollbarVisibility vVisibility_ = ScrollbarVisibility::Permanent;
    float hSpacing_ = 0;
    float vSpacing_ = 0;

    // Running state; a copy starts at rest.
    struct Running {
        Vec2 pointerStartLocalCursor{};
        Vec2 contentStartPosition{};
        Bounds contentBounds{};
        Bounds viewBounds{};
        Vec2 velocity{};
        bool dragging = false;
        bool scrolling = false;
        Vec2 prevPosition{};
        Bounds prevContentBounds{};
        Bounds prevViewBounds{};
        bool hasRebuiltLayout = false;
        bool hSliderExpand = false;
        bool vSliderExpand = false;
        float hSliderHeight = 0;
        float vSliderWidth = 0;
        bool updatingScrollbars = false;
        Handle<Scrollbar> hSubscribed;
        Handle<Scrollbar> vSubscribed;
        ListenerToken hToken = 0;
        ListenerToken vToken = 0;
    };
    Transient<Running> run_;
};

/// The standard scroll view.
class ScrollRect final : public ScrollRectBase {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;
};

}  // namespace eng
