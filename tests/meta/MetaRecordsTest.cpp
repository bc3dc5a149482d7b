/*
 * Pins the JSON text of three record types, so a change to a field's name, order or default fails
 * here.
 */
#include <gtest/gtest.h>

#include "core/RecordJson.h"
#include "meta/MessageData.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestData.h"

namespace {

using qv::RecordJson;

TEST(MetaRecords, JsonFormsInDeclarationOrder) {
  qv::MyAchievementData achievement;
  achievement._AchievementCode = "Achievement_04";
  achievement._Lv = 1;
  // Three billion is above the 32-bit limit of 2,147,483,647, so the value must stay 64-bit all
  // the way into the text.
  achievement._CurrentValue = 3'000'000'000LL;
  EXPECT_EQ(RecordJson::Dump(achievement), R"({"_AchievementCode":"Achievement_04","_Lv":1,"_Goal":0,)"
                                           R"("_CurrentValue":3000000000,"_Done":false})");

  qv::MessageData message;
  message._Count = 2;
  std::string text = RecordJson::Dump(message);
  EXPECT_TRUE(text.starts_with(R"({"_Type":0,"_ItemData":{"_ItemCode":"","_ItemType":0,)")) << text;
  EXPECT_TRUE(text.ends_with(R"("_AdditivePassive":[]},"_Count":2})")) << text;

  qv::MyQuestData quest;
  quest._QuestCode = qv::MyQuestCode::Item_Destroy_01;
  EXPECT_TRUE(RecordJson::Dump(quest).starts_with(R"({"_QuestCode":11,"_DetailCode":"")"));
  // Enums are stored as numbers, and a text without the other fields still parses.
  EXPECT_EQ(RecordJson::Parse<qv::MyQuestData>(R"({"_QuestCode":7})")._QuestCode,
            qv::MyQuestCode::Get_BlackSmith_Exp_01);
}

}  // namespace
