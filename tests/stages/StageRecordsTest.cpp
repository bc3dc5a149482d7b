/*
 * Checks how the stage records turn into JSON text and back: the exact text of a default record,
 * what an absent field reads as, and which objects a copy or a read shares. Default records are
 * compared with their full text, so a renamed, reordered or added field fails here.
 */
#include <gtest/gtest.h>

#include "core/RecordJson.h"
#include "stages/DeliveryData.h"
#include "stages/MyDeliveryData.h"
#include "stages/MyDungeonData.h"

namespace {

using qv::RecordJson;

TEST(MyDungeonData, NewBlockIsPlayableAndNotEvil) {
  EXPECT_EQ(RecordJson::Dump(qv::MyDungeonData{}), R"({"_Floor":true,"_EvilFloor":false,"_RefairCount":0})");
  // An old text without the flag keeps the block playable.
  EXPECT_TRUE(RecordJson::Parse<qv::MyDungeonData>(R"({"_RefairCount":2})")._Floor);
}

TEST(DeliveryData, NewMissionAndItsCloneCarryTheSameValues) {
  EXPECT_EQ(RecordJson::Dump(qv::DeliveryData{}),
            R"({"_Clear":false,"_ThemeCode":0,"_Level":0,"_StageCode":"","_HeroName":[],)"
            R"("_HeroList":[],"_RewardCoin":0,"_RewardKey":0,"_Accept":false,)"
            R"("_StoryCode":""})");
  qv::DeliveryData mission;
  mission._Level = 3;
  mission._HeroName = {"Hero_Name_1", "Hero_Name_2"};
  mission._HeroList = {"Hero_Sprite_01", "Hero_Sprite_02"};
  auto clone = mission.Clone();
  // Equal dumps show equal values; the edit below then shows that the clone is an object of its
  // own.
  EXPECT_EQ(RecordJson::Dump(*clone), RecordJson::Dump(mission));
  clone->_Accept = true;
  EXPECT_FALSE(mission._Accept);
}

TEST(MyDeliveryData, MissionsReadBackAsSeparateObjects) {
  qv::MyDeliveryData board;
  board._DeliveryList = {std::make_shared<qv::DeliveryData>(), std::make_shared<qv::DeliveryData>()};
  board._DeliveryList[1]->_Clear = true;
  auto read = RecordJson::Parse<qv::MyDeliveryData>(RecordJson::Dump(board));
  ASSERT_EQ(read._DeliveryList.size(), 2u);
  // The pointers have to differ, or clearing one mission would clear its neighbour too.
  EXPECT_NE(read._DeliveryList[0], read._DeliveryList[1]);
  EXPECT_TRUE(read._DeliveryList[1]->_Clear);
}

}  // namespace
