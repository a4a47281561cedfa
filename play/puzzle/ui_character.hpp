#pragma once
// UICharacter: one character card of the strip below the board. A pulled card follows the
// finger above the board until it is released; the release is judged by HandleSeat.
// UICharacterSlot: the strip cell holding a card.

#include <memory>
#include <string>

#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/tween/animation_curve.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

class UICharacter : public eng::Component {
public:
    /// The character's code name.
    std::string Character;
    eng::Handle<eng::Text> nameTxt;
    /// Height of the card above the finger, world units.
    static float offetMove;
    /// Curve of the 0.4 s return to the slot.
    eng::AnimationCurve easeMoveBack = eng::AnimationCurve::DefaultKeyPair();
    /// The card's own canvas: sorting order 120 while dragged, 110 after each release.
    eng::Handle<eng::Canvas> cavas;
    /// The card being dragged, or none.
    static eng::Handle<UICharacter> CharacterSelection;
    /// The card's slot, taken when the card starts.
    eng::Handle<eng::Node> parent;
    /// The character is seated; a seated card cannot be dragged.
    bool isSited = false;
    eng::Handle<eng::Image> Avatar;
    /// World units per second of the first step toward the finger.
    float dragSpeed = 40;

    static constexpr int kSortingDragged = 120;
    static constexpr int kSortingReleased = 110;
    /// Share of the way to the target the card moves each frame while dragged.
    static constexpr float kFollowFactor = 0.8f;

    /// Hides the avatar, names the card and loads its portrait; the portrait shows in a later frame.
    void SetData(const std::string& name);
    /// The card is pulled out of the strip.
    void OnBeginDrag();
    void OnDrag() {}
    /// One frame of following the finger (run by the play controller while the card is selected).
    void OnDragger();
    /// The card is released: it is judged, then deselected.
    void OnPointerUp();
    /// Reports the character placed, hides the card and its slot.
    void DoneSeat();
    /// Pulses the card's scale to 1.2 twice.
    void Tween();
    /// The drop on the board: the right seat takes the character, a wrong empty seat costs a
    /// heart, anything else sends the card back.
    void HandleSeat();
    /// Moves the card back to its slot in 0.4 s along `easeMoveBack`.
    void MoveBack();

    /// The drag target for the finger at world point `p`: above the finger, higher up the board.
    static eng::Vec3 FollowTarget(eng::Vec2 p);

    static void ResetForTests() { CharacterSelection = nullptr; }

protected:
    void Start() override;
};

class UICharacterSlot : public eng::Component {
public:
    eng::Handle<::UICharacter> UICharacter;

    void SetData(const std::string& name) {
        if (::UICharacter* card = UICharacter.Get()) card->SetData(name);
    }
};
