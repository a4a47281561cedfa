// The level checker over every shipped level: the solver alone (the seatings of each level's
// characters to place under its facts, searched to a second one), and the whole check (level
// files read and loaded, clue rows parsed and compared in every language, then solved). The
// whole check runs in every test run; the target is under 2 s for all levels together.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene.hpp"
#include "play/play_state.hpp"
#include "player/config/config_manager.hpp"
#include "player/session/player_state.hpp"
#include "tests/play/level_checker.hpp"
#include "ui_framework/ui_framework_state.hpp"

namespace {

struct CheckScene {
    std::unique_ptr<eng::Engine> engine;
    levelcheck::Templates templates;
    std::vector<levelcheck::Listed> listed;
    std::vector<levelcheck::Level> levels;
    UIStoryText* probe = nullptr;

    CheckScene() {
        ResetPlayState();
        ResetPlayerState();
        ResetUiFrameworkState();
        eng::EngineOptions options;
        options.clock = std::make_unique<eng::ManualClock>();
        engine = std::make_unique<eng::Engine>(std::move(options));
        ConfigManager::ResouceLoadLocalize();
        probe = eng::Node::Create("Probe")->AddComponent<UIStoryText>();
        templates = levelcheck::Templates::Load(std::filesystem::path(ZG_SOURCE_DIR) / "tools/levels/clue_templates.json")
                        .value_or(levelcheck::Templates{});
        listed = levelcheck::ShippedLevels();
        for (const auto& l : listed) {
            levelcheck::Level level;
            if (levelcheck::ReadLevel(l.asset, level).empty()) levels.push_back(std::move(level));
        }
    }
};

CheckScene& Scene() {
    static CheckScene scene;
    return scene;
}

void BM_SolveAllShippedLevels(benchmark::State& state) {
    CheckScene& scene = Scene();
    for (auto _ : state)
        for (const auto& level : scene.levels) benchmark::DoNotOptimize(levelcheck::CheckFacts(level, scene.templates));
    state.counters["levels"] = static_cast<double>(scene.levels.size());
}
BENCHMARK(BM_SolveAllShippedLevels)->Unit(benchmark::kMillisecond);

void BM_CheckAllShippedLevels(benchmark::State& state) {
    CheckScene& scene = Scene();
    for (auto _ : state)
        for (const auto& l : scene.listed) benchmark::DoNotOptimize(levelcheck::CheckShipped(l, scene.templates, scene.probe));
    state.counters["levels"] = static_cast<double>(scene.listed.size());
}
BENCHMARK(BM_CheckAllShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
