// SDK files: what a save reports when the file's folder cannot be made, and the modes of what
// it writes (the device id lives in the data file, "Sdk/Data.txt").
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "publisher_sdk/core/vfile.hpp"
#include "sdk_test_env.hpp"

namespace {

using Vesmar::VesmarCore::VFile;
namespace fs = std::filesystem;

unsigned Mode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;  // 01000: missing
}

using SdkFile = sdktest::SdkDataTest;

TEST_F(SdkFile, AFolderThatCannotBeMadeIsReportedAsTheCauseAndNothingIsWritten) {
    std::ofstream(folder_ / "data") << "a file where the folder belongs";
    eng::LogCapture log(true);
    EXPECT_FALSE(VFile("Sdk/Data").Save(std::string("{}")));
    const auto warnings = log.Texts(eng::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("folder " + (folder_ / "data" / "Sdk").string() + " could not be made ("),
              std::string::npos)
        << warnings[0];
    EXPECT_TRUE(fs::is_regular_file(folder_ / "data"));
}

TEST_F(SdkFile, WhatItWritesIsTheUsersAloneAlsoInAWideFolderAndOverAWideLeftover) {
    const mode_t previousMask = ::umask(022);
    ASSERT_TRUE(VFile("Fresh/Data").Save(std::string("{}")));
    EXPECT_EQ(Mode(folder_ / "data"), 0700u) << "folders it makes";
    EXPECT_EQ(Mode(folder_ / "data" / "Fresh"), 0700u);
    EXPECT_EQ(Mode(folder_ / "data" / "Fresh" / "Data.txt"), 0600u);

    // A folder made earlier, open to everyone, keeps its mode; the file written into it does not
    // take the mode of a temporary file a kill left behind.
    fs::create_directories(DataFile().parent_path());
    fs::permissions(DataFile().parent_path(), fs::perms::all);
    std::ofstream(DataFile().string() + ".tmp") << "left over";
    fs::permissions(DataFile().string() + ".tmp", fs::perms(0666));
    ASSERT_TRUE(VFile("Sdk/Data").Save(std::string("{\"VDeviceInfoRepo_Device_Id\":\"\\\"id\\\"\"}")));
    EXPECT_EQ(Mode(DataFile().parent_path()), 0777u);
    EXPECT_EQ(Mode(DataFile()), 0600u);
    ::umask(previousMask);
}

}  // namespace
