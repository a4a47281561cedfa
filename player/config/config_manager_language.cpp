/*
 * Decides which language the texts use and hands the choice to Localization. InitLanguage applies
 * the stored or device language to the tables, and SetLanguage stores a new choice under the same
 * preference, so the next InitLanguage finds it.
 */
#include "engine/platform/application.hpp"
#include "engine/prefs/prefs.hpp"
#include "player/config/config_manager.hpp"
#include "player/localisation/localization.hpp"

const std::vector<std::string> ConfigManager::supportLangues = {"English", "French",  "German",     "Spanish",
                                                                "Portuguese", "Russian", "Vietnamese", "Turkish"};
std::string ConfigManager::language;
std::function<void()> ConfigManager::restartGame;

void ConfigManager::ResouceLoadLocalize() {
    Localization::LoadLocalization("Localization");
    Localization::LoadLocalization("Localization_Clue");
}

void ConfigManager::InitLanguage() {
    language = GetDefautLangue();
    Localization::setLanguage(language);
    Localization::Reload();
}

std::string ConfigManager::GetDefautLangue() {
    std::string name = eng::Prefs::GetString("language", eng::Application::SystemLanguage());
    if (name.find("Chinese") != std::string::npos) name = "Chinese";
    for (const auto& s : supportLangues)
        if (s == name) return name;
    // Any name outside the list ends here, so "Italian" gives "English".
    return supportLangues.front();
}

void ConfigManager::SetLanguage(const std::string& name) {
    bool supported = false;
    for (const auto& s : supportLangues) supported = supported || s == name;
    if (!supported) return;
    eng::Prefs::SetString("language", name);
    // Must come before setLanguage, which returns at once when the name is already the current
    // one; with the state cleared it loads the table again.
    Localization::ShouldReset();
    Localization::setLanguage(name);
    if (restartGame) restartGame();
}
