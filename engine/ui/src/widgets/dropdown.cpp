/*
 * Keeps a list of options with a selected index and shows them in a popup cloned from a template.
 * Show clones the template, makes one copy of its item for each option and lays a transparent
 * button over the root canvas, just below the list, to catch clicks elsewhere. A chosen item goes
 * through OnItemChosen, which sets the value and then hides the popup, destroying list and blocker
 * together. The callbacks hold a Handle to the drop-down instead of a raw pointer, because it may
 * be gone when they run.
 */
#include "engine/ui/widgets/dropdown.hpp"

#include <vector>

#include "engine/core/log.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_data.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "engine/ui/widgets/toggle.hpp"

namespace eng {

namespace {
constexpr int kListSortingOrder = 30000;
// One below the list, so the list's items stay clickable while a click elsewhere lands on the
// blocker.
constexpr int kBlockerSortingOrder = kListSortingOrder - 1;

// Sibling indices leading from `ancestor` down to `node` (empty when `node` is not below it).
bool IndexPath(const Node* ancestor, const Node* node, std::vector<size_t>& path) {
    // Indices are inserted at the front because the walk goes upwards while the path reads
    // downwards. When both nodes are the same the path is empty and the result true, so Follow
    // then returns its starting node.
    path.clear();
    for (const Node* n = node; n != ancestor; n = n->Parent()) {
        if (!n || !n->Parent()) return false;
        path.insert(path.begin(), static_cast<size_t>(n->GetSiblingIndex()));
    }
    return true;
}

// Replays a path from IndexPath in a clone, where the child order is the same but the nodes are
// new. A missing child on the way gives null.
Node* Follow(Node* from, const std::vector<size_t>& path) {
    for (size_t index : path) {
        if (!from) return nullptr;
        from = from->GetChild(index);
    }
    return from;
}

void MakeSortingCanvas(Node* node, int order) {
    // A canvas that came with the cloned template is reused instead of adding a second one.
    Canvas* canvas = node->GetComponent<Canvas>();
    if (!canvas) canvas = node->AddComponent<Canvas>();
    if (!canvas) return;
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
}
}  // namespace

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    // Fewer options keep the value on the last one left (0 for none), without notifying, as
    // clearing does.
    value_ = options_.empty() ? 0 : Mathf::Clamp(value_, 0, static_cast<int>(options_.size()) - 1);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::Set(int index, bool notify) {
    if (options_.empty()) return;
    // Out-of-range indices are clamped: with three options, 7 selects index 2 and -1 selects index
    // 0.
    const int next = Mathf::Clamp(index, 0, static_cast<int>(options_.size()) - 1);
    if (next == value_) return;
    value_ = next;
    RefreshShownValue();
    // Listeners run last, when value and caption already agree, and nothing here touches the
    // object afterwards, as a listener may destroy it.
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText_.Get();
    if (!caption) return;
    // With no options the value is 0 and 0 < 0 fails, so the caption is cleared.
    const bool inRange = value_ >= 0 && static_cast<size_t>(value_) < options_.size();
    caption->SetText(inRange ? options_[static_cast<size_t>(value_)].text : std::string());
}

Text* Dropdown::CaptionText() const { return captionText_.Get(); }

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

RectTransform* Dropdown::Template() const { return template_.Get(); }

void Dropdown::SetTemplate(RectTransform* rect) { template_ = rect; }

Text* Dropdown::ItemText() const { return itemText_.Get(); }

void Dropdown::SetItemText(Text* text) { itemText_ = text; }

// There is no separate open flag: the handle to the list is the state, which is why DestroyList
// resets it.
bool Dropdown::IsExpanded() const { return !list_->IsAbsent(); }

Node* Dropdown::ListNode() const { return list_->Get(); }

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    Show();
}

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas's node, not under the drop-down, so it would stay
    // and swallow clicks if it were not removed here.
    DestroyList();
    Selectable::OnDisable();
}

void Dropdown::Show() {
    if (!IsActive() || !IsInteractable() || IsExpanded()) return;
    RectTransform* templ = template_.Get();
    if (!templ) {
        Log::Error("The dropdown template is not assigned: " + GetNode()->Path());
        return;
    }
    Node* templateNode = templ->GetNode();
    auto* templateItem = templateNode->GetComponentInChildren<Toggle>(true);
    if (!templateItem) {
        Log::Error("The dropdown template has no item with a Toggle: " + GetNode()->Path());
        return;
    }
    // Positions in the tree are recorded on the template, since pointers to its item and label
    // would not lead to their counterparts in the clones.
    std::vector<size_t> itemPath, textPath;
    IndexPath(templateNode, templateItem->GetNode(), itemPath);
    // A text outside the template item cannot be found in the copies; their labels then keep the
    // text they were cloned with.
    const bool hasText = itemText_ && IndexPath(templateItem->GetNode(), itemText_->GetNode(), textPath);

    Node* list = Instantiate(*templateNode, templateNode->Parent(), false);
    if (!list) return;
    list->SetName("Dropdown List");
    list->SetActive(true);
    MakeSortingCanvas(list, kListSortingOrder);
    list_ = list;

    Node* item = Follow(list, itemPath);
    RectTransform* itemRect = RectTransform::Of(item);
    RectTransform* content = itemRect ? itemRect->ParentRect() : nullptr;
    const float itemHeight = itemRect ? itemRect->GetRect().height : 0;
    // The template item's place is that of option 0, and the others are measured from it.
    const Vec2 firstPosition = itemRect ? itemRect->AnchoredPosition() : Vec2{};
    Handle<Dropdown> self(this);
    for (size_t i = 0; i < options_.size() && item; ++i) {
        Node* copy = Instantiate(*item, item->Parent(), false);
        if (!copy) continue;
        copy->SetName("Item " + std::to_string(i) + ": " + options_[i].text);
        if (RectTransform* r = RectTransform::Of(copy))
            r->SetAnchoredPosition(firstPosition - Vec2{0, itemHeight * static_cast<float>(i)});
        Node* labelNode = hasText ? Follow(copy, textPath) : nullptr;
        if (Text* label = labelNode ? labelNode->GetComponent<Text>() : nullptr) label->SetText(options_[i].text);
        if (auto* toggle = copy->GetComponent<Toggle>()) {
            // Set before the listener is added and without notifying, so marking the current
            // option is not taken for a choice.
            toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
            const int index = static_cast<int>(i);
            // The toggle's new state is ignored: clicking the option that is already selected
            // turns its toggle off, yet still counts as choosing it and closes the list.
            toggle->onValueChanged.Add([self, index](bool) {
                if (Dropdown* d = self.Get()) d->OnItemChosen(index);
            });
        }
    }
    // The item that served as the pattern is hidden once the copies exist, since the first copy
    // takes its place.
    if (item) item->SetActive(false);
    if (content && itemHeight > 0 && !options_.empty()) {
        // The content already has room for one item, so only the others add height: 30 high with
        // five options of 20 becomes 30 + 80 = 110.
        const float height = content->GetRect().height + itemHeight * static_cast<float>(options_.size() - 1);
        content->SetSizeWithCurrentAnchors(Axis::Vertical, height);
    }

    Canvas* canvas = Canvas::Of(GetNode());
    Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!root) return;
    Node* blocker = root->GetNode()->CreateChild("Blocker");
    auto* blockerRect = blocker->AddComponent<RectTransform>();
    // Anchors from 0 to 1 with no offset and no extra size make the blocker cover the whole root
    // canvas.
    blockerRect->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
    MakeSortingCanvas(blocker, kBlockerSortingOrder);
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->AddComponent<Button>()->onClick.Add([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });
    blocker_ = blocker;
}

void Dropdown::Hide() { DestroyList(); }

void Dropdown::OnItemChosen(int index) {
    Handle<Dropdown> self(this);
    SetValue(index);  // a listener may destroy the drop-down, its list with it
    if (self) Hide();
}

void Dropdown::DestroyList() {
    if (Node* list = list_->Get()) Destroy(list);
    if (Node* blocker = blocker_->Get()) Destroy(blocker);
    // Resetting the handles at once makes IsExpanded false right away, so Show can open a new
    // list, and a second call finds nothing to destroy.
    list_->Reset();
    blocker_->Reset();
}

}  // namespace eng
