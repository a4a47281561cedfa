#pragma once
// A headless engine on a manual clock with the SDK's process-wide state reset around each test.
// The engine services (device, screen, the Android stand-in, ...) start fresh with each engine.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/application.hpp"
#include "testsupport/engine_fixture.hpp"
#include "engine/bridges/android.hpp"
#include "engine/core/wall_clock.hpp"
#include "engine/platform/device.hpp"
#include "engine/platform/screen.hpp"
#include "publisher_sdk/core/sdk_settings.hpp"
#include "publisher_sdk/core/vaction.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vdevice_info_repo.hpp"
#include "publisher_sdk/core/vesmar_main.hpp"
#include "publisher_sdk/core/vfile.hpp"
#include "publisher_sdk/core/vgame_obj.hpp"
#include "publisher_sdk/core/vgenerics.hpp"
#include "publisher_sdk/core/vplayer_info_repo.hpp"
#include "publisher_sdk/core/vthread_service.hpp"
#include "publisher_sdk/remote_config/vconfig_repo.hpp"
#include "publisher_sdk/remote_config/vesmar_config.hpp"
#include "publisher_sdk/sdk_state.hpp"

namespace sdktest {

/// Spins (yielding) until `done` holds or a generous limit passes; true when it held.
template <class F>
bool Eventually(F done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::yield();
    }
    return true;
}

class SdkTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        Vesmar::VesmarCore::ResetPublisherSdkState();
        EngineTest::SetUp();
    }
    void TearDown() override {
        Vesmar::VesmarCore::VAction::Workers().WaitIdle();  // no job of this test outlives it
        EngineTest::TearDown();
        Vesmar::VesmarCore::ResetPublisherSdkState();
    }
};

/// An SdkTest whose persistent data folder is a fresh temporary folder.
class SdkDataTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        char pattern[] = "/tmp/sdk_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        eng::Application::SetDataPath(folder_.string());
    }
    void TearDown() override {
        SdkTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    /// The data file's path.
    std::filesystem::path DataFile() const { return folder_ / "data" / "Sdk" / "Data.txt"; }
    /// Writes `text` as the data file.
    void WriteDataFile(const std::string& text) const {
        std::filesystem::create_directories(DataFile().parent_path());
        std::ofstream(DataFile(), std::ios::binary) << text;
    }
    /// The data file's text ("" when missing).
    std::string ReadDataFile() const { return ReadFile(DataFile()); }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

}  // namespace sdktest
