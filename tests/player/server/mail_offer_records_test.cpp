/*
 * Pins the JSON text of mail and shop-offer records and the choice of an offer's display name. The
 * record tests compare whole texts, so member order, defaults and date format all count, and a
 * text read into a record must come out unchanged. A new mail takes its send time from the clock,
 * which the fixture therefore fixes before each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/service_world.hpp"

#include "engine/core/wall_clock.hpp"
#include "engine/json/json.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/resources.hpp"
#include "player/localisation/localization.hpp"
#include "player/server/mail_data.hpp"
#include "player/server/offer_store_config.hpp"
#include "player/server/offer_store_data.hpp"

namespace {

using namespace Zembra::Networks::Data;

class MailOfferRecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::WallClock::SetSource([] { return eng::DateTime(2024, 3, 5, 6, 7, 8).Ticks(); });
    }
    eng::ServiceWorld::Scope world_;  // the clock and the memory preferences end with the test
};

TEST_F(MailOfferRecordsTest, MailJsonWithStatusAsIntegerAndSendTimeNow) {
    MailData mail;
    EXPECT_EQ(mail.sendTime, eng::DateTime(2024, 3, 5, 6, 7, 8));
    EXPECT_EQ(eng::ToJsonText(mail),
              R"({"ID":"","GID":0,"name":"","fromGID":0,"content":null,"status":0,"sendTime":"03/05/2024 06:07:08",)"
              R"("clientVersion":0})");

    mail.ID = "m1";
    // Too large for a double, whose neighbours are 128 apart at this size, so the final 1 survives
    // only if the id stays an integer both ways.
    mail.GID = 640000000000000001;
    mail.status = MailStatus::Received;
    mail.content = std::make_shared<MailContent>();
    mail.content->text = "hi";
    mail.content->reward = std::make_shared<GeneralReward>(CardReward{{"Gold", 50}});
    const std::string text =
        R"({"ID":"m1","GID":640000000000000001,"name":"","fromGID":0,"content":{"text":"hi","reward":{"Gold":50},)"
        R"("link":"","battle":""},"status":2,"sendTime":"03/05/2024 06:07:08","clientVersion":0})";
    EXPECT_EQ(eng::ToJsonText(mail), text);
    auto back = eng::FromJsonText<MailData>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(eng::ToJsonText(*back), text);
    EXPECT_EQ(back->status, MailStatus::Received);
}

TEST_F(MailOfferRecordsTest, OfferPurchaseRecordRoundTrip) {
    const std::string text =
        R"({"GID":7,"PackageName":"Starter","BonusRate":-3,"BuyCount":1,"StockCount":2,"AllTimeBuyCount":4,)"
        R"("ExpireTime":"12/31/2025 23:59:59"})";
    auto offer = eng::FromJsonText<OfferStoreData>(text);
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->BonusRate, -3);
    EXPECT_EQ(offer->ExpireTime, eng::DateTime(2025, 12, 31, 23, 59, 59));
    EXPECT_EQ(eng::ToJsonText(*offer), text);
}

TEST_F(MailOfferRecordsTest, OfferNameByLanguageFirstEntryOrLocalisedKey) {
    // The localisation table is static, so it is emptied before the test and again at its end to
    // keep entries from leaking between tests.
    Localization::ResetForTests();
    Localization::LoadCSV("KEY,English\nOffer_Starter_name,Starter Pack\n", false);

    // French stands before English on purpose: the German lookup below must fall back to the first
    // name as written, while a map sorted by key would give "Starter".
    auto config = eng::FromJsonText<OfferStoreConfig>(
        R"({"Content":{"Gold":500,"Hint":3},"Names":{"French":"Pack de départ","English":"Starter"},"PromoRarity":3})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Content.ToJson(), R"({"Gold":500,"Hint":3})");
    EXPECT_EQ(config->PromoRarity, ERarity::Epic);
    EXPECT_EQ(config->GetName("English", "Starter"), "Starter");
    EXPECT_EQ(config->GetName("German", "Starter"), "Pack de départ");  // the map's first entry
    // With no names at all, the second argument builds the key "Offer_Starter_name", which the
    // table above turns into "Starter Pack".
    EXPECT_EQ(OfferStoreConfig().GetName("English", "Starter"), "Starter Pack");
    Localization::ResetForTests();
}

}  // namespace
