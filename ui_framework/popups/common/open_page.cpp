/*
 * Tests an address's prefix first, so only a match reaches the platform call.
 */
#include "ui_framework/popups/common/open_page.hpp"

#include <string_view>

#include "engine/core/log.hpp"
#include "engine/platform/application.hpp"

namespace Zembra::GUI {

namespace {

bool IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {"https://", "http://"})
        if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
    return false;
}

}  // namespace

bool OpenPage(const std::string& url, const char* what) {
    if (!IsWebAddress(url)) {
        eng::Log::Warning(std::string("Not opening ") + what + ": not a web address: \"" + url + "\"");
        return false;
    }
    eng::Application::OpenURL(url);
    // Means the address was handed over, not that a page loaded.
    return true;
}

}  // namespace Zembra::GUI
