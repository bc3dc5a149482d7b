/*
 * Pins down the JSON form of the player's record in both directions: key order, default values,
 * number formatting, and what reading accepts or refuses. FilledRecord supplies data that tests
 * send through Dump and Parse as text, or through Write and Read as a tree, where single keys can
 * be removed or set to null before reading. HoldsNull is the shared check that written output
 * contains no null. Dump and Write are two routes to the same text, so a new or changed field has
 * to behave alike in both.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/QVUserData.h"
#include "core/RecordJson.h"

namespace {

using qv::QVUserData;
using qv::RecordJson;
using Json = RecordJson::Json;

// Returns keys in the order the object yields them. The expected list below is not alphabetical,
// so comparing against it relies on Json keeping the written order.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items()) keys.push_back(item.key());
  return keys;
}

// Searches depth first through objects and arrays. Iterating over an object yields its values, so
// a null is found at whatever depth it sits, including the root.
bool HoldsNull(const Json& json) {
  if (json.is_null()) return true;
  if (json.is_structured()) {
    for (const auto& child : json) {
      if (HoldsNull(child)) return true;
    }
  }
  return false;
}

// Adding, renaming or moving a field of QVUserData changes the saved form and means updating this
// list. The keys are taken from parsed Dump output, so the text itself is what gets checked.
TEST(QVUserData, FreshRecordWritesAll29KeysInOrderWithEmptyListsAndNoNull) {
  std::string text = RecordJson::Dump(QVUserData{});
  Json json = Json::parse(text);

  EXPECT_EQ(Keys(json), (std::vector<std::string>{"_CountryCode",
                                                  "_StartTime",
                                                  "_Nick",
                                                  "_UniqueId",
                                                  "_CharList",
                                                  "_CurrentCharIndex",
                                                  "_CurrentInventorySlotCount",
                                                  "_Coin",
                                                  "_Cash",
                                                  "_MessageList",
                                                  "_Inventory",
                                                  "_MyDeliveryData",
                                                  "_MyBlackSmith",
                                                  "_OpenStageList",
                                                  "_NewStageCodeList",
                                                  "_ClearDungeonFloorIndex",
                                                  "_EquipmentBookList",
                                                  "_MonsterBookList",
                                                  "_AchievementList",
                                                  "_EventCodeList",
                                                  "_MyQuestData",
                                                  "_MyLeagueData",
                                                  "_SecretShopData",
                                                  "_RaidData",
                                                  "_PlayTime",
                                                  "_LoginDay",
                                                  "freePetValue",
                                                  "_MyRankData",
                                                  "isCloudSaveDone"}));
  // An empty list has to be present as []; a null or an object in its place would fail the
  // comparison.
  for (const char* list : {"_CharList", "_MessageList", "_Inventory", "_OpenStageList", "_NewStageCodeList",
                           "_ClearDungeonFloorIndex", "_EquipmentBookList", "_MonsterBookList",
                           "_AchievementList", "_EventCodeList"}) {
    EXPECT_EQ(json[list].dump(), "[]") << list;
  }
  for (const char* text_key : {"_Nick", "_StartTime", "_UniqueId", "_PlayTime"}) {
    EXPECT_EQ(json[text_key], "") << text_key;
  }
  EXPECT_FALSE(HoldsNull(json));
  // The default strings are empty and the keys hold no blanks, so a space or line break could only
  // come from formatting.
  EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact";

  // Comparing the dump of a whole sub-record checks its key names, their order and the default
  // values at once. Enums are written as numbers, so the default quest kind shows as 0.
  EXPECT_EQ(json["_MyDeliveryData"].dump(),
            R"({"_DeliveryList":[],"_StartTime":"","_RewardCash":0,"_isDoneReward":false,)"
            R"("_ResetCount":0})");
  EXPECT_EQ(json["_MyBlackSmith"].dump(),
            R"({"_Level":0,"_MaxExp":0,"_CurrentMaxExp":0,"_Stamina":0,)"
            R"("_MakeDoneEquipmentList":[],"_MakeItemData":{"_MaxBP":0,"_Cost":0,)"
            R"("_ResultItemCode":""}})");
  EXPECT_EQ(json["_MyQuestData"].dump(),
            R"({"_QuestCode":0,"_DetailCode":"","_Goal":0,"_CurrentValue":0,"_RewardExp":0,)"
            R"("_RewardItemCode":"","_RewardCount":0,"_CompleteQuestCount":0})");
  EXPECT_EQ(json["_MyLeagueData"].dump(),
            R"({"_FreeEnterStartTime":"","_FreeEnterCount":0,"_ResetFreeEnterCount":0,)"
            R"("_StartDate":"","_MaxTitleCode":0,"_TitleCode":0,"_Lv":0,"_Exp":0,)"
            R"("_WinCount":0,"_LoseCount":0,"_RunningWinCount":0})");
  EXPECT_EQ(json["_SecretShopData"].dump(), R"({"_StartTime":"","_GoodsList":[],"_BuyIndexList":[]})");
  EXPECT_EQ(json["_RaidData"].dump(), R"({"_Lv":0,"_RaidCode":"","_SaveBossHP":0,"_DieCharCode":[],)"
                                      R"("_ResetBossCount":0,"_ResetCharCount":0,"_StartRaidDate":""})");
  EXPECT_EQ(json["_MyRankData"].dump(), R"({"stageClearCount":0,"raidClearCount":0,"lastFloor":0})");
  EXPECT_EQ(json["freePetValue"], 0);
  EXPECT_EQ(json["isCloudSaveDone"], false);
}

// A record with something in every list and sub-record.
QVUserData FilledRecord() {
  QVUserData r;
  r._CountryCode = qv::CountryCode::jpy;
  r._StartTime = "2026-12-27";
  // Quotes and a backslash need JSON escapes and the Korean letters take several bytes in UTF-8,
  // so this one nick tests both.
  r._Nick = "용사\"Q\\V\"";
  r._UniqueId = "abc123";
  auto hero = std::make_shared<qv::CharData>();
  hero->_CharBaseCode = "Char_01";
  hero->_Skin = {"Char_01_0", "Char_01_1"};
  hero->_CurrentSkinIndex = 1;
  hero->_PassiveData._ATK = 12;
  // Neither 0.1 nor 3.3333333 has an exact binary form, so they come back equal only if enough
  // digits are written.
  hero->_PassiveData._CRI = 0.1f;
  hero->_PassiveData._MoveSpeed = 3.3333333f;
  auto equip = std::make_shared<qv::EquipItemData>();
  equip->_ItemType = qv::MyItemType::Shield;
  // One below the largest 32-bit int, near the top of what such a field can hold.
  equip->_UniqueId = 2147483646;
  hero->_Equip_Item.push_back(equip);
  hero->_Equip_Potion = {"Item_000001"};
  r._CharList.push_back(hero);
  r._CurrentCharIndex = 0;
  r._CurrentInventorySlotCount = 40;
  // Larger than 32 bits can hold, like the achievement value of 5,000,000,000 further down; a
  // narrowing conversion on either route would change them.
  r._Coin = 9'000'000'000'000LL;
  r._Cash = -3;
  auto message = std::make_shared<qv::MessageData>();
  message->_ItemData->_ItemCode = "Item_000020";
  message->_ItemData->_ItemType = qv::MyItemType::Material;
  message->_Count = 5;
  r._MessageList.push_back(message);
  auto entry = std::make_shared<qv::InventoryData>();
  entry->_ItemData->_ItemCode = "Weapon_000003";
  entry->_ItemData->_Level = 4;
  qv::AdditivePassive slot;
  slot._ItemCode = "Crystal_000001";
  slot._Passive._Miss = 1.25f;
  // The second slot stays in its creation state, so the list must keep an element even when it
  // carries no data of its own.
  entry->_ItemData->_AdditivePassive = {slot, qv::AdditivePassive{}};
  entry->_Count = 1;
  entry->_UniqueId = 77;
  r._Inventory.push_back(entry);
  auto mission = std::make_shared<qv::DeliveryData>();
  mission->_StageCode = "Stage_1_1_1";
  mission->_HeroName = {"Hero_Name_3", "Hero_Name_1"};
  mission->_HeroList = {"Hero_Sprite_07", "Hero_Sprite_11"};
  r._MyDeliveryData._DeliveryList.push_back(mission);
  r._MyBlackSmith._Level = 3;
  r._MyBlackSmith._MakeItemData._ResultItemCode = "Weapon_000010";
  r._OpenStageList = {"Stage_1_1_1"};
  r._NewStageCodeList = {"Stage_1_1_1"};
  auto block = std::make_shared<qv::MyDungeonData>();
  block->_EvilFloor = true;
  r._ClearDungeonFloorIndex.push_back(block);
  r._EquipmentBookList = {"Weapon_000003"};
  r._MonsterBookList = {"Orc_0101"};
  auto achievement = std::make_shared<qv::MyAchievementData>();
  achievement->_AchievementCode = "Achievement_10";
  achievement->_CurrentValue = 5'000'000'000LL;
  r._AchievementList.push_back(achievement);
  r._EventCodeList = {"ResetPackage_01"};
  r._MyQuestData._QuestCode = qv::MyQuestCode::Use_Key_01;
  r._MyLeagueData._Lv = 1;
  r._SecretShopData._GoodsList.push_back(std::make_shared<qv::ItemData>());
  r._SecretShopData._BuyIndexList = {0, 3};
  r._RaidData._DieCharCode = {"Char_01,2026-12-27 10:00:00"};
  r._PlayTime = "125";
  r._LoginDay = -1;
  r.freePetValue = 5;
  r._MyRankData.lastFloor = 30;
  r.isCloudSaveDone = true;
  return r;
}

// Equal text after a second write shows that reading lost nothing the first write had put down. It
// cannot show a value that was already changed by the first write, so the checks after the loop
// compare single fields with the numbers set in FilledRecord.
TEST(QVUserData, WriteReadWriteGivesTheSameText) {
  for (const QVUserData& record : {QVUserData{}, FilledRecord()}) {
    std::string first = RecordJson::Dump(record);
    QVUserData read = RecordJson::Parse<QVUserData>(first);
    EXPECT_EQ(RecordJson::Dump(read), first);
  }
  QVUserData read = RecordJson::Parse<QVUserData>(RecordJson::Dump(FilledRecord()));
  EXPECT_EQ(read._Nick, "용사\"Q\\V\"");
  EXPECT_EQ(read._Coin, 9'000'000'000'000LL);
  EXPECT_EQ(read._CharList.at(0)->_PassiveData._CRI, 0.1f);
  EXPECT_EQ(read._CharList.at(0)->_PassiveData._MoveSpeed, 3.3333333f);
  EXPECT_EQ(read._Inventory.at(0)->_ItemData->_AdditivePassive.at(0)._Passive._Miss, 1.25f);
  EXPECT_EQ(read._AchievementList.at(0)->_CurrentValue, 5'000'000'000LL);
  EXPECT_EQ(read._MyQuestData._QuestCode, qv::MyQuestCode::Use_Key_01);
}

// The save writes its text straight from the record; it must be the tree's text to the byte.
TEST(QVUserData, TheDirectTextIsTheTreesText) {
  QVUserData odd = FilledRecord();
  // A control character, two bytes that never occur in UTF-8 and an encoded surrogate push both
  // writers through their handling of awkward input, where they could most easily differ.
  odd._Nick = std::string("tab\there\nnew \x01 bad\xff\xfe utf8 \xed\xa0\x80 end", 32);
  // JSON requires escapes for quotes and backslashes but not for DEL, so the two writers have to
  // make the same choice about it.
  odd._UniqueId = "\x7f del, \"quoted\" and \\ back";
  odd._CharList.push_back(nullptr);  // written in its creation state
  auto& passive = odd._CharList.at(0)->_PassiveData;
  // The values cover both signs of zero, whole numbers that might gain a fraction, exponents in
  // both directions, the smallest normal float and 16777216, which is 2 to the power of 24.
  const float reals[] = {0.0f, -0.0f, 3.0f, 1e20f, 1.17549435e-38f, -2.5e-7f, 123456.78f, 16777216.0f};
  for (float real : reals) {
    passive._ATKSpeed = real;
    // Writing the negated value into a second field puts both signs into one record, so the first
    // pass already covers 0 and -0.
    passive._Miss = -real;
    for (const QVUserData& record : {QVUserData{}, odd}) {
      EXPECT_EQ(RecordJson::Dump(record), engine::Json::Dump(RecordJson::Write(record))) << real;
    }
  }
}

// Widened to double, 0.1f would print as 0.10000000149011612. The writer must pick the shortest
// digits that still read back as the same float, and a whole value gets no trailing .0.
TEST(QVUserData, FloatsAreWrittenInTheirShortestForm) {
  QVUserData r = FilledRecord();
  Json json = RecordJson::Write(r);
  EXPECT_EQ(json["_CharList"][0]["_PassiveData"]["_CRI"].dump(), "0.1");
  EXPECT_EQ(json["_CharList"][0]["_PassiveData"]["_ATK"].dump(), "12");
}

// Defaults apply field by field, not to the whole record: _MyBlackSmith keeps its saved level 3
// while the erased _MakeItemData beside it comes back in its creation state.
TEST(QVUserData, MissingKeysKeepCreationValuesAndUnknownKeysAreIgnored) {
  Json json = RecordJson::Write(FilledRecord());
  json.erase("_MyRankData");
  json.erase("_SecretShopData");
  json["_NotAField"] = {{"x", 1}};
  json["_MyBlackSmith"].erase("_MakeItemData");

  QVUserData read = RecordJson::Read<QVUserData>(json);
  EXPECT_EQ(read._MyRankData.stageClearCount, 0);
  EXPECT_EQ(read._MyRankData.raidClearCount, 0);
  EXPECT_EQ(read._MyRankData.lastFloor, 0);
  EXPECT_TRUE(read._SecretShopData._GoodsList.empty());
  EXPECT_EQ(read._MyBlackSmith._Level, 3);
  EXPECT_EQ(read._MyBlackSmith._MakeItemData._ResultItemCode, "");
  // Writing the record again brings the erased sub-record back with its default values, so a gap
  // in the input does not carry over to the next save.
  EXPECT_EQ(RecordJson::Write(read)["_MyRankData"].dump(),
            R"({"stageClearCount":0,"raidClearCount":0,"lastFloor":0})");
}

// Null is treated like a missing key at each place tried here: a list, a sub-record, a string, an
// object inside an entry and an element of a list.
TEST(QVUserData, NullWhereAListOrRecordBelongsReadsAsCreationValue) {
  Json json = RecordJson::Write(FilledRecord());
  json["_MessageList"] = nullptr;
  json["_MyQuestData"] = nullptr;
  json["_Nick"] = nullptr;
  json["_Inventory"][0]["_ItemData"] = nullptr;
  json["_CharList"][0]["_Equip_Item"] = Json::array({nullptr});

  QVUserData read = RecordJson::Read<QVUserData>(json);
  EXPECT_TRUE(read._MessageList.empty());
  // The filled record held Use_Key_01, so finding the creation value here proves that the null
  // took effect.
  EXPECT_EQ(read._MyQuestData._QuestCode, qv::MyQuestCode::Kill_Monster_01);
  EXPECT_EQ(read._Nick, "");
  ASSERT_NE(read._Inventory.at(0)->_ItemData, nullptr);
  EXPECT_EQ(read._Inventory.at(0)->_ItemData->_ItemCode, "");
  // A null element keeps its place and turns into a default object, so the list size is preserved
  // and the element can be dereferenced.
  ASSERT_EQ(read._CharList.at(0)->_Equip_Item.size(), 1u);
  ASSERT_NE(read._CharList.at(0)->_Equip_Item[0], nullptr);
  EXPECT_FALSE(HoldsNull(RecordJson::Write(read)));
}

// The text holds just two keys, so this also shows that a record can be read when most of its
// fields are absent.
TEST(QVUserData, EmptyMailboxLoadsAsAnEmptyList) {
  QVUserData read = RecordJson::Parse<QVUserData>(R"({"_Nick":"a","_MessageList":[]})");
  EXPECT_TRUE(read._MessageList.empty());
  EXPECT_EQ(read._Nick, "a");
}

// Covers null pointers in memory, where the test above covers null in the text. Entry 0 is null
// itself and entry 1 has lost only its item; both must be written as full default objects.
TEST(QVUserData, LostSubRecordsAreWrittenWhole) {
  QVUserData r;
  r._Inventory.push_back(nullptr);
  auto entry = std::make_shared<qv::InventoryData>();
  entry->_ItemData = nullptr;
  r._Inventory.push_back(entry);
  Json json = RecordJson::Write(r);
  EXPECT_FALSE(HoldsNull(json));
  EXPECT_EQ(json["_Inventory"][0]["_ItemData"]["_ItemType"], 0);
  EXPECT_EQ(json["_Inventory"][1]["_ItemData"]["_AdditivePassive"].dump(), "[]");
}

// The path names the exact field that failed. Its parts are joined by dots and a list index stands
// in brackets, so a bad count in the second inventory entry gives _Inventory.[1]._Count.
TEST(QVUserData, FieldsOfTheWrongKindAreRejectedWithTheirPath) {
  struct Case {
    const char* text;
    const char* path;
  };
  // A fraction is refused for a whole-number field, as are 1 for a bool and an object for a list.
  // 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32 bits, so it has
  // to be an error.
  const Case cases[] = {
      {R"({"_Coin":"lots"})", "_Coin"},
      {R"({"_Coin":1.5})", "_Coin"},
      {R"({"_LoginDay":4294967296})", "_LoginDay"},
      {R"({"_Nick":5})", "_Nick"},
      {R"({"isCloudSaveDone":1})", "isCloudSaveDone"},
      {R"({"_OpenStageList":{}})", "_OpenStageList"},
      {R"({"_MyBlackSmith":{"_MakeItemData":{"_Cost":[]}}})", "_MyBlackSmith._MakeItemData._Cost"},
      {R"({"_Inventory":[{},{"_Count":"x"}]})", "_Inventory.[1]._Count"},
  };
  for (const Case& c : cases) {
    // Caught by hand because the test needs the path from the exception, not just the fact that
    // one was thrown.
    try {
      RecordJson::Parse<QVUserData>(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const qv::RecordJsonError& e) {
      EXPECT_EQ(e.Path(), c.path) << c.text;
    }
  }
  // The top level must be a complete object. A null, accepted above in place of a sub-record, is
  // refused here along with empty and cut-off text.
  for (const char* text : {"", "[]", "\"x\"", "{\"_Nick\":", "null"}) {
    EXPECT_THROW(RecordJson::Parse<QVUserData>(text), qv::RecordJsonError) << text;
  }
  // Whole numbers written as reals are still whole numbers.
  EXPECT_EQ(RecordJson::Parse<QVUserData>(R"({"_Coin":3.0})")._Coin, 3);
}

}  // namespace
