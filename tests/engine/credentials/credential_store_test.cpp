/*
 * Checks the memory and file credential stores through the same calls, then looks at what the file
 * store leaves on disk. Each fixture test gets its own temporary root and opens the store on a
 * `data` folder below it, so it can damage, widen or litter that folder between one Open and the
 * next. Results are judged by the values returned, by the folder's entries, modes and bytes, and
 * by the log lines captured. Opening the folder again with a new store object is how the tests
 * check that a value reached the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.hpp"
#include "engine/credentials/credential_store.hpp"
#include "engine/credentials/file_credential_store.hpp"

namespace {

namespace fs = std::filesystem;

// Also searched for in file bytes and log lines, so both strings must be distinctive enough not to
// turn up there by chance.
constexpr const char* kToken = "tok-7f3a9c1e-session";
constexpr const char* kProfile = "device-1234";

// Both backends must behave the same through the interface.
template <class Store>
void ExpectRoundTrip(Store& store) {
    // The store must arrive without kProfile. It leaves with kProfile erased and "social-9"
    // holding "other", which RoundTripSurvivesReopen checks again from disk.
    EXPECT_FALSE(store.Get(kProfile).has_value());
    EXPECT_TRUE(store.Put(kProfile, kToken));
    EXPECT_TRUE(store.Put("social-9", "other"));
    EXPECT_EQ(store.Get(kProfile), kToken);
    // Replaces the token. Get must then return an optional that holds "", which is different from
    // the empty optional of an absent name.
    EXPECT_TRUE(store.Put(kProfile, ""));
    EXPECT_EQ(store.Get(kProfile), "") << "an empty secret is still a secret";
    EXPECT_TRUE(store.Erase(kProfile));
    EXPECT_TRUE(store.Erase(kProfile)) << "erasing what is absent is fine";
    EXPECT_FALSE(store.Get(kProfile).has_value());
    EXPECT_EQ(store.Get("social-9"), "other");
}

TEST(Credentials_Memory, RoundTrip) {
    eng::MemoryCredentialStore store;
    ExpectRoundTrip(store);
}

class Credentials_File : public ::testing::Test {
protected:
    Credentials_File() {
        // mkdtemp writes the final name over the X's, so it needs this writable local string.
        // folder_ is only named here, not created: making it, with the right mode, is left to
        // Open.
        std::string tmpl = (fs::temp_directory_path() / "zg-credentials-XXXXXX").string();
        root_ = ::mkdtemp(tmpl.data());
        folder_ = root_ / "data";
    }
    ~Credentials_File() override {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters because an
        // exception leaving a destructor ends the process.
        fs::remove_all(root_, ec);
    }

    static unsigned Mode(const fs::path& p) {
        // Zeroed first, so that a failed stat yields mode 0, which matches none of the expected
        // modes.
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 0777;
    }
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const fs::path& p, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a store opens it.
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        // directory_iterator promises no order; sorting lets tests compare against a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    size_t AsideCount() const {
        size_t n = 0;
        for (const auto& name : Entries()) n += name.find(".unreadable-") != std::string::npos ? 1 : 0;
        return n;
    }

    fs::path root_;
    fs::path folder_;
    // Constructed before the test body runs, so it sees the log lines of every store the test
    // opens.
    eng::LogCapture capture_;
};

TEST_F(Credentials_File, RoundTripSurvivesReopen) {
    {
        // The block ends the first store's life before the folder is opened again, so the values
        // read below cannot come from that object.
        auto store = eng::FileCredentialStore::Open(folder_);
        ASSERT_TRUE(store);
        ExpectRoundTrip(*store);
        EXPECT_TRUE(store->Put("third", "3"));
    }
    auto reopened = eng::FileCredentialStore::Open(folder_);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->Get(kProfile).has_value());
    EXPECT_EQ(reopened->Get("social-9"), "other");
    EXPECT_EQ(reopened->Get("third"), "3");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"credentials.bin", "credentials.key"})) << "no temporary files left";
    // Creating, writing and reopening a healthy folder must not log anything.
    EXPECT_EQ(capture_.Lines().size(), 0u);
}

TEST_F(Credentials_File, FilesAreOwnerOnlyAndSecretsAreNotInTheClear) {
    auto store = eng::FileCredentialStore::Open(folder_);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->Put(kProfile, kToken));
    EXPECT_EQ(Mode(folder_), 0700u);
    EXPECT_EQ(Mode(store->FilePath()), 0600u);
    EXPECT_EQ(Mode(store->KeyPath()), 0600u);
    const std::string content = ReadAll(store->FilePath());
    EXPECT_EQ(content.find(kToken), std::string::npos);
    EXPECT_EQ(content.find(kProfile), std::string::npos);

    // Same name and same secret: equal bytes would mean that the write was skipped or the IV
    // reused.
    ASSERT_TRUE(store->Put(kProfile, kToken));
    EXPECT_NE(ReadAll(store->FilePath()), content) << "a fresh IV for every write";
}

TEST_F(Credentials_File, WidePermissionsAreTightenedOnOpen) {
    // The temporary store is gone at the end of this statement, so the modes change while no store
    // is open.
    ASSERT_TRUE(eng::FileCredentialStore::Open(folder_)->Put(kProfile, kToken));
    fs::permissions(folder_ / "credentials.bin", fs::perms(0644));
    fs::permissions(folder_ / "credentials.key", fs::perms(0666));
    auto store = eng::FileCredentialStore::Open(folder_);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get(kProfile), kToken);
    EXPECT_EQ(Mode(store->FilePath()), 0600u);
    EXPECT_EQ(Mode(store->KeyPath()), 0600u);
    // One warning for each widened file. The secret still reads back, so wide modes are corrected
    // and not treated as damage.
    EXPECT_EQ(capture_.Count(eng::LogLevel::Warning), 2u);
}

TEST_F(Credentials_File, UnreadableFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        void (*damage)(const fs::path& folder);
    };
    // The first three cases damage credentials.bin. The next three spoil credentials.key, leaving
    // an intact data file that can no longer be decrypted. The last changes what kind of file is
    // there. All must end alike: a warning, something set aside and an empty, working store.
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { WriteAll(f / "credentials.bin", "not a credential file at all"); }},
        {"truncated",
         [](const fs::path& f) {
             const std::string c = ReadAll(f / "credentials.bin");
             WriteAll(f / "credentials.bin", c.substr(0, c.size() - 1));
         }},
        {"one bit flipped",
         [](const fs::path& f) {
             std::string c = ReadAll(f / "credentials.bin");
             // Flips the lowest bit of the middle byte. The length stays the same, so a size check
             // alone would not notice.
             c[c.size() / 2] ^= 0x01;
             WriteAll(f / "credentials.bin", c);
         }},
        {"key replaced", [](const fs::path& f) { WriteAll(f / "credentials.key", std::string(48, 'k')); }},
        {"key missing", [](const fs::path& f) { fs::remove(f / "credentials.key"); }},
        {"key of the wrong size", [](const fs::path& f) { WriteAll(f / "credentials.key", "short"); }},
        {"a link instead of the file",
         [](const fs::path& f) {
             // create_symlink fails if the name exists, hence the removal. The link points to a
             // real, readable file, so a plain open would follow it.
             fs::remove(f / "credentials.bin");
             fs::create_symlink(f / "credentials.key", f / "credentials.bin");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case without a folder, so AsideCount sees only what this case set aside.
        fs::remove_all(folder_);
        ASSERT_TRUE(eng::FileCredentialStore::Open(folder_)->Put(kProfile, kToken));
        c.damage(folder_);

        // A fresh capture after the damage, so that only the reopening is counted and searched for
        // leaked secrets.
        eng::LogCapture capture;
        auto store = eng::FileCredentialStore::Open(folder_);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->Get(kProfile).has_value());
        EXPECT_GE(capture.Count(eng::LogLevel::Warning), 1u);
        EXPECT_GE(AsideCount(), 1u);
        EXPECT_FALSE(capture.Contains(kToken));
        EXPECT_FALSE(capture.Contains(kProfile));

        // The store works again at once, and its file reads back.
        ASSERT_TRUE(store->Put(kProfile, "new"));
        EXPECT_EQ(eng::FileCredentialStore::Open(folder_)->Get(kProfile), "new");
    }
}

TEST_F(Credentials_File, ASecretTooLargeForTheFileIsRefusedAndTheOthersAreKept) {
    // tooLarge is 1,048,576 bytes and fits is 1,047,552. The 1,024 bytes between them leave room
    // for the names, the other entries and what the file format adds.
    const std::string fits((1 << 20) - 1024, 'f');
    const std::string tooLarge(1 << 20, 'x');
    {
        auto store = eng::FileCredentialStore::Open(folder_);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Put(kProfile, kToken));
        EXPECT_FALSE(store->Put("big", tooLarge));
        EXPECT_FALSE(store->Get("big").has_value());
        EXPECT_FALSE(store->Put(kProfile, tooLarge));
        // The cut keeps a failure message short if the megabyte value was stored. The token has 20
        // characters, so a longer wrong value still differs within the first 40.
        EXPECT_EQ(store->Get(kProfile).value_or("").substr(0, 40), kToken) << "a refused replacement keeps the old secret";
        EXPECT_TRUE(capture_.Contains("too large", eng::LogLevel::Error));
        // Fails if the refused secret stayed among the entries to be saved, since the next save
        // would then be too large as well.
        EXPECT_TRUE(store->Put("after", "1")) << "the store still writes";
    }
    auto reopened = eng::FileCredentialStore::Open(folder_);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->Get(kProfile), kToken);
    EXPECT_EQ(reopened->Get("after"), "1");
    EXPECT_EQ(AsideCount(), 0u);

    ASSERT_TRUE(reopened->Put("fits", fits));
    // A plain comparison, because EXPECT_EQ would print both megabyte strings on failure.
    EXPECT_TRUE(eng::FileCredentialStore::Open(folder_)->Get("fits") == fits) << "what is written can be read";
}

TEST_F(Credentials_File, TemporaryFilesLeftByKilledSavesAreRemovedOnOpenAndNoSaveLeavesOne) {
    ASSERT_TRUE(eng::FileCredentialStore::Open(folder_)->Put(kProfile, kToken));
    // What saves killed between creating their temporary file and renaming it leave behind,
    // each holding an older secret; and files that only look alike, which stay.
    const std::string old = ReadAll(folder_ / eng::FileCredentialStore::kFileName);
    for (const char* name : {"credentials.bin.tmp-a1B2c3", "credentials.bin.tmp-Zz9yX8", "credentials.key.tmp-q0W9e8"})
        WriteAll(folder_ / name, old);
    // The first has the right base name but not a six-character ending like those above; the
    // second has such an ending but another base name.
    for (const char* name : {"credentials.bin.tmp-notes.txt", "other.bin.tmp-a1B2c3"}) WriteAll(folder_ / name, "x");
    fs::create_symlink(folder_ / "credentials.key", folder_ / "credentials.bin.tmp-link00");

    auto store = eng::FileCredentialStore::Open(folder_);
    ASSERT_NE(store, nullptr);
    const std::vector<std::string> kept = {"credentials.bin", "credentials.bin.tmp-notes.txt", "credentials.key",
                                           "other.bin.tmp-a1B2c3"};
    EXPECT_EQ(Entries(), kept);
    EXPECT_TRUE(fs::exists(folder_ / "credentials.key")) << "a link is removed, never what it points to";
    EXPECT_EQ(store->Get(kProfile), kToken);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(store->Put(kProfile, "token " + std::to_string(i)));
    EXPECT_EQ(Entries(), kept);
}

TEST_F(Credentials_File, UnusableFolderGivesNoStoreAndNoException) {
    struct Case {
        const char* name;
        bool bindsRoot;                      // false: root passes the permission checks
        fs::path (*arrange)(const fs::path& root);  // returns the folder to open
        const char* error;
    };
    const Case cases[] = {
        {"a plain file", true,
         [](const fs::path& root) {
             WriteAll(root / "plain-file", "x");
             return root / "plain-file";
         },
         "is not a usable folder"},
        {"paths inside it too long for the system", true,
         [](const fs::path& root) {
             // A folder whose own path fits, but not with a file name after it.
             fs::path folder = root;
             // Each round adds a separator and at most 200 characters, and the last takes what is
             // left, ending at 4085. From a 30-character root, 20 rounds of 201 give 4050 and a
             // final 1 + 34 gives 4085. "/credentials.key" adds 16 more, making 4101, beyond the
             // 4096 that Linux allows.
             while (folder.string().size() < 4085)
                 folder /= std::string(std::min<size_t>(200, 4085 - folder.string().size() - 1), 'd');
             fs::create_directories(folder);
             return folder;
         },
         "cannot create"},
        {"a folder that cannot be searched", false,
         [](const fs::path& root) {
             const fs::path folder = root / "locked";
             eng::FileCredentialStore::Open(folder)->Put(kProfile, kToken);
             // Without the execute bit a folder can be listed, but nothing inside it can be opened
             // or created.
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_write);
             return folder;
         },
         "cannot create"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bindsRoot && ::geteuid() == 0) continue;  // permissions do not stop root
        fs::remove_all(root_);
        fs::create_directories(root_);
        const fs::path folder = c.arrange(root_);
        eng::LogCapture capture;
        std::unique_ptr<eng::FileCredentialStore> store;
        EXPECT_NO_THROW(store = eng::FileCredentialStore::Open(folder));
        EXPECT_EQ(store, nullptr);
        EXPECT_TRUE(capture.Contains(c.error, eng::LogLevel::Error));
        std::error_code ec;
        // Gives the owner access again so that the next remove_all, or the fixture's destructor,
        // can delete the folder. Errors are ignored.
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
}

}  // namespace
