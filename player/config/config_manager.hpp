#pragma once
// ConfigManager: reads the game's configuration at start-up and serves it; here the language
// choice and the loading of the localisation tables.

#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/object.hpp"

class ConfigManager : public eng::Component {
public:
    /// The component, set when it wakes.
    static eng::Handle<ConfigManager> Instance;

    /// The supported language names; the first one is the default.
    static const std::vector<std::string> supportLangues;
    /// The chosen language name.
    static std::string language;

    /// Loads the main table, then merges the clue table.
    static void ResouceLoadLocalize();
    /// Applies the saved (or the device's) language to the tables.
    static void InitLanguage();
    /// The saved choice, else the device's language, when supported; else the first supported one.
    static std::string GetDefautLangue();
    /// Stores a supported language, resets the tables and restarts the game to apply it.
    static void SetLanguage(const std::string& name);

protected:
    void Awake() override;
};
