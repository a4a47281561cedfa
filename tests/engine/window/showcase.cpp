// Writes the showcase screenshots: <folder>/loading.png and <folder>/popup.png, drawn in a
// 540 x 960 window with the software renderer (scripts/make-screenshots.sh runs it under Xvfb).

#include <iostream>
#include <string>

#include "engine/board2d/sprite.hpp"
#include "engine/scene/engine.hpp"
#include "engine/scene/resources.hpp"
#include "engine/window/window.hpp"
#include "showcase_scene.hpp"

// Exits with 2 for wrong arguments, 1 if the window does not open or a picture is not saved, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: window_showcase ASSET_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    eng::EngineOptions options;
    options.clock = std::make_unique<eng::ManualClock>();
    eng::Engine engine(std::move(options));
    // The asset folder and the sprite provider must be in place before the scene is built, because
    // building it loads the sprites.
    eng::Resources::SetAssetFolder(argv[1]);
    eng::Sprites::InstallProvider();
    eng::WindowOptions windowOptions;
    windowOptions.software = true;
    std::string error;
    auto window = eng::Window::Open(engine, windowOptions, error);
    if (!window) {
        std::cerr << error << "\n";
        return 1;
    }
    showcase::BuildLoading(0.62f);
    engine.RunFrames(3);
    const std::string out = argv[2];
    bool ok = window->SaveScreenshot(out + "/loading.png");
    showcase::BuildPopup();
    engine.RunFrames(3);
    // Saving comes before `&& ok`, so the second picture is still written when the first one
    // failed.
    ok = window->SaveScreenshot(out + "/popup.png") && ok;
    window.reset();
    return ok ? 0 : 1;
}
