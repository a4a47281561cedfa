/*
 * Holds the state of one seat: which character belongs there, whether it is still empty, and what
 * picture, name and emoji it shows. Start settles the answer from the avatar sprite and stores
 * that picture; CheckSeat later compares a dropped name with it and, on a match, fills the seat
 * and raises the completed count. A flag blocks overlapping emojis and preview changes while one
 * plays. SeatDesign wraps a Seat on the same node and edits its character and visibility.
 */
#include "play/puzzle/seat.hpp"

#include "engine/core/random.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tween/node_tweens.hpp"
#include "play/flow/game_manager.hpp"
#include "play/puzzle/power_up_base.hpp"
#include "play/tutorial/tutorial_manager.hpp"
#include "ui_framework/helpers/utils.hpp"
#include "ui_framework/sound/game_sound_manager.hpp"

namespace {

constexpr float kEmojiSeconds = 0.8f;
constexpr float kPulseStep = 0.15f;
constexpr float kPulseGrow = 0.05f;

void SetActive(const eng::Handle<eng::Node>& node, bool f) {
    if (eng::Node* n = node.Get()) n->SetActive(f);
}

// Copies `selector`'s template under `parent` at the local origin; nothing for none.
void InstantiateAt(const std::shared_ptr<eng::TemplateAsset>& tpl, eng::Node* parent) {
    if (!tpl || !parent) return;
    if (eng::Node* made = tpl->Instantiate(parent)) made->SetLocalPosition(eng::Vec3{0, 0, 0});
}

}  // namespace

// The sprite's name overrides whatever Character held before. A seat without a sprite becomes a
// trap with an empty Character, so no non-empty name can match it.
void Seat::Start() {
    eng::SpriteRenderer* ava = AvaSpriteRenderer.Get();
    if (ava && ava->sprite) {
        // The answer's picture is kept here because the avatar renderer's sprite can be replaced
        // through ShowHolder; LoadHolderSpriteCorrect restores it from this copy.
        lvSprite = ava->sprite;
        Character = ava->sprite->Name();
        isTrap = false;
    } else {
        Character.clear();
        isTrap = true;
    }
    if (isEmpty) ShowHolder(false, nullptr);
    ShowName(!isEmpty);
    if (eng::Node* holder = Holder.Get()) start = holder->LocalScale();
    if (eng::Text* label = nameLb.Get()) label->SetText(Character);
    if (!isTrap) {
        // The listener lists are static and can outlive this seat, so the actions capture a handle
        // and test it instead of holding a raw pointer. Trap seats do not register and so ignore
        // the hint.
        eng::Handle<Seat> self(this);
        *hintToken_ = PowerUpBase::Register(
            PowerUp::Hint, [self] { if (Seat* s = self.GetLive()) s->StartHint(); },
            [self] { if (Seat* s = self.GetLive()) s->EndHint(); });
    }
    // Just the renderer is switched off, not the node, since the avatar is a child of Holder. The
    // design sprite stays assigned, and DongBoCharacter reads it back.
    if (eng::Node* holder = Holder.Get())
        if (auto* design = holder->GetComponent<eng::SpriteRenderer>()) design->SetEnabled(false);
}

void Seat::OnDestroy() {
    if (*hintToken_ != 0) PowerUpBase::UnRegister(PowerUp::Hint, *hintToken_);
    *hintToken_ = 0;
}

// A match marks the seat filled first, after which ShowHolder ignores further previews. A wrong
// name on an empty seat plays the wrong emoji and sound; on a filled seat it is refused without
// feedback.
bool Seat::CheckSeat(const std::string& characterCur) {
    if (characterCur == Character) {
        isEmpty = false;
        ShowEmoji(true);
        if (GameSoundManager* sound = GameSoundManager::instance.GetLive()) sound->PlayCharacterCorrectSound();
        LoadHolderSpriteCorrect();
        if (TutorialManager* tut = TutorialManager::Instance.GetLive()) tut->Complete_Tutorial1();
        ++GameManager::completedChar;
        return true;
    }
    if (isEmpty) {
        ShowEmoji(false);
        if (GameSoundManager* sound = GameSoundManager::instance.GetLive()) sound->PlayCharacterIncorrectSound();
    }
    return false;
}

void Seat::ShowHolder(bool f, const std::shared_ptr<eng::Sprite>& s) {
    // Filled seats keep their picture, and an empty one is frozen while its emoji plays.
    if (!isEmpty || isEmojiPlaying) return;
    SetActive(Holder, f);
    if (s) SetHolderSprite(s);
}

void Seat::SetAlpha(float a) {
    if (eng::SpriteRenderer* ava = AvaSpriteRenderer.Get()) ava->color.a = a;
}

void Seat::ShowName(bool f) { SetActive(nameGroup, f); }

void Seat::LoadHolderSpriteCorrect() { SetHolderSprite(lvSprite); }

void Seat::SetHolderSprite(const std::shared_ptr<eng::Sprite>& s) {
    if (eng::SpriteRenderer* ava = AvaSpriteRenderer.Get()) ava->sprite = s;
}

void Seat::ShowEmoji(bool correct) {
    // A second request within the 0.8 seconds is dropped, not queued. The flag is raised even if
    // no template can be shown, and the timer below is what lowers it again.
    if (isEmojiPlaying) return;
    isEmojiPlaying = true;
    const std::shared_ptr<TemplateSelector>& selector = correct ? emojiSelectorCorrect : emojiSelectorWrong;
    eng::Node* made = nullptr;
    eng::SpriteRenderer* ava = AvaSpriteRenderer.Get();
    if (selector && selector->Count() > 0 && ava) {
        if (auto tpl = selector->GetTemplateByIndex(eng::Random::Range(0, selector->Count()))) {
            made = tpl->Instantiate(ava->GetNode());
            if (made) made->SetLocalPosition(eng::Vec3{0, 0, 0});
        }
    }
    // Both the emoji and the seat may be gone when the timer fires, so the closure holds handles
    // rather than pointers.
    eng::Handle<eng::Node> emoji(made);
    eng::Handle<Seat> self(this);
    Utils::DoAction(this, [self, emoji] {
        eng::Destroy(emoji);
        if (Seat* s = self.Get()) s->isEmojiPlaying = false;
    }, kEmojiSeconds);
}

void Seat::ShowHint(bool f) {
    if (isEmpty) SetActive(hintGroup, f);
}

void Seat::TweenCharacter() {
    eng::Node* holder = Holder.Get();
    if (!holder) return;
    // Growth is relative to the scale saved in Start, not the current one, so repeated pulses do
    // not add up. From a scale of 1 the targets are 1.05, 1, 1.05 and 1, starting at 0, 0.15, 0.3
    // and 0.45 seconds, and the pulse ends at 0.6.
    const eng::Vec3 big = start + eng::Vec3{kPulseGrow, kPulseGrow, kPulseGrow};
    for (int beat = 0; beat < 4; ++beat)
        eng::Tweens::Scale(holder, beat % 2 == 0 ? big : start, kPulseStep).SetDelay(kPulseStep * beat);
}

void Seat::TriggerAnimRelax() {
    if (AvaAnimControl* anim = avaAnim.Get()) anim->TriggerIdle2();
}

void Seat::PlayEndEmoji(const std::shared_ptr<TemplateSelector>& selector, const char* name) {
    eng::SpriteRenderer* ava = AvaSpriteRenderer.Get();
    if (selector && ava) InstantiateAt(selector->GetTemplateByName(name), ava->GetNode());
}

// The end emoji is picked by fixed name, not at random, so the level's emoji list has to contain
// that name for this lookup to find it. Unlike ShowEmoji, no timer removes it.
void Seat::TriggerAnimVictory() {
    PlayEndEmoji(emojiSelectorCorrect, "Correct_Emoji_3");
    if (AvaAnimControl* anim = avaAnim.Get()) anim->TriggerVictory();
}

void Seat::TriggerAnimLose() { PlayEndEmoji(emojiSelectorWrong, "Wrong_Emoji_2"); }

// Copies the design picture and its colour back to the avatar and takes Character from that
// picture, or clears it when there is none.
void Seat::DongBoCharacter() {
    eng::Node* holder = Holder.Get();
    eng::SpriteRenderer* own = holder ? holder->GetComponent<eng::SpriteRenderer>() : nullptr;
    eng::SpriteRenderer* ava = AvaSpriteRenderer.Get();
    if (own && ava) {
        ava->sprite = own->sprite;
        ava->color = own->color;
    }
    Character = own && own->sprite ? own->sprite->Name() : std::string();
}

void SeatDesign::Awake() {
    // The member has the same name as the class, so the type needs the leading :: throughout this
    // class.
    Seat = GetNode()->GetComponent<::Seat>();
    if (::Seat* seat = Seat.Get()) {
        isClue = !seat->isEmpty;
        Holder = seat->Holder;
        Ava = seat->AvaSpriteRenderer;
    }
}

const std::string& SeatDesign::Character() const {
    // The function returns a reference, so the empty result needs storage that outlives the call.
    static const std::string none;
    const ::Seat* seat = Seat.Get();
    return seat ? seat->Character : none;
}

void SeatDesign::SetCharacter(const std::string& name) {
    if (::Seat* seat = Seat.Get()) seat->Character = name;
}

// Clue seats are shown opaque; for others the avatar's alpha drops to 0.6 and the holder is
// hidden. Nothing changes unless both handles resolve.
void SeatDesign::ChangeHolder() {
    eng::SpriteRenderer* ava = Ava.Get();
    eng::Node* holder = Holder.Get();
    if (!ava || !holder) return;
    ava->color.a = isClue ? 1.0f : 0.6f;
    holder->SetActive(isClue);
}
