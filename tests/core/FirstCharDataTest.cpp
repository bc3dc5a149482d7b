/*
 * Starts a lobby that holds the record owner and the new-game component and checks the record a
 * new player ends up with. FirstCharData fills the record while the scene starts, from its own
 * start values, the tables and the stored device id, but leaves a record with a nickname alone.
 * Whatever a case wants to influence, such as start items, a saved record, the clock or the
 * nickname screen, must therefore be in place before StartLobby. The last test asks for the
 * smith's later recipes, which are drawn by level.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/DateText.h"
#include "core/FirstCharData.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/RecordJson.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/EngineTest.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/MakeItemData.h"
#include "shops/CharData.h"
#include "stages/HeroPictures.h"
#include "stages/MyDeliveryData.h"
#include "tables/Achievement_Db.h"
#include "tables/Config_Db.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace {

using engine::GameObject;
using qv::AddItemData;
using qv::FirstCharData;

// A lobby with the record owner and the new-game component with these start values.
class FirstCharDataTest : public engine::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    engine::Device::SetLanguage(engine::SystemLanguage::English);
    // The function runs when the scene is loaded, not here. Through the captured fixture it reads
    // items_ as it is at that moment, so a test can still fill the list in its body.
    engine::SceneManager::Register("LobbyScene", [this](engine::Scene&) {
      GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
      FirstCharData& first = GameObject::Create("FirstCharData").AddComponent<FirstCharData>();
      first._Lv = 1;
      first._Exp = 7;
      first._Coin = 1500;
      first._Cash = 30;
      first._InventoryCount = 40;
      first._AddItemCode = items_;
    });
  }
  void StartLobby() {
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    ASSERT_TRUE(qv::UserMgr::Singleton);
  }
  // Valid only after StartLobby, since it goes through the owner that the scene creates.
  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static const qv::Config_DbRow& Config() { return *qv::MyUtil::GetConfigDB(); }

  std::vector<AddItemData> items_;
};

TEST_F(FirstCharDataTest, ANewPlayerGetsTheWholeStartingRecordUnsaved) {
  StartLobby();
  const qv::QVUserData& record = Record();
  EXPECT_FALSE(engine::Prefs::GetString("ID").empty());
  // The id is made once, kept in the preferences and copied to the record, so the two must agree.
  EXPECT_EQ(record._UniqueId, engine::Prefs::GetString("ID"));
  EXPECT_EQ(record._CountryCode, qv::CountryCode::usd);
  EXPECT_EQ(record._CurrentInventorySlotCount, 40);
  EXPECT_EQ(record._Coin, 1500);
  EXPECT_EQ(record._Cash, 30);
  EXPECT_EQ(record._CurrentCharIndex, 0);
  EXPECT_EQ(record._OpenStageList, std::vector<std::string>{"Stage_1_1_1"});
  EXPECT_EQ(record._NewStageCodeList, std::vector<std::string>{"Stage_1_1_1"});

  ASSERT_EQ(record._CharList.size(), 1u);
  const qv::CharData& hero = *record._CharList[0];
  EXPECT_EQ(hero._CharBaseCode, "Char_01");
  EXPECT_EQ(hero._Skin, std::vector<std::string>{"Char_01_0"});
  EXPECT_EQ(hero._Level, 1);
  EXPECT_EQ(hero._Exp, 7);
  EXPECT_EQ(hero._MaxLv, Config()._Default_CharMaxLv);
  EXPECT_FALSE(hero._Name.empty());
  EXPECT_GT(hero._HP, 0);  // stats rebuilt from the level row

  const std::size_t achievements = qv::TableRegistry::_Achievement_DB->Rows.size();
  ASSERT_EQ(record._AchievementList.size(), achievements);
  for (std::size_t i = 0; i < achievements; ++i) {
    const auto& a = *record._AchievementList[i];
    // Numbers below ten get a leading zero: i = 8 gives "Achievement_09" and i = 9 gives
    // "Achievement_10". The list has to follow this order without a gap.
    const std::string code = (i + 1 < 10 ? "Achievement_0" : "Achievement_") + std::to_string(i + 1);
    EXPECT_EQ(a._AchievementCode, code);
    EXPECT_EQ(a._Lv, 1);
    EXPECT_EQ(a._CurrentValue, 0);
    EXPECT_FALSE(a._Done);
    // Everything starts at level 1, whose goal is the first entry of the row, index 0.
    EXPECT_EQ(a._Goal, qv::TableRegistry::_Achievement_DB->GetRow(code)->_Goal[0]);
  }

  EXPECT_EQ(record._MyBlackSmith._Level, 1);
  EXPECT_EQ(record._MyBlackSmith._MaxExp, 10);
  EXPECT_EQ(record._MyBlackSmith._CurrentMaxExp, 0);
  EXPECT_EQ(record._MyBlackSmith._Stamina, qv::MyUtil::GetBlackSmithStamina(1));
  // The first recipe is fixed, not drawn: its 2 stones lie below the 3 to 5 that a level 1 draw
  // gives.
  EXPECT_EQ(record._MyBlackSmith._MakeItemData._MaxBP, 2);
  EXPECT_EQ(record._MyBlackSmith._MakeItemData._Cost, 500);
  EXPECT_EQ(record._MyBlackSmith._MakeItemData._ResultItemCode, "Shield_000001");
  EXPECT_EQ(record._ClearDungeonFloorIndex.size(), 1u);

  EXPECT_EQ(record._MyQuestData._QuestCode, qv::MyQuestCode::Kill_Monster_01);
  EXPECT_EQ(record._MyQuestData._DetailCode, "Slime_01");
  EXPECT_EQ(record._MyQuestData._Goal, 3);
  EXPECT_EQ(record._MyQuestData._RewardItemCode, "Item_000002");
  EXPECT_EQ(record._MyQuestData._RewardCount, 2);
  // The reward is drawn at random, so only its bounds can be checked.
  EXPECT_GE(record._MyQuestData._RewardExp, 80);  // Quest_01 rewards 80~120
  EXPECT_LE(record._MyQuestData._RewardExp, 120);

  EXPECT_EQ(record._MyLeagueData._Lv, 1);
  EXPECT_EQ(record._MyLeagueData._FreeEnterCount, Config()._League_FreeEnter);
  EXPECT_EQ(record._PlayTime, "0");
  EXPECT_EQ(record._LoginDay, -1);
  EXPECT_FALSE(record.isCloudSaveDone);
  EXPECT_EQ(record.freePetValue, Config()._Free_Pet_MaxValue);
  EXPECT_TRUE(record._Nick.empty());

  // The nickname screen saves it; without one the record waits, and the log says why.
  EXPECT_TRUE(engine::Prefs::GetString("UserData_TypeB").empty());
  EXPECT_TRUE(Logs().Contains("UI/Lobby/SetNickUI"));
}

TEST_F(FirstCharDataTest, TheFirstDeliveryBoardIsDrawnOnTheFirstStage) {
  // The texts, the hero pictures and the clock are set before the lobby starts, because the first
  // board is drawn during that start.
  engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) /
                             engine::Localization::kFolder);
  qv::HeroPictures::RegisterFromData();
  qv::MyServerTime::_CurrentTime = qv::DateText::FromCivil(2026, 12, 27, 10, 5);
  StartLobby();
  const qv::MyDeliveryData& board = Record()._MyDeliveryData;
  ASSERT_EQ(board._DeliveryList.size(), static_cast<std::size_t>(Config()._MaxDeliveryCount));
  for (const auto& mission : board._DeliveryList) {
    EXPECT_EQ(mission->_StageCode, "Stage_1_1_1");
    EXPECT_GE(mission->_HeroName.size(), 2u);
    // The two lists run side by side, one picture for each name, and a mission asks for at least
    // two heroes.
    EXPECT_EQ(mission->_HeroList.size(), mission->_HeroName.size());
  }
  EXPECT_TRUE(qv::DateText::Parse(board._StartTime).has_value()) << board._StartTime;
  // Eleven characters cover the date and the blank after it. The time of day is not compared; it
  // just has to parse, as checked above.
  EXPECT_EQ(board._StartTime.substr(0, 11), "12/27/2026 ");
  EXPECT_FALSE(Logs().Contains("Delivery mission draw"));
}

TEST_F(FirstCharDataTest, StartingItemsSkipEmptyCodesCountAtLeastOneAndMayBeBlessed) {
  // Of five entries the one without a code is skipped, which leaves four in the same order. Counts
  // of 0 and -4 are both raised to 1.
  items_ = {
      {"Item_000002", 0, 0, false},     {"", 5, 0, false},
      {"Item_000003", -4, 0, false},    {"Weapon_000001", 1, 50, true},
      {"Weapon_000002", 1, 100, false},
  };
  StartLobby();
  const auto& inventory = Record()._Inventory;
  ASSERT_EQ(inventory.size(), 4u);
  EXPECT_EQ(inventory[0]->_ItemData->_ItemCode, "Item_000002");
  EXPECT_EQ(inventory[0]->_Count, 1);
  EXPECT_EQ(inventory[1]->_ItemData->_ItemCode, "Item_000003");
  EXPECT_EQ(inventory[1]->_Count, 1);
  EXPECT_EQ(inventory[2]->_ItemData->_ItemCode, "Weapon_000001");
  // The entry whose last value is true gets the highest buff count from the config, whatever its
  // third value of 50 would give.
  EXPECT_EQ(inventory[2]->_ItemData->_BuffPoint, Config()._MaxBuffCount);
  EXPECT_EQ(inventory[3]->_ItemData->_ItemCode, "Weapon_000002");
  // Without that flag, 100 must match an item made with 1.0f. The comparison relies on two calls
  // with 1.0f giving the same points.
  EXPECT_EQ(inventory[3]->_ItemData->_BuffPoint,
            qv::MyUtil::MakeNewItemData("Weapon_000002", 1.0f)->_BuffPoint);
  // Equipment enters the book.
  const auto& book = Record()._EquipmentBookList;
  EXPECT_NE(std::find(book.begin(), book.end(), "Weapon_000001"), book.end());
}

TEST_F(FirstCharDataTest, ANamedSavedRecordIsLeftAsItWas) {
  // Fields not set here keep their defaults, so the empty hero list and id below show that no
  // starting value was mixed into the loaded record.
  qv::QVUserData saved;
  saved._Nick = "hero";
  saved._Coin = 77;
  saved._PlayTime = "12";
  ASSERT_TRUE(qv::UserDataStore::Save(saved));
  // The screen is registered although it must not open; otherwise its absence would prove nothing.
  engine::Resources::Register("UI/Lobby/SetNickUI", [] { return &GameObject::Create("SetNickUI"); });
  StartLobby();
  EXPECT_EQ(Record()._Nick, "hero");
  EXPECT_EQ(Record()._Coin, 77);
  EXPECT_TRUE(Record()._CharList.empty());
  EXPECT_TRUE(Record()._UniqueId.empty());
  EXPECT_EQ(GameObject::Find("SetNickUI(Clone)"), nullptr);
}

TEST_F(FirstCharDataTest, TheNicknameScreenOpensAndTheDeviceIdIsKept) {
  // An id already on the device has to be used as it is, not replaced by a new one.
  engine::Prefs::SetString("ID", "device-1");
  engine::Resources::Register("UI/Lobby/SetNickUI", [] { return &GameObject::Create("SetNickUI"); });
  StartLobby();
  EXPECT_NE(GameObject::Find("SetNickUI(Clone)"), nullptr);
  EXPECT_EQ(Record()._UniqueId, "device-1");
  // This message belongs to the case where no such screen is registered.
  EXPECT_FALSE(Logs().Contains("there is no nickname screen"));
}

}  // namespace

namespace {

// Unnamed namespaces in one source file are the same namespace, so the fixture above can be used
// here.
TEST_F(FirstCharDataTest, ANewRecipeFollowsTheSmithLevelsRowAndPool) {
  StartLobby();
  const std::vector<std::string> pool = qv::MyUtil::GetGachaItemCodeList("BlackSmith_Lv1");
  ASSERT_FALSE(pool.empty());
  Record()._MyBlackSmith._Level = 1;
  // The draw is random, so it is repeated to give a value outside the range more chances to show.
  for (int i = 0; i < 20; ++i) {
    const qv::MakeItemData recipe = qv::MyUtil::GetNewMakeItemDataForBlackSmith();
    EXPECT_GE(recipe._MaxBP, 3);  // BlackSmith_Lv1: 3~5 stones, 495~555 coins
    EXPECT_LE(recipe._MaxBP, 5);
    // The cost is rounded down to a multiple of ten, which moves the bounds: 495 becomes 490 and
    // 555 becomes 550.
    EXPECT_GE(recipe._Cost, 490);
    EXPECT_LE(recipe._Cost, 550);
    EXPECT_EQ(recipe._Cost % 10, 0);
    EXPECT_NE(std::find(pool.begin(), pool.end(), recipe._ResultItemCode), pool.end());
  }
  // Level 0 has no row of its own: no recipe, and the record is untouched.
  Record()._MyBlackSmith._Level = 0;
  const qv::MakeItemData none = qv::MyUtil::GetNewMakeItemDataForBlackSmith();
  EXPECT_TRUE(none._ResultItemCode.empty());
  EXPECT_EQ(none._Cost, 0);
  // After all these draws the record still holds its first recipe: the function returns a new one
  // and leaves storing it to the caller.
  EXPECT_EQ(Record()._MyBlackSmith._MakeItemData._ResultItemCode, "Shield_000001");
}

}  // namespace
