#pragma once
/// Layout interfaces and the layout element component.
///
/// A layout pass over a layout root runs in four sweeps: CalculateLayoutInputHorizontal
/// (children before parents), SetLayoutHorizontal (parents before children), then the same two
/// for the vertical axis. Layout elements report min, preferred and flexible sizes; layout
/// controllers (groups for their children, self controllers such as fitters for their own
/// rectangle) set sizes and positions. See layout_rebuilder.hpp for when passes run.
///
/// `LayoutUtility` reads an axis size of a rectangle from the active layout elements on its
/// node: the element with the highest priority that gives a value (>= 0) wins, ties take the
/// largest value. Defaults: min 0, preferred = the min size, flexible 0; the preferred size is
/// never below the min size.

#include "engine/ui/ui_behaviour.hpp"

namespace eng {

class RectTransform;

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    /// Computes the horizontal sizes (children are already computed).
    virtual void CalculateLayoutInputHorizontal() = 0;
    /// Computes the vertical sizes (horizontal layout is already applied).
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    /// Higher priorities override lower ones.
    virtual int LayoutPriority() const = 0;
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    /// Applies the horizontal layout.
    virtual void SetLayoutHorizontal() = 0;
    /// Applies the vertical layout.
    virtual void SetLayoutVertical() = 0;
};

/// A controller that lays out its children.
class ILayoutGroup : public ILayoutController {};
/// A controller that sizes its own rectangle.
class ILayoutSelfController : public ILayoutController {};

/// A child that layout groups skip when it asks to.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    /// True when layout groups should leave this node alone.
    virtual bool IgnoreLayout() const = 0;
};

/// Overrides the sizes a node reports to layout groups. Negative values mean "not set".
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    LayoutElement() = default;
    LayoutElement(const LayoutElement&) = default;

    bool IgnoreLayout() const override { return ignoreLayout_; }
    /// Sets the ignore flag (marks the parent layout).
    void SetIgnoreLayout(bool v);
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return minWidth_; }
    float PreferredWidth() const override { return preferredWidth_; }
    float FlexibleWidth() const override { return flexibleWidth_; }
    float MinHeight() const override { return minHeight_; }
    float PreferredHeight() const override { return preferredHeight_; }
    float FlexibleHeight() const override { return flexibleHeight_; }
    int LayoutPriority() const override { return layoutPriority_; }
    /// Setters; each marks the layout for rebuild when the value changes.
    void SetMinWidth(float v);
    void SetPreferredWidth(float v);
    void SetFlexibleWidth(float v);
    void SetMinHeight(float v);
    void SetPreferredHeight(float v);
    void SetFlexibleHeight(float v);
    void SetLayoutPriority(int v);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void SetDirty();
    template <class T>
    void SetProperty(T& field, T value);

    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
};

class LayoutUtility {
public:
    /// Min size along axis 0 (width) or 1 (height).
    static float GetMinSize(const RectTransform* rect, int axis);
    /// Preferred size along an axis (never below the min size).
    static float GetPreferredSize(const RectTransform* rect, int axis);
    /// Flexible size along an axis.
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
};

}  // namespace eng
