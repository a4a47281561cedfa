#pragma once
// UIHealthViews: the hearts row of a level: two hearts plus the extra lives the player holds.
// A wrong drop breaks the first live heart in row order with a heart flying from the seat; the
// out-of-hearts popup opens when none is left. UILife: one heart.

#include <memory>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "play/puzzle/seat.hpp"

class UILife : public eng::Component {
public:
    /// The lost-heart mark of a normal heart.
    eng::Handle<eng::Image> icon;
    /// The mark of an extra-life heart.
    eng::Handle<eng::Image> iconExtra;
    bool isExtraLife = false;
    bool Live = true;

    /// The mark of this heart's kind (the other one hidden).
    eng::Image* Mark() const;
    /// Sets the kind, shows its mark fully transparent and hides the other.
    void SetKind(bool extra);
};

class UIHealthViews : public eng::Component {
public:
    static constexpr float kHeartWidth = 64;
    static constexpr float kRowPadding = 46;

    /// Hearts left.
    int Heal = 0;
    /// Extra-life hearts in this level.
    int extraLife = 0;
    eng::Handle<eng::RectTransform> rectTransform;
    eng::Handle<eng::Node> grid;
    std::vector<eng::Handle<UILife>> uiLifes;
    std::shared_ptr<eng::TemplateAsset> lifeTemplate;
    /// Holds the hearts in flight.
    eng::Handle<eng::Node> layerOnTop;

    /// Rebuilds the row with `healDefault` hearts plus the extra lives held.
    void SetData(int healDefault);
    /// A wrong drop on `seat`: one heart flies from it and breaks.
    void BreakHeart(Seat* seat);
};
