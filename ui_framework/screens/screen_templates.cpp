/*
 * Fills the gaps in the template registry with a builder that makes a detached, full-page node
 * carrying a plain ScreenBase.
 */
#include "ui_framework/screens/screen_templates.hpp"

#include <string>

#include "engine/scene/node.hpp"
#include "engine/scene/resources.hpp"
#include "engine/ui/rect_transform.hpp"
#include "ui_framework/screens/game_screen_manager.hpp"

void RegisterScreenTemplates() {
    for (ScreenType type : {ScreenType::ScreenLoading, ScreenType::ScreenLogin, ScreenType::ScreenHome,
                            ScreenType::ScreenPlay}) {
        const std::string path = GameScreenManager::TemplatePath(type);
        // Skipping a taken path keeps a screen's own template, provided it was registered before
        // this runs.
        if (eng::Resources::HasTemplate(path)) continue;
        // The builder owns a copy of the name because it runs after this loop has ended.
        eng::Resources::RegisterTemplate(path, [name = std::string(ScreenTypeName(type))] {
            auto root = eng::Node::CreateDetached(name);
            root->AddComponent<eng::RectTransform>()->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0});
            root->AddComponent<Zembra::GUI::ScreenBase>();
            return root;
        });
    }
}
