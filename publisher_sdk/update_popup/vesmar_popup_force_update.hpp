#pragma once
// The update popup: a top-most, input-blocking canvas with two button groups (update and
// cancel, or update only) and four labels in the device's language.
//
// The forced form (update only) cannot be closed and stays above everything across scene loads;
// the optional form hides on cancel. The update button opens the configured store address when
// it is a "market:" or "https:" address, otherwise the store page of the app's package.

#include <string>
#include <vector>

#include "engine/json/json.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/text.hpp"

namespace Vesmar::VesmarCore {

/// One language's texts; `Language` is the platform's language name ("English").
struct LocalizeInfo {
    std::string Language;
    std::string Cancel;
    std::string Update;
    std::string Title;
    ZG_JSON_FIELDS(LocalizeInfo, Language, Cancel, Update, Title)
};

/// The language table shipped as the text asset "VesmarPopupForceUpdateLanguage".
struct VesmarPopupForceUpdateLanguage {
    static constexpr const char* kResource = "VesmarPopupForceUpdateLanguage";
    std::vector<LocalizeInfo> localizeInfos;
    ZG_JSON_FIELDS(VesmarPopupForceUpdateLanguage, localizeInfos)
};

class VesmarPopupForceUpdate : public eng::Component {
public:
    /// The template's resource name.
    static constexpr const char* kTemplate = "VesmarPopupForceUpdate";

    eng::Handle<eng::Node> groupOkCancel;
    eng::Handle<eng::Node> groupOk;
    eng::Handle<eng::Text> textTitle;
    eng::Handle<eng::Text> textUpdate;
    eng::Handle<eng::Text> textUpdate1;
    eng::Handle<eng::Text> textCancel;

    /// The forced form: update only.
    void ShowOkOnly();
    /// The optional form: update and cancel.
    void ShowOkCancel();
    /// Fills the labels from the language table (the template's texts stay without a match).
    void UpdateUI();
    /// Opens the store; the popup stays.
    void ButtonUpdate();
    /// Hides the optional popup (the forced one cannot be closed).
    void ButtonCancel();

    /// The address the update button opens.
    static std::string StoreUrl();
    /// Registers the template (its builder lives in the template source).
    static void RegisterTemplate();

protected:
    void Awake() override;

private:
    bool forced_ = false;
};

}  // namespace Vesmar::VesmarCore
