// The random picks of avatars and frames: the random default of a new profile and the random
// avatar or frame of the avatar configuration.

#include "engine/core/random.hpp"
#include "player/config/config_manager.hpp"

namespace {

std::string RandomEntry(const std::vector<std::string>& list) {
    if (list.empty()) return {};
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
}

std::string RandomOfTwo(const std::vector<std::string>& vip, const std::vector<std::string>& norm) {
    return RandomEntry(eng::Random::Range(0, 2) == 0 ? vip : norm);
}

}  // namespace

std::string AvatarConfig::GetRandomAva() const { return RandomOfTwo(VIP, Norm); }

std::string AvatarConfig::GetRandomFrame() const { return RandomOfTwo(VIPFrames, NormFrames); }

std::string ConfigManager::GetDefaultAvatar() { return RandomEntry(OtherConfig.DefaultAvatar); }

std::string ConfigManager::GetDefaultFrame() { return RandomEntry(OtherConfig.DefaultFrame); }
