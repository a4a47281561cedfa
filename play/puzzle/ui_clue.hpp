#pragma once
// UIClue: one row of the clue list. It shows the complete marks once its clue is finished and,
// while the eraser power-up is active, the eraser button over alternating stripes.
// UIClueViews: the list of rows; finished rows move below unfinished ones.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/transient.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widgets/scroll_rect.hpp"
#include "play/puzzle/ui_story_text.hpp"
#include "player/config/config_records.hpp"

class UIClue : public eng::Component {
public:
    eng::Handle<UIStoryText> clueText;
    /// Shown when the clue is finished.
    std::vector<eng::Handle<eng::Node>> completeClues;
    eng::Color color1 = eng::Color::White();
    eng::Color color2 = eng::Color::White();
    eng::Handle<eng::Image> bg1;
    eng::Handle<eng::Node> eraserButton;
    eng::Handle<eng::Node> iconEraser;
    /// The clue's position in the level's clue list.
    int Index = 0;

    UIStoryText* Clue() const { return clueText.Get(); }
    /// Index for an unfinished clue, Index + 100 for a finished one.
    int SortPoint() const;

    /// Shows the clue and hides the complete marks.
    void SetData(const std::string& clue);
    /// Shows the complete marks when the clue is finished.
    void SetClueFinish();
    /// The eraser highlight: nothing on a finished clue; else the button and a stripe colour.
    void SetEraserUsing();
    void HideEraserUsing();
    /// The eraser's action on this clue.
    void OnFinishByPowerUp();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Transient<int> eraserToken_;
};

class UIClueViews : public eng::Component {
public:
    /// Holds the rows.
    eng::Handle<eng::Node> gird;
    std::shared_ptr<eng::TemplateAsset> clueTemplate;
    eng::Handle<eng::ScrollRectBase> scrollRect;
    /// The rows in display order.
    std::vector<eng::Handle<UIClue>> uiClues;

    /// Rebuilds the rows of `config`, scrolls to the top and has the cards made.
    void SetData(const ::ClueConfig& config);
    void ScrollToHead();
    /// Stable sort by SortPoint; each row then takes its list position among its siblings.
    void SortClues();
};
