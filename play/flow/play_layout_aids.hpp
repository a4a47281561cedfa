#pragma once
// Two layout aids of the play screen. UIBgTextAutoSize keeps a background as tall as its text
// plus a margin, every frame. MaskKhungObj is a frame that exists only while the layout is
// designed: it destroys its own node in the first frame of play.

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

class UIBgTextAutoSize : public eng::Component {
public:
    eng::Handle<eng::RectTransform> textRect;
    eng::Handle<eng::RectTransform> rect;
    /// Height added to the text's.
    float OffsetSizeH = 0;

protected:
    void Update() override;
};

class MaskKhungObj : public eng::Component {
protected:
    void Update() override;
};
