#pragma once
// Seat: one seat of a level. It knows which character belongs to it (the name of its avatar
// sprite; "" for a trap seat), judges a character put on it and shows the feedback: the drag
// preview, the name plate, the emoji, the hint marker, and the idle, victory and lose poses.
// SeatDesign is a design-time aid on seat nodes with no effect during play.

#include <memory>
#include <string>

#include "engine/board2d/sprite.hpp"
#include "engine/board2d/sprite_renderer.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"
#include "play/puzzle/ava_anim_control.hpp"
#include "ui_framework/helpers/template_selector.hpp"

class Seat : public eng::Component {
public:
    /// The character that belongs here (the avatar sprite's name); "" for a trap seat.
    std::string Character;
    /// The avatar holder; shown = the seat looks occupied.
    eng::Handle<eng::Node> Holder;
    /// The player must fill this seat; cleared when the right character is placed.
    bool isEmpty = false;
    bool canDesign = true;
    eng::Handle<eng::SpriteRenderer> AvaSpriteRenderer;
    eng::Handle<eng::Text> nameLb;
    eng::Handle<eng::Node> nameGroup;
    /// Where a lost heart flies from.
    eng::Handle<eng::Node> emojiGroup;
    /// Shown while the hint power-up waits for a tap.
    eng::Handle<eng::Node> hintGroup;
    eng::Handle<AvaAnimControl> avaAnim;
    std::shared_ptr<TemplateSelector> emojiSelectorCorrect;
    std::shared_ptr<TemplateSelector> emojiSelectorWrong;
    bool isEmojiPlaying = false;
    bool isTrap = false;
    /// The holder's local scale when the seat started (base of the pulse).
    eng::Vec3 start{1, 1, 1};
    /// The avatar sprite the level gave the seat.
    std::shared_ptr<eng::Sprite> lvSprite;

    eng::Node* EmojiGroup() const { return emojiGroup.Get(); }

    /// Judges a character put on the seat; true when it belongs here.
    bool CheckSeat(const std::string& characterCur);
    /// On an empty seat with no emoji playing: shows or hides the holder and, when `s` is
    /// given, puts it in the avatar renderer (the drag preview).
    void ShowHolder(bool f, const std::shared_ptr<eng::Sprite>& s);
    /// Sets the avatar renderer's alpha, keeping its colour.
    void SetAlpha(float a);
    void ShowName(bool f);
    /// Puts the level's own sprite back into the avatar renderer.
    void LoadHolderSpriteCorrect();
    void SetHolderSprite(const std::shared_ptr<eng::Sprite>& s);
    /// A random emoji of the right or wrong kind for 0.8 s (nothing while one plays).
    void ShowEmoji(bool correct);
    /// Shows or hides the hint marker, only while the seat is empty.
    void ShowHint(bool f);
    void StartHint() { ShowHint(true); }
    void EndHint() { ShowHint(false); }
    /// Two beats of the holder's scale in 0.6 s.
    void TweenCharacter();
    void TriggerAnimRelax();
    void TriggerAnimVictory();
    void TriggerAnimLose();
    /// Design time: copies the holder's own picture into the avatar renderer and names the seat after it.
    void DongBoCharacter();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Transient<int> hintToken_;
    void PlayEndEmoji(const std::shared_ptr<TemplateSelector>& selector, const char* name);
};

class SeatDesign : public eng::Component {
public:
    bool isClue = true;
    eng::Handle<eng::Node> Holder;
    eng::Handle<eng::SpriteRenderer> Ava;
    eng::Handle<::Seat> Seat;

    const std::string& Character() const;
    void SetCharacter(const std::string& name);
    const std::string& CharacterClueNameAvailable() const { return Character(); }
    void SetCharacterClueNameAvailable(const std::string& name) { SetCharacter(name); }
    /// Clue seats: avatar alpha 1 and a visible holder; others alpha 0.6 and a hidden holder.
    void ChangeHolder();

protected:
    void Awake() override;
};
