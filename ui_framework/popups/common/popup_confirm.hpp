#pragma once
// PopupConfirm: the yes/no dialog. Every Create builds a new dialog, so several can be open at
// once; `Instance` follows the newest. A dialog has one button (a notice) or two (a question);
// with `isReverse` the two buttons trade roles and places, so the yes role keeps the place the
// template gives the accept button while it is carried by the cancel button.
//
// Pressing a button closes the dialog first and then runs the chosen action, so the action may
// open a new dialog. Once the dialog is closing its buttons do nothing: a double tap runs the
// action once.

#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/event.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widgets/button.hpp"
#include "ui_framework/popups/game_popup_base.hpp"

namespace Zembra::GUI {

class PopupConfirm : public GamePopupBase {
public:
    using Action = std::function<void()>;

    /// The newest confirm dialog, if any.
    static eng::Handle<PopupConfirm> Instance;

    eng::Handle<eng::Text> lblContent;
    eng::Handle<eng::Text> titleText;
    eng::Handle<eng::Button> btnAccept;
    eng::Handle<eng::Button> btnCancel;
    /// The horizontal or vertical group holding the two buttons.
    eng::Handle<eng::HorizontalOrVerticalLayoutGroup> btnGrp;
    Action YesAction;
    Action NoAction;

    /// Builds a new, empty dialog and makes it `Instance`; null when the template is missing.
    static PopupConfirm* Create();
    /// A notice (`hasNoBtn` false) or a question: `yes_action` on the accept button, labelled
    /// `accept_label` or the localised "ok"; `title` shown when not empty.
    static PopupConfirm* Create(const std::string& content, Action yes_action, bool hasNoBtn = false,
                                const std::string& accept_label = "", const std::string& title = "");
    /// A question without a title: `yes_action` and `no_action`, the roles swapped with `isReverse`.
    static PopupConfirm* Create(const std::string& content, Action yes_action, Action no_action,
                                const std::string& accept_label = "", bool isReverse = false);
    /// The same question for a no action of any callable type (keeps plain lambdas from
    /// reading as the `hasNoBtn` flag).
    template <class F>
        requires(std::invocable<F&> && !std::is_same_v<std::decay_t<F>, Action>)
    static PopupConfirm* Create(const std::string& content, Action yes_action, F&& no_action,
                                const std::string& accept_label = "", bool isReverse = false) {
        return Create(content, std::move(yes_action), Action(std::forward<F>(no_action)), accept_label, isReverse);
    }

    /// Fills the dialog: content, button roles and labels, the no button shown exactly with
    /// `hasNoBtn`, the actions, the group order (reversed with `isReverse`) and the title.
    void Init(const std::string& content, Action yes_action, Action no_action, bool hasNoBtn,
              const std::string& accept_label, const std::string& title, bool isReverse);

    /// Clears `Instance` when it is `instance`, then closes `instance` when it exists.
    static void Dismiss(PopupConfirm* instance);

    /// The yes role was pressed: closes the dialog, then runs `YesAction` (ignored once closing).
    void OnYesClick();
    /// The no role was pressed: closes the dialog, then runs `NoAction` (ignored once closing).
    void OnNoClick();

private:
    /// Closes this dialog and then runs `action` (a copy, so the dialog may go away meanwhile).
    void Choose(const Action& action);
    /// Points `button`'s clicks at `handler` alone, dropping what an earlier Init bound.
    void Bind(eng::Button* button, eng::ListenerToken& token, void (PopupConfirm::*handler)());

    eng::ListenerToken acceptToken_ = 0;
    eng::ListenerToken cancelToken_ = 0;
};

}  // namespace Zembra::GUI
