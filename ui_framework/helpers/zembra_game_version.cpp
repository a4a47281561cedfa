/*
 * Splits one integer into the three parts of the version text.
 */
#include "ui_framework/helpers/zembra_game_version.hpp"

#include "engine/core/format.hpp"

namespace {
constexpr int kGameVersion = 104;
}

int ZembraGameVersion::GetGameVersion() { return kGameVersion; }

std::string ZembraGameVersion::GetGameVersionString() {
    const int v = GetGameVersion();
    // The last two parts hold one digit each: 199 reads v1.9.9 and 200 reads v2.0.0.
    return eng::Format("v{0}.{1}.{2}", v / 100, v / 10 % 10, v % 10);
}
