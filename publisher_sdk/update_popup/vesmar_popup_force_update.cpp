/*
 * Switches the update popup between its forced and optional forms, fills its labels and answers
 * its two buttons. The form chosen last is kept in forced_, which the cancel handler reads, so the
 * visible group and the cancel rule change together. Label filling is a separate call that depends
 * on neither form.
 */
#include "publisher_sdk/update_popup/vesmar_popup_force_update.hpp"

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/resources.hpp"
#include "publisher_sdk/core/json_util.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/update_popup/force_update_config.hpp"

namespace Vesmar::VesmarCore {

namespace {

// An unset or dead handle is skipped, so a template lacking this node still works.
void Show(const eng::Handle<eng::Node>& node, bool shown) {
    if (eng::Node* n = node.Get()) n->SetActive(shown);
}

void SetText(const eng::Handle<eng::Text>& label, const std::string& text) {
    if (eng::Text* t = label.Get()) t->SetText(text);
}

// The match is a case-sensitive prefix: "https:" passes, while "http:" and "HTTPS:" do not.
bool IsStoreScheme(const std::string& url) {
    return url.starts_with("market:") || url.starts_with("https:");
}

}  // namespace

void VesmarPopupForceUpdate::Awake() { GetNode()->MarkPersistent(); }

void VesmarPopupForceUpdate::ShowOkOnly() {
    forced_ = true;
    Show(groupOkCancel, false);
    Show(groupOk, true);
}

void VesmarPopupForceUpdate::ShowOkCancel() {
    forced_ = false;
    Show(groupOkCancel, true);
    Show(groupOk, false);
}

void VesmarPopupForceUpdate::UpdateUI() {
    const std::string name = eng::Application::SystemLanguage();
    const auto text = eng::Resources::LoadText(VesmarPopupForceUpdateLanguage::kResource);
    if (!text) return;
    const auto table = JsonUtil::TryFromJson<VesmarPopupForceUpdateLanguage>(*text);
    if (!table) {
        eng::Log::Warning("The update popup's language table does not read; the template's texts stay");
        return;
    }
    // The first entry whose name matches exactly wins; later duplicates are ignored.
    for (const auto& info : table->localizeInfos) {
        if (info.Language != name) continue;
        SetText(textTitle, info.Title);
        SetText(textUpdate, info.Update);
        SetText(textUpdate1, info.Update);
        SetText(textCancel, info.Cancel);
        return;
    }
}

std::string VesmarPopupForceUpdate::StoreUrl() {
    const std::string configured = VesmarConfig::Instance<ForceUpdateConfig>()->v_core_popupUpdate_url_store_android;
    if (IsStoreScheme(configured)) return configured;
    // An empty setting falls back silently; only a non-empty address with another scheme is
    // logged.
    if (!configured.empty())
        eng::Log::Warning("The configured store address is neither market: nor https:; the app's store page is opened");
    return "market://details?id=" + VDeviceInfoRepo::PackageName();
}

void VesmarPopupForceUpdate::ButtonUpdate() { eng::Application::OpenURL(StoreUrl()); }

void VesmarPopupForceUpdate::ButtonCancel() {
    if (forced_) return;
    // Hides the node without destroying it. The two form methods switch only the groups, so
    // showing the popup again also needs this node activated.
    GetNode()->SetActive(false);
}

}  // namespace Vesmar::VesmarCore
