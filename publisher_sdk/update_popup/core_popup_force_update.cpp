/*
 * Decides once per process whether to show the update popup. Init registers the popup's template
 * and subscribes to the init-complete event; that event adds this component to the SDK host, and
 * its Awake starts LoadResources there. The routine compares the configured versions with the
 * installed one, loads the template when either is higher, and shows a copy. A missing host,
 * template or popup component ends the check quietly.
 */
#include "publisher_sdk/update_popup/core_popup_force_update.hpp"

#include <atomic>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/utf8.hpp"
#include "engine/platform/application.hpp"
#include "engine/scene/resources.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/update_popup/force_update_config.hpp"
#include "publisher_sdk/update_popup/vesmar_popup_force_update.hpp"

namespace Vesmar::VesmarCore {

namespace {

VSubscription g_onInitComplete;
std::atomic<bool> g_checked{false};

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part. The
// parts are views, so `text` must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

// A decimal 32-bit integer with an optional sign and surrounding white space.
std::optional<int32_t> ParsePart(std::string_view part) {
    part = eng::Trim(part);
    if (!part.empty() && part.front() == '+') {
        part.remove_prefix(1);
        // std::from_chars takes a minus but no plus, so the plus is removed by hand. Without this
        // test "+-5" would then be read as -5.
        if (!part.empty() && part.front() == '-') return std::nullopt;
    }
    if (part.empty() || part.front() == '+') return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The end test refuses trailing characters, as in "3b"; a number beyond 32 bits sets the
    // error.
    if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
    return value;
}

}  // namespace

void CorePopupForceUpdate::Init() {
    VesmarPopupForceUpdate::RegisterTemplate();
    g_onInitComplete.Attach(VesmarMain::OnInitComplete, &CorePopupForceUpdate::OnInitComplete);
}

void CorePopupForceUpdate::OnInitComplete(const void*, const VEventArgs&) {
    if (VGameObj* host = VGameObj::Instance()) host->AddIfNotExist<CorePopupForceUpdate>();
}

void CorePopupForceUpdate::Awake() {
    if (g_checked.exchange(true)) return;  // once per process
    if (VGameObj* host = VGameObj::Instance()) host->StartSdkRoutine(ToRoutine(LoadResources()));
}

int32_t CorePopupForceUpdate::CompareVersion(const char* first, const char* second) {
    if (!first || !second) return -1;
    return CompareVersion(std::string_view(first), std::string_view(second));
}

// Parts are compared as numbers, so "1.10" is higher than "1.9", and "1.2" equals "1.2.5". An
// unreadable part gives -1 whichever side it is on, so -1 does not prove that `first` is lower.
int32_t CorePopupForceUpdate::CompareVersion(std::string_view first, std::string_view second) {
    const auto a = Split(first);
    const auto b = Split(second);
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        const auto x = ParsePart(a[i]);
        const auto y = ParsePart(b[i]);
        if (!x || !y) return -1;
        if (*x != *y) return *x > *y ? 1 : -1;
    }
    return 0;
}

VEnumerator CorePopupForceUpdate::LoadResources() {
    const auto config = VesmarConfig::Instance<ForceUpdateConfig>();
    const std::string installed = eng::Application::Version();
    const int32_t minimum = CompareVersion(config->v_core_popupUpdate_minVersion_android, installed);
    const int32_t target = CompareVersion(config->v_core_popupUpdate_targetVersion_android, installed);
    // An unconfigured version is empty, and its single empty part does not parse, so it compares
    // as -1 and asks for no popup.
    if (minimum != 1 && target != 1) co_return;
    auto load = eng::Resources::LoadAsync<eng::TemplateAsset>(VesmarPopupForceUpdate::kTemplate);
    // A named wait, not a temporary inside the co_yield (which the compiler may destroy twice).
    const VWaitInstruction loaded{[load] { return load.IsDone(); }};
    co_yield loaded;
    if (!load.HasValue() || !*load.Result()) co_return;
    eng::Node* node = (*load.Result())->Instantiate();
    auto* popup = node ? node->GetComponent<VesmarPopupForceUpdate>() : nullptr;
    if (!popup) co_return;
    if (minimum == 1) {
        popup->ShowOkOnly();
    } else {
        popup->ShowOkCancel();
    }
    popup->UpdateUI();
}

void CorePopupForceUpdate::ResetForTests() {
    g_onInitComplete.Detach();
    g_checked.store(false);
}

}  // namespace Vesmar::VesmarCore
