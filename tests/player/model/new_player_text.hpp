#pragma once
// The JSON text of a new player "dev-1" made at 2024-03-05 06:07:08.1234567 UTC: the record the
// default-record helper makes, and the one the record tests build by hand.

namespace playertest {

inline constexpr const char* kNewPlayerText =
    R"({"ALL_PROPS":["gamer","gttg","material","offers","mail","progress","rushracing","winstreak2",)"
    R"("custom","battlepass"],"RES_PROPS":["gamer","gttg","material","progress"],)"
    R"("GID":0,"ServerTimeTick":638452156281234567,)"
    R"("Gamer":{"GID":0,"Token":"","Name":"dev-1","Lang":"English","Platform":"android",)"
    R"("RegisterTime":"03/05/2024 06:07:08","LastLoginTime":"03/05/2024 06:07:08",)"
    R"("BanTime":"01/01/0001 00:00:00","BanMsg":"","DisplayName":[],"PurchaseCount":0,"PurchaseValue":0},)"
    R"("ListGTTGs":[{"Name":"TheLuc","GID":0,"Val":5,"MaxVal":5,"LastUpdate":"03/05/2024 06:07:08"}],)"
    R"("ListMails":[],)"
    R"("ListMaterials":[{"GID":0,"Name":"Gold","Num":100},{"GID":0,"Name":"Hint","Num":3}],)"
    R"("ListOffers":[],"Progress":{"GID":0,"CurLevel":0},"Display":null,"CustomData":null,)"
    R"("WinStreak2":null,"BattlePass":null,"Rewards":[]})";

}  // namespace playertest
