/*
 * Checks the character helpers of MyUtil against a record built by hand: finding the current
 * character, its name, adding a new one and making the public profile. Each case fills the record
 * through the base fixture, calls the helper and compares the result with the tables or with the
 * values it put in. Bad input is covered too, with an index out of range, no record owner, an
 * unknown code or a missing text key giving an empty result or a message. The last case needs no
 * record and works on a profile alone, through JSON and Clone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "engine/platform/Localization.h"
#include "online/ServerPlayer.h"
#include "tables/Char_Db.h"
#include "tables/Config_Db.h"
#include "tests/battle/BattleRecord.h"

namespace qv {
namespace {

class CharOperations : public BattleRecordTest {};

TEST_F(CharOperations, CurrentCharacterItsRowAndItsCap) {
  Owned("Char_01", 3, {"Char_01_0"});
  auto second = Owned("Char_03", 12, {"Char_03_0"});
  // The index counts from zero, so 1 is the second character. Its row code joins base code and
  // level: "Char_03" at level 12 gives "Char_03_Lv12".
  Record()._CurrentCharIndex = 1;
  EXPECT_EQ(MyUtil::GetCurrentCharData(), second);
  EXPECT_EQ(MyUtil::GetCurrentCharDBCode(), "Char_03_Lv12");
  EXPECT_EQ(MyUtil::GetCurrentMaxExp(), TableRegistry::_Char_DB->GetRow("Char_03_Lv12")->_MaxExp);
  EXPECT_EQ(MyUtil::GetCharDataWithCharBaseCode("Char_03"), second);
  EXPECT_EQ(MyUtil::GetCharDataWithCharBaseCode("Char_05"), nullptr);

  // A damaged record may point past its list: nothing is current, and it says so.
  for (int index : {2, -1}) {
    // With two characters the valid indexes are 0 and 1, so 2 is just past the end and -1 just
    // before the start. Each helper has to fall back to its own empty value.
    Record()._CurrentCharIndex = index;
    EXPECT_EQ(MyUtil::GetCurrentCharData(), nullptr);
    EXPECT_EQ(MyUtil::GetCurrentCharDBCode(), "");
    EXPECT_EQ(MyUtil::GetCurrentMaxExp(), 0);
    EXPECT_FLOAT_EQ(MyUtil::GetCurrentCharDataUniquePoint(), 0.0f);
  }
  EXPECT_TRUE(Logs().Contains("MyUtil.GetCurrentCharData: no character at index 2 of 2"));
}

TEST_F(CharOperations, WithoutRecordOwnerNothingIsFound) {
  engine::Destroy(&UserMgr::Singleton->GetGameObject());
  EXPECT_EQ(MyUtil::GetCurrentCharData(), nullptr);
  EXPECT_EQ(MyUtil::GetServerPlayerWithCharDataIndex(0), nullptr);
  // Neither call has a result to compare. They must return without a record to work on, and
  // AddNewChar must also log why nothing was added.
  MyUtil::ReloadCharStat();
  MyUtil::AddNewChar("Char_01");
  EXPECT_TRUE(Logs().Contains("MyUtil.AddNewChar: no record owner"));
}

TEST_F(CharOperations, NameFromItsKey) {
  const std::filesystem::path folder = Harness().SaveDir() / "loc";
  std::filesystem::create_directories(folder);
  // The stream is a temporary that closes at the end of this statement, so the file is completely
  // written before Load reads it.
  std::ofstream(folder / "names.csv") << "key,ko,en\nCharName/Char_01,용사,Hero\n";
  engine::Localization::Load(folder);
  engine::Localization::SetLanguage(engine::Localization::kEnglish);
  CharData hero;
  hero._Name = "CharName/Char_01";
  EXPECT_EQ(MyUtil::GetCharName(hero), "Hero");
  engine::Localization::SetLanguage(engine::Localization::kKorean);
  EXPECT_EQ(MyUtil::GetCharName(hero), "용사");
  // This key is not in the file. The text returned is the key followed by a notice, and the same
  // text is logged once.
  hero._Name = "CharName/Char_09";
  EXPECT_EQ(MyUtil::GetCharName(hero), "CharName/Char_09: 번역 키가 없습니다.");
  EXPECT_EQ(Logs().Count("CharName/Char_09: 번역 키가 없습니다."), 1);
}

TEST_F(CharOperations, NewCharacterStartsAtLevelOneWithFullHitPoints) {
  Owned("Char_01", 4, {"Char_01_0"});
  MyUtil::AddNewChar("Char_02");
  ASSERT_EQ(Record()._CharList.size(), 2u);
  const CharData& hero = *Record()._CharList[1];
  // A new character takes its starting values from the level 1 row of its base code.
  const Char_DbRow* row = TableRegistry::_Char_DB->GetRow("Char_02_Lv1");
  EXPECT_EQ(hero._CharBaseCode, "Char_02");
  EXPECT_EQ(hero._Skin, std::vector<std::string>{"Char_02_0"});
  EXPECT_EQ(hero._CurrentSkinIndex, 0);
  EXPECT_EQ(hero._Level, 1);
  EXPECT_EQ(hero._Exp, 0);
  EXPECT_EQ(hero._Name, row->_Name);
  EXPECT_EQ(hero._SkillSlot, row->_Skill_Slot);
  EXPECT_EQ(hero._MaxLv, MyUtil::GetConfigDB()->_Default_CharMaxLv);
  EXPECT_EQ(hero._PassiveData._ATK, row->_ATK);
  EXPECT_EQ(hero._HP, MyUtil::GetMaxHP(hero));
  // Nothing is worn yet, so the computed maximum is the plain value of the row.
  EXPECT_EQ(hero._HP, row->_MaxHP);
  EXPECT_EQ(Record()._CharList[0]->_MaxLv, MyUtil::GetConfigDB()->_Default_CharMaxLv)
      << "every character is reloaded";

  // No table row exists for this code, so no character is appended and the list keeps its two
  // entries.
  MyUtil::AddNewChar("Char_77");
  EXPECT_EQ(Record()._CharList.size(), 2u);
  EXPECT_EQ(Logs().Count("Char_77_Lv1 is not a member of the rowIds enumeration."), 1);
}

TEST_F(CharOperations, PublicProfileIsASnapshotOfTheCharacter) {
  QVUserData& record = Record();
  record._Nick = "용사123";
  record._UniqueId = "device-1";
  record._PlayTime = "321";
  record._MyLeagueData._WinCount = 3;
  record._MyLeagueData._LoseCount = 4;
  record._MyLeagueData._TitleCode = 2;
  Owned("Char_01", 1, {"Char_01_0"});
  auto hero = Owned("Char_02", 12, {"Char_02_0", "Char_02_1"});
  // Picks the second skin, which is why the profile below shows "Char_02_1" and not the default
  // one.
  hero->_CurrentSkinIndex = 1;
  hero->_PassiveData._ATK = 77;

  auto ring = Stock(Item("Accessori_000003", MyItemType::Accessori), 31);
  ring->_EnchantCount = 4;
  // Of three slots only the middle one is filled. The profile must keep the empty ones as empty
  // strings, so that a crystal's position in the list is still its slot.
  ring->_AdditivePassive.resize(3);
  ring->_AdditivePassive[1]._ItemCode = "Crystal_020202";
  auto weapon = Stock(Item("Weapon_000002", MyItemType::Weapon), 32);
  weapon->_EnchantCount = 7;
  auto shield = Stock(Item("Shield_000005", MyItemType::Shield), 33);
  Wear(*hero, MyItemType::Accessori, 31);
  Wear(*hero, MyItemType::Weapon, 404);  // no such entry: left out
  Wear(*hero, MyItemType::Weapon, 32);
  Wear(*hero, MyItemType::Shield, 33);

  // The argument is an index into the character list. The current index was never set here, so the
  // profile must come from the argument.
  std::shared_ptr<ServerPlayer> p = MyUtil::GetServerPlayerWithCharDataIndex(1);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->RankPoint, 19);
  EXPECT_EQ(p->Nick, "용사123");
  EXPECT_EQ(p->Lv, 12);
  EXPECT_EQ(p->TitleCode, 2);
  EXPECT_EQ(p->SkinCode, "Char_02_1");
  EXPECT_EQ(p->Passive._ATK, 77);
  EXPECT_EQ(p->_UniqueID, "device-1");
  EXPECT_EQ(p->_PlayTime, "321");
  EXPECT_EQ(p->_LobbyComment, "");
  EXPECT_EQ(p->_SkillComment, "");
  // Four things are worn but id 404 matches no inventory entry, so three remain, in the order they
  // were put on.
  ASSERT_EQ(p->EquipItemData.size(), 3u);
  EXPECT_EQ(p->EquipItemData[0]->ItemCode, "Accessori_000003");
  EXPECT_EQ(p->EquipItemData[0]->EnchantCount, 4);
  EXPECT_EQ(p->EquipItemData[0]->CrystalList, (std::vector<std::string>{"", "Crystal_020202", ""}));
  EXPECT_EQ(p->EquipItemData[1]->ItemCode, "Weapon_000002");
  EXPECT_EQ(p->EquipItemData[1]->EnchantCount, 7);
  EXPECT_TRUE(p->EquipItemData[1]->CrystalList.empty());
  EXPECT_EQ(p->EquipItemData[2]->ItemCode, "Shield_000005");

  // hero and ring are the very objects the record holds, so a profile that shared them would
  // change along with them.
  hero->_PassiveData._ATK = 1;
  ring->_AdditivePassive[0]._ItemCode = "Crystal_030303";
  EXPECT_EQ(p->Passive._ATK, 77) << "later changes do not reach the profile";
  EXPECT_EQ(p->EquipItemData[0]->CrystalList[0], "");

  // Two characters are owned, so index 2 is one past the end.
  EXPECT_EQ(MyUtil::GetServerPlayerWithCharDataIndex(2), nullptr);
  EXPECT_EQ(MyUtil::ConvertItemDataToServerEquipItemData(nullptr), nullptr);
}

TEST_F(CharOperations, ProfileJsonAndCopies) {
  ServerPlayer p;
  p.Nick = "a";
  p.Passive._CRI = 1.5f;
  auto worn = std::make_shared<ServerEquipItemData>();
  worn->ItemCode = "Weapon_000001";
  worn->CrystalList = {"", "Crystal_010101"};
  p.EquipItemData.push_back(worn);

  const RecordJson::Json json = RecordJson::Write(p);
  std::vector<std::string> keys;
  for (auto it = json.begin(); it != json.end(); ++it) keys.push_back(it.key());
  // Comparing vectors checks the order of the keys as well as their names, so adding, renaming or
  // moving a field of the profile changes this result.
  EXPECT_EQ(keys, (std::vector<std::string>{"RankPoint", "Nick", "Lv", "TitleCode", "SkinCode", "Passive",
                                            "EquipItemData", "_UniqueID", "_PlayTime", "_LobbyComment",
                                            "_SkillComment"}));
  // EnchantCount was never set and is still written, as 0, and the empty crystal slot is written
  // as an empty string.
  EXPECT_EQ(engine::Json::Dump(json["EquipItemData"]),
            R"([{"ItemCode":"Weapon_000001","EnchantCount":0,"CrystalList":["","Crystal_010101"]}])");
  // Comparing the dumped text covers every written field at once, without comparing the structures
  // member by member.
  const ServerPlayer back = RecordJson::Parse<ServerPlayer>(RecordJson::Dump(p));
  EXPECT_EQ(RecordJson::Dump(back), RecordJson::Dump(p));

  std::shared_ptr<ServerPlayer> copy = p.Clone();
  // The copy's item is changed before its list is cleared. Clearing alone would only show that the
  // lists are separate, while this also shows that the items in them are: the original must still
  // have two crystals.
  copy->EquipItemData[0]->CrystalList.push_back("Crystal_020202");
  copy->EquipItemData.clear();
  copy->Passive._CRI = 9;
  ASSERT_EQ(p.EquipItemData.size(), 1u);
  EXPECT_EQ(p.EquipItemData[0]->CrystalList.size(), 2u);
  EXPECT_FLOAT_EQ(p.Passive._CRI, 1.5f);
}

}  // namespace
}  // namespace qv
