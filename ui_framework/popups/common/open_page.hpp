#pragma once
// Opening a web page named by configuration or localisation.

#include <string>

namespace Zembra::GUI {

/// Opens `url` through the platform when it is an http or https address; anything else (empty,
/// a missing localisation key, another scheme) is not opened and is logged as a warning naming
/// `what`. Returns whether the page was opened.
bool OpenPage(const std::string& url, const char* what);

}  // namespace Zembra::GUI
