/*
 * Exercises the preference store at two levels: the static Prefs facade and the SqlitePrefs
 * backend that keeps values in a database file. The persistence tests write through one store,
 * close or destroy it, and read through a second one, so what they compare came from disk and not
 * from memory. Two tests fork a child that dies during a save or is killed in a loop of saves, and
 * the parent then opens the same file to see which state survived. The facade is shared by the
 * whole process, so the file fixture puts it back on a memory store after each test.
 */
#include "engine/prefs/prefs.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/core/log.hpp"

namespace {

namespace fs = std::filesystem;
using eng::Prefs;
using eng::SqlitePrefs;

// Gives each test a private temporary directory and a database path inside it. SetUp makes the
// directory but not the file, so the first store opened on path_ normally has to create it.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/prefs_test_XXXXXX";
        // mkdtemp writes the chosen name over the X characters, which is why the template is a
        // local array and not a pointer to a literal.
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = (dir_ / "prefs.db").string();
    }
    void TearDown() override {
        // The facade must let go of its file before the directory is removed, and the next test
        // must not inherit this one's store.
        Prefs::UseMemory();
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `body` in a child process and waits for it; returns the child's exit status.
    static int InChild(const std::function<void()>& body) {
        // The child gets a copy of the test process. It must leave through _exit: returning would
        // run the rest of the test suite a second time, and a plain exit would run the parent's
        // exit handlers and static destructors in the copy.
        const pid_t pid = ::fork();
        if (pid == 0) {
            body();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // This is the raw wait status, not the exit code. Callers have to take it apart with
        // WIFEXITED and WEXITSTATUS.
        return status;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(PrefsFile, ValuesSurviveAReopen) {
    ASSERT_TRUE(Prefs::OpenFile(path_));
    Prefs::SetInt("Level", 12);
    // This value doesn't fit in 32 bits, so a store that narrowed longs would fail the check
    // below.
    Prefs::SetLong("DeviceSince", 638000000000000000);
    Prefs::SetFloat("Volume", 0.35f);
    Prefs::SetString("DeviceID", "abc");
    Prefs::SetString("gone", "x");
    Prefs::DeleteKey("gone");
    Prefs::Close();

    ASSERT_TRUE(Prefs::OpenFile(path_));
    EXPECT_EQ(Prefs::GetInt("Level"), 12);
    EXPECT_EQ(Prefs::GetLong("DeviceSince"), 638000000000000000);
    // Exact comparison is intended: 0.35 has no exact binary form, so equality means that the same
    // float came back, not one rounded on the way.
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.35f);
    EXPECT_EQ(Prefs::GetString("DeviceID"), "abc");
    EXPECT_FALSE(Prefs::HasKey("gone"));

    // DeleteAll and a later set in the same session must both reach the file: after the reopen
    // "Level" is gone and "after" is there.
    Prefs::DeleteAll();
    Prefs::SetInt("after", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::OpenFile(path_));
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(Prefs::GetInt("after"), 1);
}

TEST_F(PrefsFile, RoundTripsEdgeValuesAndAwkwardKeys) {
    struct Row {
        std::string key;
        eng::PrefValue value;
    };
    // Covers the limits of each number type, the smallest denormal float, SQL quoting in keys and
    // values, the empty key, and keys that differ in case alone. The "nul" value is built with an
    // explicit length of 3, because a plain C string would end at the zero byte.
    const std::vector<Row> rows = {
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"long.max", std::numeric_limits<int64_t>::max()},
        {"long.min", std::numeric_limits<int64_t>::min()},
        {"float.small", std::numeric_limits<float>::denorm_min()},
        {"float.neg", -1234.5678f},
        {"empty", std::string()},
        {"quote's \"key\"; DROP TABLE prefs;--", std::string("it's \"quoted\"")},
        {"", std::string("empty key")},
        {"nul", std::string("a\0b", 3)},
        {"utf8 \xE1\xBA\xBF", std::string("\xF0\x9F\x98\x80")},
        {"Case", 1},
        {"case", 2},
    };
    {
        SqlitePrefs store(path_);
        ASSERT_TRUE(store.IsOpen());
        for (const auto& r : rows) store.Set(r.key, r.value);
        ASSERT_TRUE(store.Save());
    }
    SqlitePrefs store(path_);
    for (const auto& r : rows) {
        const auto got = store.Get(r.key);
        ASSERT_TRUE(got.has_value()) << r.key;
        // PrefValue is compared as a whole, so the stored type has to match as well as the number:
        // an int that came back as a long would fail.
        EXPECT_EQ(*got, r.value) << r.key;
    }
}

TEST_F(PrefsFile, UnsavedChangesAreNotOnDisk) {
    {
        SqlitePrefs store(path_);
        store.Set("a", 1);
        ASSERT_TRUE(store.Save());
        store.Set("a", 2);
        store.Set("b", 3);
        EXPECT_TRUE(store.HasUnsavedChanges());
    }  // destroyed without saving
    // Set changes memory until Save runs, and the destructor doesn't save. The file therefore
    // still holds a = 1 from the one Save, and "b" never reached it.
    SqlitePrefs store(path_);
    EXPECT_EQ(store.Get("a"), eng::PrefValue(1));
    EXPECT_FALSE(store.Has("b"));
}

// A save has to be all or nothing. The child changes, deletes and adds keys, then dies with the
// transaction still open, and the next open must show the state before that save.
TEST_F(PrefsFile, ProcessDyingInsideASaveLeavesTheLastSavedState) {
    {
        SqlitePrefs store(path_);
        store.Set("coins", 100);
        store.Set("name", std::string("before"));
        ASSERT_TRUE(store.Save());
    }
    // The child starts a save, writes every row and dies before the commit.
    const int torn = InChild([this] {
        SqlitePrefs store(path_);
        store.Set("coins", 999);
        store.Set("name", std::string("after"));
        store.Delete("coins");
        store.Set("extra", 1);
        // The hook runs inside Save, just before the commit. Leaving through _exit there skips the
        // destructors, so nothing gets a chance to commit or roll back in an orderly way.
        store.SetBeforeCommitHook([] { ::_exit(7); });
        store.Save();
    });
    ASSERT_TRUE(WIFEXITED(torn));
    // Status 7 proves that the child died in the hook. Had Save returned, InChild would have ended
    // the child with 0 and the checks below would prove nothing.
    ASSERT_EQ(WEXITSTATUS(torn), 7);
    {
        SqlitePrefs store(path_);
        ASSERT_TRUE(store.IsOpen());
        EXPECT_EQ(store.Get("coins"), eng::PrefValue(100));
        EXPECT_EQ(store.Get("name"), eng::PrefValue(std::string("before")));
        EXPECT_FALSE(store.Has("extra"));
    }
    // Control: a child that finishes its save and dies right after is seen.
    InChild([this] {
        SqlitePrefs store(path_);
        store.Set("coins", 5);
        store.Save();
        ::_exit(0);
    });
    SqlitePrefs store(path_);
    EXPECT_EQ(store.Get("coins"), eng::PrefValue(5));
}

// Kills the child at an arbitrary moment of its save loop. Since the three keys get the same
// number before each save, a file with differing numbers would reveal a partly applied save.
TEST_F(PrefsFile, KilledWhileSavingInALoopStaysConsistent) {
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t pid = ::fork();
    // The child never leaves this block by returning: it loops until the kill or ends with 3 for a
    // failed save or 4 for a failed write.
    if (pid == 0) {
        ::close(pipeFd[0]);
        SqlitePrefs store(path_);
        for (int32_t gen = 1;; ++gen) {
            for (const char* key : {"a", "b", "c"}) store.Set(key, gen);
            if (!store.Save()) ::_exit(3);
            // The number is sent after Save has returned, so any number the parent reads stands
            // for a finished save.
            if (::write(pipeFd[1], &gen, sizeof gen) != sizeof gen) ::_exit(4);
        }
    }
    ::close(pipeFd[1]);
    // Waits for twenty reported saves. The parent has closed its own write end, so if the child
    // dies early, read returns 0 and the assertion fails instead of blocking forever.
    int32_t lastSaved = 0;
    while (lastSaved < 20) ASSERT_EQ(::read(pipeFd[0], &lastSaved, sizeof lastSaved), (ssize_t)sizeof lastSaved);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFd[0]);

    SqlitePrefs store(path_);
    ASSERT_TRUE(store.IsOpen());
    const auto a = store.Get("a");
    ASSERT_TRUE(a.has_value());
    // The child may finish more saves between its last report and the kill: after reading 20 the
    // file may hold 22, but not 19.
    EXPECT_GE(std::get<int32_t>(*a), lastSaved);
    EXPECT_EQ(store.Get("b"), a);
    EXPECT_EQ(store.Get("c"), a);
}

TEST_F(PrefsFile, GarbageFileIsMovedAsideAndTheStoreStartsEmpty) {
    {
        std::ofstream junk(path_, std::ios::binary);
        junk << "this is not a database, it is a text file that the user might still want";
        for (int i = 0; i < 500; ++i) junk << static_cast<char>(i * 37);
    }
    // Taken before the open, to compare with the file that was moved aside.
    const auto size = fs::file_size(path_);
    eng::LogCapture cap;
    ASSERT_TRUE(Prefs::OpenFile(path_));
    EXPECT_TRUE(cap.Contains("damaged", eng::LogLevel::Warning));
    EXPECT_FALSE(Prefs::HasKey("anything"));
    Prefs::SetInt("fresh", 1);
    Prefs::Close();

    int moved = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix: it can match at the start of the name and
        // nowhere else.
        if (name.rfind("prefs.db.corrupt-", 0) == 0) {
            ++moved;
            EXPECT_EQ(fs::file_size(entry.path()), size);  // the original bytes, untouched
        }
    }
    EXPECT_EQ(moved, 1);
    SqlitePrefs store(path_);
    EXPECT_EQ(store.Get("fresh"), eng::PrefValue(1));
}

// The header stays intact here, unlike in the garbage test, so the file still looks like a
// database at its start and the damage has to be noticed further in.
TEST_F(PrefsFile, DatabaseWithDamagedPagesIsMovedAside) {
    {
        SqlitePrefs store(path_);
        // 400 values of 200 characters make at least 80,000 bytes, so the range overwritten below,
        // from byte 4196 up to 12388, lies well inside the data.
        for (int i = 0; i < 400; ++i) store.Set("key" + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(store.Save());
    }
    // Fold the WAL into the main file, then scribble over pages after the header.
    {
        SqlitePrefs store(path_);
    }
    ASSERT_TRUE(fs::exists(path_));
    {
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 100);
        const std::string noise(8192, '\x5A');
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    eng::LogCapture cap;
    SqlitePrefs store(path_);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.MovedAsideTo().empty());
    EXPECT_FALSE(store.Has("key1"));
    EXPECT_TRUE(fs::exists(store.MovedAsideTo()));
}

TEST_F(PrefsFile, TheDatabaseAndItsJournalFilesAreTheUsersAloneInAWideFolder) {
    // Returns the permission bits alone. The value for a missing file lies outside the 0777 mask,
    // so it can't be mistaken for a real mode.
    const auto mode = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000u;  // 01000: missing
    };
    fs::permissions(dir_, fs::perms::all);  // a data folder made earlier, open to everyone
    // Under this mask a file created with the usual 0666 would end up as 0644, so the 0600
    // expected below has to come from the store itself.
    const mode_t previousMask = ::umask(022);
    for (bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "a database file left readable by others" : "a new database file");
        fs::remove(path_);
        if (existed) {
            { SqlitePrefs seed(path_); }
            fs::permissions(path_, fs::perms(0644));
        }
        SqlitePrefs store(path_);
        ASSERT_TRUE(store.IsOpen());
        store.Set("DeviceID", std::string("abc"));
        // The checks sit in the hook because it runs during Save, with the transaction still open.
        store.SetBeforeCommitHook([&] {  // the journal files exist while the transaction runs
            EXPECT_EQ(mode(path_ + "-wal"), 0600u);
            EXPECT_EQ(mode(path_ + "-shm"), 0600u);
        });
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(mode(path_), 0600u);
    }
    ::umask(previousMask);
}

TEST_F(PrefsFile, UnopenableLocationKeepsTheCurrentStore) {
    Prefs::SetInt("mem", 4);
    eng::LogCapture cap;
    // The parent directories don't exist, so the open fails. The facade must keep its current
    // store then, and "mem" stays readable.
    EXPECT_FALSE(Prefs::OpenFile((dir_ / "missing" / "dir" / "prefs.db").string()));
    EXPECT_TRUE(cap.Contains("cannot open", eng::LogLevel::Error));
    EXPECT_EQ(Prefs::GetInt("mem"), 4);
}

// A getter returns the caller's default when the key is missing or holds another type. Values
// aren't converted, not even from int to long.
TEST(Prefs_Facade, TypesDefaultsAndMismatches) {
    Prefs::UseMemory();
    EXPECT_EQ(Prefs::GetInt("missing", 7), 7);
    EXPECT_EQ(Prefs::GetString("missing", "dflt"), "dflt");
    Prefs::SetInt("i", 5);
    Prefs::SetLong("l", std::numeric_limits<int64_t>::min());
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "");
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");  // int read as text
    EXPECT_EQ(Prefs::GetLong("i", -1), -1);      // int read as long
    EXPECT_EQ(Prefs::GetInt("l", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", 2.0f), 2.0f);
    EXPECT_EQ(Prefs::GetInt("f", 3), 3);
    EXPECT_EQ(Prefs::GetLong("l"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(Prefs::GetString("s", "d"), "");  // empty text is a value
    EXPECT_TRUE(Prefs::HasKey("s"));
    EXPECT_FALSE(Prefs::HasKey("S"));  // keys are case-sensitive
    Prefs::SetString("i", "now text");  // a set replaces any type
    EXPECT_EQ(Prefs::GetString("i"), "now text");
    EXPECT_EQ(Prefs::GetInt("i", 9), 9);
    EXPECT_TRUE(Prefs::Save());
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("l"));
    Prefs::UseMemory();
}

TEST(Prefs_Facade, SwitchingBackendsSavesTheOutgoingOne) {
    // A memory store that counts its saves. The counter lives in the test because the facade takes
    // ownership of the backend, which may be gone by the time the count is read.
    struct Counting : eng::MemoryPrefs {
        int* saves;
        explicit Counting(int* s) : saves(s) {}
        bool Save() override {
            ++*saves;
            return true;
        }
    };
    int saves = 0;
    Prefs::UseBackend(std::make_unique<Counting>(&saves));
    Prefs::SetInt("x", 1);
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    Prefs::Close();
    // Close must save the outgoing backend exactly once, although the test never calls Save.
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(Prefs::HasKey("x"));  // back on a fresh memory store
}

}  // namespace
