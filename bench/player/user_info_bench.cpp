// Serialising the player record and saving it (its JSON text written to the preference store,
// as every save point does) for a large record: 200 materials, 50 mails and 20 pending rewards,
// with every other part present (about 30 KB of JSON). The save should stay under 1 ms. On a
// shared machine run it with --benchmark_repetitions=10 and read the median.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/json/json.hpp"
#include "engine/prefs/prefs.hpp"
#include "player/model/user_info.hpp"

namespace {

using Zembra::Networks::Data::MailContent;
using Zembra::Networks::Data::MailData;

// Fills one large record from constants and loop counters, with no clock or random input, then
// times two paths over it: turning it into text alone, and turning it into text and storing that
// text. Both benchmarks build the record before their timing loop and hold it const, so each pass
// does the same work and the building cost stays out of the figures. The gap between the two
// results is roughly the cost of the store write.
UserInfo LargeRecord() {
    const eng::DateTime t(2024, 3, 5, 6, 7, 8);
    UserInfo u;
    // Set before the rest because the parts below copy u.GID as their owner id.
    u.GID = 640000000000000001;
    u.ServerTimeTick = t.Ticks();
    u.Gamer = std::make_shared<GamerData>();
    u.Gamer->GID = u.GID;
    u.Gamer->Name = "device-0123456789abcdef";
    u.Gamer->Lang = "English";
    u.Gamer->Platform = "android";
    u.Gamer->RegisterTime = u.Gamer->LastLoginTime = t;
    u.ListGTTGs = std::make_shared<UserInfo::GTTGList>(UserInfo::GTTGList{{"TheLuc", u.GID, 3, 5, t}});
    u.ListMaterials = std::make_shared<UserInfo::MaterialList>();
    // The amounts run from 0 through 7919 up to 199 * 7919 = 1575881, so the written numbers vary
    // from one to seven digits.
    for (int i = 0; i < 200; ++i) u.ListMaterials->push_back({u.GID, "Material_" + std::to_string(i), i * 7919LL});
    u.ListMails = std::make_shared<UserInfo::MailList>();
    for (int i = 0; i < 50; ++i) {
        MailData mail;
        mail.ID = "mail-" + std::to_string(i);
        mail.GID = u.GID;
        mail.name = "Weekly gift";
        mail.sendTime = t;
        mail.content = std::make_shared<MailContent>();
        mail.content->text = "Thanks for playing! Here is a small gift for you.";
        mail.content->reward = std::make_shared<GeneralReward>(CardReward{{"Gold", 100 + i}, {"Hint", 1}});
        u.ListMails->push_back(std::move(mail));
    }
    // Left empty but not null.
    u.ListOffers = std::make_shared<UserInfo::OfferList>();
    u.Progress = std::make_shared<ProgressData>(ProgressData{u.GID, 120});
    u.Display = std::make_shared<UserDisplay>(UserDisplay{u.GID, "Player", "VN", "cat", "F1", "", 0, 120});
    // The adjacent raw literals join into one JSON text before parsing. Inside them \" stays a
    // backslash and a quote, so TutorialData parses to a string that itself holds JSON, and its
    // quotes need escaping again on each write.
    u.CustomData = std::make_shared<eng::Json>(eng::Json::parse(
        R"({"Counter":{"ShowAdBundle":2,"DayShowNoAd":1500},"DailyCounters":{"LastDay":65,"Counters":{"ShowAdToday":3}},)"
        R"("TutorialData":"{\"CompleteIndexs\":[0,1,2,3]}","TreasureClimb":{"Level":2,"JoinTime":638452156280000000,)"
        R"("PlayerCount":40}})"));
    u.WinStreak2 = std::make_shared<WinStreak2Data>();
    u.WinStreak2->LevelRewards = {3, 5, 10, 20};
    for (int i = 0; i < 4; ++i) u.WinStreak2->Rewards.push_back(CardReward{{"Gold", 100 * (i + 1)}});
    u.BattlePass = std::make_shared<BattlePassData>();
    u.BattlePass->Config = std::make_shared<BattlePassConfig>();
    // One pass adds one entry to each list, so a given index means the same step in all three.
    // FreeClaims uses that index as text: "0" gets 0, "1" gets 1, "2" gets 0.
    for (int i = 0; i < 30; ++i) {
        u.BattlePass->Config->Targets.push_back(100);
        u.BattlePass->Config->FreeRewards.push_back(CardReward{{"Gold", 50}});
        u.BattlePass->Config->PremiumRewards.push_back(CardReward{{"Gold", 150}, {"Hint", 1}});
        u.BattlePass->FreeClaims[std::to_string(i)] = i % 2;
    }
    for (int i = 0; i < 20; ++i) {
        GeneralReward reward(CardReward{{"Gold", 10 * i}, {"TheLuc", 1}});
        reward.Source = "server";
        // Created inside the loop so that each reward points to its own chest.
        auto chest = std::make_shared<ChestReward>();
        chest->Name = "chest";
        chest->AddReward("Hint", 2);
        reward.Chests.push_back(chest);
        // Unlike the other lists, Rewards is not created in this function, so this relies on a
        // default-constructed UserInfo already holding one.
        u.Rewards->push_back(reward);
    }
    return u;
}

void BM_SerialiseUserInfo(benchmark::State& state) {
    const UserInfo record = LargeRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = eng::ToJsonText(record);
        // The record never changes, so the size from the last pass stands for every pass.
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["json_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerialiseUserInfo)->Unit(benchmark::kMicrosecond);

void BM_SaveUserInfo(benchmark::State& state) {
    eng::Prefs::UseMemory();
    const UserInfo record = LargeRecord();
    for (auto _ : state) {
        // The same key on every pass, so the saves overwrite one entry and the store does not grow
        // with the iteration count.
        eng::Prefs::SetString("UserInfo_device-0123456789abcdef", eng::ToJsonText(record));
    }
    eng::Prefs::DeleteAll();
}
BENCHMARK(BM_SaveUserInfo)->Unit(benchmark::kMicrosecond);

}  // namespace
