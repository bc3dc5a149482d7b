/*
 * Checks the hero record without any game fixture: the codes built from it, how deep a clone goes
 * and the order of its JSON keys. Each test makes its own CharData, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "core/RecordJson.h"
#include "engine/log/LogCapture.h"
#include "shops/CharData.h"

namespace {

TEST(CharData, CodesComeFromTheSkinAndTheLevel) {
  qv::CharData hero;
  hero._CharBaseCode = "Char_03";
  hero._Level = 12;
  EXPECT_EQ(hero.GetCharDBCode(), "Char_03_Lv12");

  hero._Skin = {"Char_02_0", "Char_02_1"};
  hero._CurrentSkinIndex = 1;
  EXPECT_EQ(hero.GetCharCode(), "Char_02_1");

  // Two skins allow the indexes 0 and 1. Index 2 is one past the end and must give an empty code
  // and a log line; the capture has to exist before that call.
  engine::LogCapture log;
  hero._CurrentSkinIndex = 2;
  EXPECT_EQ(hero.GetCharCode(), "");
  EXPECT_TRUE(log.Contains("skin index 2"));
}

TEST(CharData, CloneCopiesListsAndBundleButSharesEquippedEntries) {
  qv::CharData hero;
  hero._Skin = {"Char_01_0"};
  hero._PassiveData._ATK = 5;
  hero._Equip_Item.push_back(std::make_shared<qv::EquipItemData>());
  hero._Equip_Skill = {"Item_000050"};
  auto clone = hero.Clone();
  clone->_Skin.push_back("Char_01_1");
  clone->_Equip_Skill.clear();
  clone->_PassiveData._ATK = 6;
  // The clone has its own list, but the shared_ptr in it points to the same piece, so this write
  // shows up in the hero.
  clone->_Equip_Item[0]->_UniqueId = 42;
  EXPECT_EQ(hero._Skin.size(), 1u);
  EXPECT_EQ(hero._Equip_Skill.size(), 1u);
  EXPECT_EQ(hero._PassiveData._ATK, 5);
  EXPECT_EQ(hero._Equip_Item[0]->_UniqueId, 42);
}

TEST(CharData, JsonFormHasThe13KeysInOrder) {
  auto json = qv::RecordJson::Write(qv::CharData{});
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"_SkillSlot", "_CharBaseCode", "_Skin", "_CurrentSkinIndex",
                                            "_HP", "_Name", "_Level", "_Exp", "_PassiveData", "_Equip_Item",
                                            "_Equip_Potion", "_Equip_Skill", "_MaxLv"}));
  EXPECT_EQ(json["_CharBaseCode"], "");
  EXPECT_EQ(json["_Equip_Item"].dump(), "[]");
}

}  // namespace
