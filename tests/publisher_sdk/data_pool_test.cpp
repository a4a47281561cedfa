// Data pool: the double-encoded data file, typed reads of unreadable entries, the type-name
// whitelist, writes at game stop only, and the atomic replace of the file.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "publisher_sdk/core/vdata_pool.hpp"
#include "publisher_sdk/core/vtime.hpp"
#include "sdk_test_env.hpp"

namespace {

using namespace Vesmar::VesmarCore;
namespace fs = std::filesystem;

// A plain value type; its field order is also the member order expected in the stored JSON text.
struct Totals {
    int32_t count = 0;
    std::string isoCurrencyCode;
    double total = 0;
    ZG_JSON_FIELDS(Totals, count, isoCurrencyCode, total)
};

// The declared element type of the queue test. The virtual destructor makes it polymorphic, which
// the dynamic_cast on the elements read back needs.
struct QueuedRecord {
    virtual ~QueuedRecord() = default;
    int32_t x = 0;
    ZG_JSON_FIELDS(QueuedRecord, x)
};
// Registered under its name in the whitelist test, so it is written with a $type member and can be
// restored as this type.
struct KnownRecord : QueuedRecord {
    std::string y;
    ZG_JSON_DERIVED_FIELDS(KnownRecord, QueuedRecord, y)
};
// Never registered here; it stands for a type name that a file may contain but a read must refuse.
struct ForeignRecord : QueuedRecord {
    ZG_JSON_DERIVED_FIELDS(ForeignRecord, QueuedRecord)
};

class SdkDataPool : public sdktest::SdkDataTest {
protected:
    void SetUp() override {
        SdkDataTest::SetUp();
        // Registers the pool singleton as a terminal service. The shared_ptr is built with an
        // empty owner and only points at the instance, so dropping it never deletes the singleton.
        VGenerics::Register<ITerminalService, VDataPool>(
            "VDataPool", std::function<std::shared_ptr<VDataPool>()>(
                             [] { return std::shared_ptr<VDataPool>(std::shared_ptr<void>(), &VDataPool::Instance()); }));
    }
    VDataPool& Pool() { return VDataPool::Instance(); }
    // Drops the pool so the next use reads the file again, as a restart would.
    void Restart() { VDataPool::ResetForTests(); }
    // Undoes only the outer encoding: each member is still a string holding JSON text. A file that
    // does not parse gives a null value.
    eng::Json FileObject() {
        auto parsed = eng::TryParseJson(ReadDataFile());
        return parsed ? *parsed : eng::Json();
    }
};

TEST_F(SdkDataPool, OnAFirstRunTheCreateDateReachesTheFileAtTheStopAsBareDigitsInAString) {
    EXPECT_FALSE(fs::exists(DataFile()));
    const int64_t now = VTime::CurrentTimeMillis();
    EXPECT_EQ(Pool().GetOrSet<int64_t>("CREATE_DATE", now), now);
    EXPECT_EQ(Pool().GetOrSet<int64_t>("CREATE_DATE", now + 5), now) << "a stored value is kept";
    EXPECT_FALSE(fs::exists(DataFile())) << "nothing is written before a stop";
    // The host exists before the focus loss is sent, since game stops are raised through it.
    VGameObj::Instance();
    engine().SendApplicationFocus(false);
    const eng::Json file = FileObject();
    ASSERT_TRUE(file.is_object()) << ReadDataFile();
    // The number is a JSON string in the file, yet has no inner quotes, unlike a stored text,
    // whose own quotes are part of the string.
    EXPECT_EQ(file["CREATE_DATE"], eng::Json(std::to_string(now)));
}

// Values are encoded twice. The text a"b first becomes "a\"b" with its quotes, and that whole text
// is then escaped again as a string member of the file.
TEST_F(SdkDataPool, EveryKindOfValueIsStoredAsTheJsonTextOfItInAString) {
    const eng::DateTime at(2024, 5, 1, 10, 20, 30, 0, eng::DateTimeKind::Utc);
    Pool().Save("int", int32_t{5});
    Pool().Save("long", int64_t{1714532400000});
    Pool().Save("text", std::string("a\"b"));
    Pool().Save("null", nullptr);
    // An empty optional and a plain nullptr are stored alike, as the text null.
    Pool().Save("absent", std::optional<int32_t>());
    Pool().Save("double", 0.25);
    Pool().Save("date", at);
    Pool().Save("list", std::vector<int32_t>{1, 2});
    // The keys are deliberately not in alphabetical order, so sorting on write or on read would be
    // noticed.
    Pool().Save("map", eng::OrderedMap<std::string, int32_t>{{"b", 1}, {"a", 2}});
    Pool().Save("record", Totals{2, "USD", 1.5});
    // Writes at once without a game stop, which lets the test look at the file directly.
    ASSERT_TRUE(Pool().SaveData());
    const eng::Json file = FileObject();
    const std::pair<const char*, const char*> expected[] = {
        {"int", "5"},
        {"long", "1714532400000"},
        {"text", R"("a\"b")"},
        {"null", "null"},
        {"absent", "null"},
        {"double", "0.25"},
        {"date", R"("2024-05-01 10:20:30+00:00")"},
        {"list", "[1,2]"},
        {"map", R"({"b":1,"a":2})"},
        {"record", R"({"count":2,"isoCurrencyCode":"USD","total":1.5})"},
    };
    for (const auto& [key, text] : expected) EXPECT_EQ(file[key], eng::Json(text)) << key;

    Restart();
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("int", 0), 5);
    EXPECT_EQ(Pool().GetOrDefault<std::string>("text", ""), "a\"b");
    EXPECT_EQ(Pool().GetOrDefault<eng::DateTime>("date", {}), at);
    EXPECT_EQ(Pool().GetOrDefault<Totals>("record", {}).isoCurrencyCode, "USD");
    EXPECT_EQ((Pool().GetOrDefault<eng::OrderedMap<std::string, int32_t>>("map", {}).begin()->first), "b");
    // The member is the string "null", not a JSON null; a bare null member would be dropped on
    // load.
    EXPECT_TRUE(Pool().HasKey("null")) << "the text null keeps its key over a restart";
}

TEST_F(SdkDataPool, ANullKeepsItsKeyButATypedReadGivesTheDefault) {
    Pool().Save("k", nullptr);
    EXPECT_TRUE(Pool().HasKey("k"));
    eng::LogCapture quiet;
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("k", 7), 7);
    // An optional can represent the stored null, so the result is nullopt and the default 3 is not
    // used; a plain int cannot, so it falls back to 7.
    EXPECT_EQ(Pool().GetOrDefault<std::optional<int32_t>>("k", 3), std::nullopt);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("missing", 8), 8);
}

TEST_F(SdkDataPool, NullMembersAreDroppedOnLoadAndOtherNonTextsSkipped) {
    // Only "a" and "d" are strings and survive. "b" is dropped without being counted and "c" is
    // counted, which is why the warning speaks of 1 entry.
    WriteDataFile(R"({"a":"1","b":null,"c":5,"d":"\"x\""})");
    eng::LogCapture capture;
    EXPECT_TRUE(Pool().HasKey("a"));
    EXPECT_FALSE(Pool().HasKey("b"));
    EXPECT_FALSE(Pool().HasKey("c"));
    EXPECT_EQ(Pool().GetOrDefault<std::string>("d", ""), "x");
    EXPECT_TRUE(capture.Contains("1 entries that are not texts", eng::LogLevel::Warning));
}

TEST_F(SdkDataPool, AFileThatIsNotJsonLoadsEmptyIsKeptAsideAndIsReplacedAtTheNextStop) {
    WriteDataFile("{not json");
    eng::LogCapture capture;
    // The first use of the pool loads the file, so the damaged content has to be in place before
    // this call.
    EXPECT_EQ(Pool().Count(), 0u);
    EXPECT_TRUE(capture.Contains("not a JSON object", eng::LogLevel::Warning));
    // The damaged bytes are kept in a side file before a later stop replaces the data file.
    EXPECT_EQ(ReadFile(fs::path(DataFile().string() + ".unreadable")), "{not json");
    Pool().Save("after", 1);
    VGameObj::Instance();
    engine().SendApplicationPause(true);
    EXPECT_EQ(FileObject()["after"], eng::Json("1"));
}

TEST_F(SdkDataPool, APartlyReadableFileIsSetAsideAndASecondDamagedStartKeepsTheFirstCopy) {
    const std::string partly = R"({"a":"1","c":5})";
    WriteDataFile(partly);
    eng::LogCapture capture;
    EXPECT_TRUE(Pool().HasKey("a"));
    EXPECT_EQ(ReadFile(fs::path(DataFile().string() + ".unreadable")), partly) << "the skipped member is not lost";

    Restart();
    WriteDataFile("{not json");
    EXPECT_EQ(Pool().Count(), 0u);
    EXPECT_EQ(ReadFile(fs::path(DataFile().string() + ".unreadable")), partly) << "the first copy stays";
    // The name is taken by the first copy, so the second damaged file gets a numbered one instead
    // of overwriting it.
    EXPECT_EQ(ReadFile(fs::path(DataFile().string() + ".unreadable.2")), "{not json");
    EXPECT_TRUE(capture.Contains("Data.txt.unreadable.2", eng::LogLevel::Warning));
}

// The stored text decodes to "abc", which is no int32. The operations change or drop the entry, so
// each later case restarts the pool and writes the fixture again.
TEST_F(SdkDataPool, AnUnreadableEntryCountsAsAbsentIsRemovedOrRaisesAsEachOperationSays) {
    const std::string key = "Analytic_SDK_Data_Max_Level";
    const std::string fixture = R"({"Analytic_SDK_Data_Max_Level":"\"abc\""})";
    eng::LogCapture quiet;
    int calls = 0;

    WriteDataFile(fixture);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>(key, 9), 9);
    EXPECT_EQ(Pool().GetOrSet<int32_t>(key, 4), 4);
    EXPECT_EQ(Pool().GetOrDefault<int32_t>(key, 9), 4) << "GetOrSet overwrote it";

    Restart();
    WriteDataFile(fixture);
    // The function is told that the key is absent and gets 0, so it returns 0 + 10 = 10; a result
    // of -1 would mean that the unreadable entry counted as present.
    EXPECT_EQ(Pool().Compute<int32_t>(key, [&](bool has, int32_t v) { return ++calls, has ? -1 : v + 10; }), 10);

    Restart();
    WriteDataFile(fixture);
    auto present = Pool().ComputeIfPresent<int32_t>(key, [&](int32_t v) { return ++calls, v; });
    // The flag is true because the key was there, but the value is the default 0 and the function
    // did not run.
    EXPECT_EQ(present, (std::pair<bool, int32_t>{true, 0}));
    EXPECT_FALSE(Pool().HasKey(key)) << "ComputeIfPresent removes it";

    Restart();
    WriteDataFile(fixture);
    // Unlike the other operations this one raises instead of treating the entry as absent, so
    // callers must be ready for the exception.
    EXPECT_THROW(Pool().ComputeIfAbsent<int32_t>(key, [&] { return ++calls; }), JsonUtilException);
    EXPECT_EQ(calls, 1) << "only Compute called its function";
}

TEST_F(SdkDataPool, ComputeIfPresentHandsBackThePreviousValue) {
    int calls = 0;
    EXPECT_EQ((Pool().ComputeIfPresent<int32_t>("k", [&](int32_t v) { return ++calls, v; })),
              (std::pair<bool, int32_t>{false, 0}));
    EXPECT_EQ(calls, 0);
    Pool().Save("k", 3);
    // The pair holds the old value 3 while 4 is stored, as the next read shows.
    EXPECT_EQ((Pool().ComputeIfPresent<int32_t>("k", [](int32_t v) { return v + 1; })), (std::pair<bool, int32_t>{true, 3}));
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("k", 0), 4);
    EXPECT_EQ((Pool().ComputeIfAbsent<int32_t>("k", [] { return 0; })), (std::pair<bool, int32_t>{false, 4}));
    EXPECT_EQ((Pool().ComputeIfAbsent<int32_t>("new", [] { return 6; })), (std::pair<bool, int32_t>{true, 6}));
}

TEST_F(SdkDataPool, OnlyWhitelistedTypeNamesAreHonoured) {
    // A function-local static registers the type once per process, even when the test is repeated.
    static const bool registered = [] { return JsonUtil::RegisterType<QueuedRecord, KnownRecord>("KnownRecord"); }();
    ASSERT_TRUE(registered);
    using Queue = std::vector<std::shared_ptr<QueuedRecord>>;
    Pool().Save("Request_Queue", Queue{std::make_shared<KnownRecord>(), std::make_shared<QueuedRecord>()});
    ASSERT_TRUE(Pool().SaveData());
    // Only the element whose type differs from the declared one carries $type; the plain
    // QueuedRecord needs none.
    EXPECT_EQ(FileObject()["Request_Queue"], eng::Json(R"([{"$type":"KnownRecord","x":0,"y":""},{"x":0}])"));
    Restart();
    const Queue back = Pool().GetOrDefault<Queue>("Request_Queue", {});
    ASSERT_EQ(back.size(), 2u);
    EXPECT_NE(dynamic_cast<KnownRecord*>(back[0].get()), nullptr);

    Restart();
    // One refused element fails the read of the whole list, so the default comes back, but the
    // stored entry keeps its key.
    WriteDataFile(R"({"Request_Queue":"[{\"$type\":\"ForeignRecord\",\"x\":1}]"})");
    eng::LogCapture quiet;
    EXPECT_TRUE(Pool().GetOrDefault<Queue>("Request_Queue", {}).empty()) << "a foreign type name fails the read";
    EXPECT_TRUE(Pool().HasKey("Request_Queue"));
}

TEST_F(SdkDataPool, TheFileIsWrittenOncePerStopWithWhatTheStopHandlersStored) {
    VGameObj::Instance();
    // The value appears in the file only if the pool is saved after the stop handlers have run.
    VGameObj::OnGameStop.Add([&](const void*, const VEventArgs&) { Pool().Save("from handler", true); });
    engine().SendApplicationFocus(false);
    ASSERT_TRUE(fs::exists(DataFile()));
    EXPECT_EQ(FileObject()["from handler"], eng::Json("true"));
    // Removing the file makes a second write visible, because any write would create it again.
    fs::remove(DataFile());
    engine().SendApplicationPause(true);
    EXPECT_FALSE(fs::exists(DataFile())) << "the pause after a focus loss writes nothing";
    // A continue ends the current stop; without it the next pause would belong to the same stop
    // and write nothing.
    engine().SendApplicationFocus(true);
    engine().SendApplicationPause(true);
    EXPECT_TRUE(fs::exists(DataFile())) << "a stop after a continue writes again";
}

TEST_F(SdkDataPool, AFailedWriteKeepsThePreviousFileWhole) {
    Pool().Save("a", 1);
    ASSERT_TRUE(Pool().SaveData());
    const std::string before = ReadDataFile();
    // A directory occupies the temporary file's name, so the write fails before the real file is
    // touched.
    fs::create_directory(DataFile().string() + ".tmp");  // the temporary file cannot be made
    Pool().Save("b", 2);
    eng::LogCapture capture;
    EXPECT_FALSE(Pool().SaveData());
    EXPECT_EQ(ReadDataFile(), before);
    EXPECT_TRUE(capture.Contains("previous content stays", eng::LogLevel::Warning));
    // Once the obstacle is gone the same pool can be saved again: "b" was kept in memory through
    // the failure.
    fs::remove(DataFile().string() + ".tmp");
    EXPECT_TRUE(Pool().SaveData());
    EXPECT_FALSE(fs::exists(DataFile().string() + ".tmp"));
    EXPECT_EQ(FileObject()["b"], eng::Json("2"));
    // The replaced file is readable and writable by its owner alone, so the mode must survive the
    // replace step.
    EXPECT_EQ(fs::status(DataFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SdkDataPool, ConcurrentComputesOnOneKeySumExactlyAndMayStoreTheirKeyAgain) {
    auto work = [&] {
        for (int i = 0; i < 500; ++i) {
            Pool().Compute<int32_t>("n", [&](bool, int32_t v) {
                // v was read before this store, so the -1 never enters the sum, and the held key
                // keeps the other thread from seeing it. Two threads with 500 rounds each
                // therefore end at 1000.
                Pool().Save("n", -1);  // re-enters the key; the function's result is stored after it
                return v + 1;
            });
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(Pool().GetOrDefault<int32_t>("n", 0), 1000);
}

}  // namespace
