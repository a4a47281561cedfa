// The session's local save: the record with its token kept apart, the unreadable save kept as a
// backup, the pending resource log, pending rewards after a load, and saving on pause and quit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.hpp"

namespace {

using sessiontest::kProfile;
using sessiontest::kRecordKey;

// Follows the session's data out to the preferences and the credential store and back. A typical
// test loads a record, changes and saves it, puts an empty record in its place and loads again, so
// that what it then reads can come only from storage. Keys join a prefix with the profile id and,
// for pending logs, the session's GID, so changing DeviceID, SocialID or GID changes where data
// goes. Loading also hands the record's GID and token to the session.
constexpr const char* kBackupKey = "UserInfoBackup_device-1";

class GameClientSaveTest : public sessiontest::SessionTest {
protected:
    // Time and GID keep their defaults, which is why the saved text checked further down shows GID
    // 0 and the date 01/01/0001.
    static UpdateResourceLog Log(const std::string& id, int64_t num) {
        UpdateResourceLog log;
        log.ID = id;
        log.Name = "Gold";
        log.Num = num;
        return log;
    }
    // Keeps the list's order, so comparing the result checks the order of entries as well as their
    // presence.
    static std::vector<std::string> LogIds(const GameClient& client) {
        std::vector<std::string> ids;
        for (const auto& log : client.UpdatesResourceLog) ids.push_back(log.ID);
        return ids;
    }
};

TEST_F(GameClientSaveTest, DefaultRecordSurvivesALoadSaveRoundTripTextForText) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);  // nothing saved yet: the default record
    // The expected text comes from a separately generated record, so two default records for one
    // profile must turn into the same text.
    const std::string made = eng::ToJsonText(UserInfoUtils::GenerateDefaultUserInfo(kProfile));
    EXPECT_EQ(eng::ToJsonText(*client->UInfo), made);
    client->SaveUserInfo();
    const std::string first = SavedText();
    EXPECT_EQ(first, made);

    // A second round shows that reading back what was written neither loses nor reorders a field.
    client->LoadUserInfoFromPref(kProfile);
    client->SaveUserInfo();
    EXPECT_EQ(SavedText(), first);
    // The text was fully readable, so no backup may appear.
    EXPECT_FALSE(eng::Prefs::HasKey(kBackupKey));
}

TEST_F(GameClientSaveTest, TokenIsKeptInTheCredentialStoreAndNeverInThePreferences) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    client->UInfo->GID = 21;
    client->UInfo->Gamer->Token = "secret-token-1";
    client->UpdatesResourceLog.push_back(Log("L1", 5));
    client->SaveUserInfo();
    client->SaveUpdateLogs();

    // Looks through all stored texts, so a copy of the token under another key, such as the
    // pending log's, would fail too.
    EXPECT_FALSE(prefs->AnyTextContains("secret-token-1"));
    // The field stays in the saved text but is empty; loading fills it from the credential store.
    EXPECT_NE(SavedText().find(R"("Token":"")"), std::string::npos);
    EXPECT_EQ(client->UInfo->Gamer->Token, "secret-token-1");  // the live record keeps it
    EXPECT_EQ(credentials->Get(kProfile), "secret-token-1");

    client->UInfo = std::make_shared<UserInfo>();
    client->LoadUserInfoFromPref(kProfile);
    EXPECT_EQ(client->UInfo->Gamer->Token, "secret-token-1");
    EXPECT_EQ(client->AccessToken, "secret-token-1");  // the record's GID is the session's
    EXPECT_EQ(client->GID, 21);

    client->UInfo->Gamer->Token.clear();  // a record without a token leaves none behind
    client->SaveUserInfo();
    // If the old token stayed in the store, the next load would put it back into a record that had
    // given it up.
    EXPECT_EQ(credentials->Get(kProfile), std::nullopt);
}

TEST_F(GameClientSaveTest, UnreadableSaveIsKeptAsABackupBeforeTheDefaultRecordReplacesIt) {
    // A cut-off object, then an array, null and a number, which are valid JSON but not an object,
    // and last a text that is no JSON.
    for (const std::string bad : {"{\"GID\":12,\"Gamer\":", "[1,2]", "null", "42", "not json"}) {
        // Removes the previous round's backup, so each check sees only the text of its own round.
        eng::Prefs::DeleteAll();
        eng::Prefs::SetString(kRecordKey, bad);
        GameClient* client = Session();
        client->LoadUserInfoFromPref(kProfile);
        EXPECT_EQ(eng::ToJsonText(*client->UInfo), eng::ToJsonText(UserInfoUtils::GenerateDefaultUserInfo(kProfile)))
            << bad;
        EXPECT_EQ(eng::Prefs::GetString(kBackupKey), bad);
        client->SaveUserInfo();  // the next save point overwrites the record, not the backup
        EXPECT_NE(SavedText(), bad);
        EXPECT_EQ(eng::Prefs::GetString(kBackupKey), bad);
    }
}

TEST_F(GameClientSaveTest, PartlyReadableSaveIsUsedAndItsTextKept) {
    // ListMaterials holds a text where a list belongs. Progress comes after it, so reading
    // CurLevel as 7 shows that one bad field does not stop the rest.
    const std::string text = R"({"GID":12,"Gamer":{"GID":12,"Name":"Ann"},"ListMaterials":"oops","Progress":{"CurLevel":7}})";
    eng::Prefs::SetString(kRecordKey, text);
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    EXPECT_EQ(client->UInfo->GID, 12);
    EXPECT_EQ(client->UInfo->Progress->CurLevel, 7);
    EXPECT_EQ(client->GID, 12);
    // The whole text is kept although most of it was used, because the next save would overwrite
    // the part that could not be read.
    EXPECT_EQ(eng::Prefs::GetString(kBackupKey), text);
}

TEST_F(GameClientSaveTest, SavingIsSkippedWithoutRecordAccountOrProfile) {
    GameClient* client = Session();
    client->UInfo = nullptr;
    client->SaveUserInfo();
    client->UInfo = std::make_shared<UserInfo>();  // no account part
    client->SaveUserInfo();
    client->SaveUpdateLogs();
    client->UInfo = std::make_shared<UserInfo>(UserInfoUtils::GenerateDefaultUserInfo(kProfile));
    // The record is complete again, so the missing profile id is now the sole reason to skip.
    client->DeviceID.clear();
    client->SaveUserInfo();
    client->SaveUpdateLogs();
    EXPECT_FALSE(eng::Prefs::HasKey(kRecordKey));
    EXPECT_FALSE(eng::Prefs::HasKey("ULog_0_device-1"));
    // A key built from an empty profile id would end in an underscore; nothing may be written
    // there.
    EXPECT_FALSE(eng::Prefs::HasKey("ULog_0_"));
    EXPECT_FALSE(eng::Prefs::HasKey("UserInfo_"));

    // DeviceID is still empty here, so the social id alone is enough to save.
    client->SocialID = "social-9";  // the social id is the profile id when set
    client->SaveUserInfo();
    EXPECT_TRUE(eng::Prefs::HasKey("UserInfo_social-9"));
}

TEST_F(GameClientSaveTest, PendingLogIsSavedUnderTheSessionGidAndAppendedOnLoad) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    // The record's GID stays 0, so the 55 in the key shows that the session's own GID is used.
    client->GID = 55;
    client->UpdatesResourceLog = {Log("L1", 5), Log("L2", -2)};
    client->SaveUpdateLogs();
    const std::string saved = eng::Prefs::GetString("ULog_55_device-1");
    // The first 52 characters end right after the date. They fix the field order and defaults
    // without depending on how the time of day is written.
    EXPECT_EQ(saved.substr(0, 52), R"([{"ID":"L1","Name":"Gold","GID":0,"Time":"01/01/0001)");

    // L0 must stay in front of the loaded entries: loading adds to the list and does not replace
    // what is already pending.
    client->UpdatesResourceLog = {Log("L0", 1)};
    client->LoadUpdateLogsFromPref();
    EXPECT_EQ(LogIds(*client), (std::vector<std::string>{"L0", "L1", "L2"}));

    eng::Prefs::SetString("ULog_55_device-1", "[{broken");
    client->LoadUpdateLogsFromPref();  // ignored, and kept aside
    EXPECT_EQ(client->UpdatesResourceLog.size(), 3u);
    EXPECT_EQ(eng::Prefs::GetString("ULogBackup_55_device-1"), "[{broken");
}

TEST_F(GameClientSaveTest, SavedPendingRewardsStayAfterLoadingAndShowLastFirstOnTheHomeScreen) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    for (const char* source : {"first", "second"}) {
        GeneralReward reward(CardReward{{"Gold", 10}});
        reward.Source = source;
        client->UInfo->Rewards->push_back(reward);
    }
    client->SaveUserInfo();

    // An empty record takes the place of the live one, so both rewards must come from the save.
    client->UInfo = std::make_shared<UserInfo>();
    client->LoadUserInfoFromPref(kProfile);  // on the loading screen: nothing is taken
    ASSERT_EQ(client->UInfo->Rewards->size(), 2u);
    EXPECT_EQ(client->listRewards, client->UInfo->Rewards);

    GameScreenManager::CurrentScreenType = ScreenType::ScreenHome;
    // One broadcast takes one reward, so two become one.
    client->OnUpdateUserInfo(false);
    ASSERT_EQ(client->UInfo->Rewards->size(), 1u);
    EXPECT_EQ(client->UInfo->Rewards->front().Source, "first");  // the last one went first
    // A direct call takes the next reward and returns true. With the list then empty it returns
    // false, even with the other argument.
    EXPECT_TRUE(client->CheckRewardInfo(false));
    EXPECT_TRUE(client->UInfo->Rewards->empty());
    EXPECT_FALSE(client->CheckRewardInfo(true));
}

TEST_F(GameClientSaveTest, PauseAndQuitSaveTheRecordAndThePendingLog) {
    GameClient* client = Session();
    client->LoadUserInfoFromPref(kProfile);
    client->UpdatesResourceLog = {Log("L1", 5)};
    j.clear();
    // False means the app resumes, and that must write neither the record nor the log.
    engine().SendApplicationPause(false);
    EXPECT_TRUE(j.empty());
    EXPECT_FALSE(eng::Prefs::HasKey("ULog_0_device-1"));

    engine().SendApplicationPause(true);
    EXPECT_EQ(Count("save"), 1u);
    EXPECT_TRUE(eng::Prefs::HasKey("ULog_0_device-1"));

    // Wipes what the pause saved, so the keys found below can come only from quitting.
    eng::Prefs::DeleteAll();
    UserInfoUtils::AddGold(client->UInfo.get(), 5);
    engine().SendApplicationQuit();
    EXPECT_EQ(Count("save"), 2u);
    // The default record's 100 gold plus 5 gives 105: quitting saves the live amount, not an
    // earlier one.
    EXPECT_NE(SavedText().find(R"({"GID":0,"Name":"Gold","Num":105})"), std::string::npos);
    EXPECT_TRUE(eng::Prefs::HasKey("ULog_0_device-1"));
}

}  // namespace
