/*
 * Drives the TestMode panel and two small scene components, then reads what each action left
 * behind: flags, the player record, the shown note, the log, the active scene, stored preferences
 * or requests at a local HTTP server. The fixture prepares one selected character, a UI root and
 * the panel, so a test mostly calls one panel method and compares. Some effects are there when the
 * call returns; scene changes, quitting and the backup need frames to run first. Several results
 * sit in static members of other classes, so tests set or check the starting value before acting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "battle/MainSceneMgr.h"
#include "core/AlertUI.h"
#include "core/CustomData.h"
#include "core/MyUtil.h"
#include "dev/CustomGanZi.h"
#include "dev/TestGetItemUI.h"
#include "dev/TestMode.h"
#include "dev/instantiate.h"
#include "engine/input/Input.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/HttpTestServer.h"
#include "engine/testing/ScopedSetting.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "items/EquipItemData.h"
#include "items/InventoryData.h"
#include "items/ItemData.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "meta/MessageData.h"
#include "shops/CharData.h"
#include "stages/NextMapMgr.h"
#include "stages/StageData.h"
#include "stages/StageMode.h"
#include "tests/core/OwnerFixture.h"

namespace {

using qv::CustomData;
using qv::TestMode;

class TestModeTest : public coretest::OwnerTest {
 protected:
  void BeforeStart() override {
    qv::AlertUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    qv::TestGetItemUI::RegisterTemplates();
  }
  // The base set-up runs first; the character is then added and selected by index 0 before the
  // panel exists, so actions on the current character have a target.
  void SetUp() override {
    OwnerTest::SetUp();
    AddChar(1, 30);
    Record()._CurrentCharIndex = 0;
    // A lobby-like UI root that GetMainUI answers, for the notes.
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                               []() -> std::optional<engine::GameObject*> {
                                 // Registered before the root exists: the callback reads uiRoot at
                                 // call time, so it answers nullopt until SetUp fills the
                                 // reference and again once TearDown has reset it.
                                 if (!uiRoot) return std::nullopt;
                                 return uiRoot.Get();
                               });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    panel_ = &engine::GameObject::Create("TestMode").AddComponent<TestMode>();
  }
  void TearDown() override {
    // Dropped ahead of the base tear-down, so GetMainUI's callback no longer hands out the root
    // while the scene is being taken apart.
    uiRoot.Reset();
    OwnerTest::TearDown();
  }
  // Static so that the callback registered in SetUp can read it without capturing this fixture
  // object.
  static inline engine::Ref<engine::GameObject> uiRoot;
  TestMode& Panel() { return *panel_; }
  // The note shown last, empty when none.
  static std::string Note() {
    engine::GameObject* note = engine::GameObject::Find(std::string(qv::AlertUI::kAutoHideName));
    if (note == nullptr) return "";
    // The first label with text wins; a note whose labels are all blank gives the same empty
    // string as no note at all.
    for (auto* label : note->GetComponentsInChildren<engine::Label>())
      if (!label->Text().empty()) return label->Text();
    return "";
  }
  // Puts an item into the inventory at the given enchant count and has the first character wear
  // it. The two sides are tied together by _UniqueId alone: the inventory entry holds the item
  // data, the equip record just the id. An equip record whose id matches no entry is therefore a
  // missing item.
  std::shared_ptr<qv::InventoryData> Wear(const std::string& code, int enchant) {
    std::shared_ptr<qv::ItemData> item = qv::MyUtil::MakeNewItemData(code, 1.0f);
    item->_EnchantCount = enchant;
    std::shared_ptr<qv::InventoryData> entry = AddEntry(code, 1);
    entry->_ItemData = item;
    auto worn = std::make_shared<qv::EquipItemData>();
    worn->_UniqueId = entry->_UniqueId;
    Record()._CharList[0]->_Equip_Item.push_back(worn);
    return entry;
  }

 private:
  TestMode* panel_ = nullptr;
};

TEST_F(TestModeTest, SetBulletTwiceTurnsTheFlagBackWithOppositeNotes) {
  // The flag is static, so its starting value is checked first. It is also a negative: true goes
  // with the note ending in "off" and false with the one ending in "on".
  ASSERT_FALSE(CustomData::_NoBullet);
  Panel().SetBullet();
  EXPECT_TRUE(CustomData::_NoBullet);
  EXPECT_EQ(Note(), "저주의 탄환 끔");
  Panel().SetBullet();
  EXPECT_FALSE(CustomData::_NoBullet);
  EXPECT_EQ(Note(), "저주의 탄환 켬");
}

TEST_F(TestModeTest, LevelUpFillsTheLevelAndAtTheCapGivesNothingButTheNote) {
  qv::CharData& hero = *Record()._CharList[0];
  Panel().CurrentCharLevelUp();
  EXPECT_EQ(hero._Level, 2);
  EXPECT_EQ(Note(), "레벨업!");
  // Lowering the cap to the level just reached, 2, puts the hero at the cap directly. The next
  // call has to leave both level and experience alone, while the note text is the same as for a
  // real level-up.
  hero._MaxLv = hero._Level;
  const int exp = hero._Exp;
  Panel().CurrentCharLevelUp();
  EXPECT_EQ(hero._Level, 2);
  EXPECT_EQ(hero._Exp, exp);
  EXPECT_EQ(Note(), "레벨업!");
}

TEST_F(TestModeTest, EnchantStepsEquippedItemsUpToTenAndSkipsAMissingOne) {
  // Starting at 9 lets one call reach the limit: 9 becomes 10 and the attack bonus grows. The
  // second call then has to leave count and bonus as they are.
  std::shared_ptr<qv::InventoryData> sword = Wear("Weapon_000001", 9);
  const int attack = sword->_ItemData->_EnchantATK;
  // An equip record without an inventory entry; the panel has to log its id, 4242, and return
  // normally.
  auto gone = std::make_shared<qv::EquipItemData>();
  gone->_UniqueId = 4242;
  Record()._CharList[0]->_Equip_Item.push_back(gone);
  Panel().StartEnchantItem();
  EXPECT_EQ(sword->_ItemData->_EnchantCount, 10);
  EXPECT_GT(sword->_ItemData->_EnchantATK, attack);
  EXPECT_TRUE(Logs().Contains("4242"));
  const int enchanted = sword->_ItemData->_EnchantATK;
  Panel().StartEnchantItem();
  EXPECT_EQ(sword->_ItemData->_EnchantCount, 10);
  EXPECT_EQ(sword->_ItemData->_EnchantATK, enchanted);
}

TEST_F(TestModeTest, GrantsGoThroughTheRecordOwner) {
  const auto coins = Record()._Coin;
  const auto cash = Record()._Cash;
  Panel().GetMoney();
  Panel().GetCrystal();
  Panel().GetKey();
  EXPECT_EQ(Record()._Coin, coins + 100000);
  EXPECT_EQ(Record()._Cash, cash + 10000);
  // Keys are inventory items, not a number on the record like coins and cash. Summing over the
  // entries gives 10 whether they arrive as one stack or as several.
  int keys = 0;
  for (const auto& entry : Record()._Inventory)
    if (entry->_ItemData->_ItemCode == "Item_000500") keys += entry->_Count;
  EXPECT_EQ(keys, 10);
}

TEST_F(TestModeTest, TheFarmShortcutAddsExperienceAndLeavesForTheTransitWithoutItsPicture) {
  // Raised beforehand so that the check for false below shows the action cleared it, not that it
  // was off anyway.
  qv::NextMapMgr::_LoadingOn = true;
  const int level = Record()._CharList[0]->_Level;
  // The transit scene needs a registration under this name before it can be loaded; an empty
  // builder is enough because just the name is checked.
  engine::SceneManager::Register("NextMap", [](engine::Scene&) {});
  Panel().CustomBtn();
  EXPECT_GT(Record()._CharList[0]->_Level, level);
  ASSERT_TRUE(qv::MainSceneMgr::_StageData);
  EXPECT_EQ(qv::MainSceneMgr::_StageData->_StageMode, qv::StageMode::MyFarm);
  EXPECT_TRUE(qv::MainSceneMgr::_StageData->_StageCodeList.empty());
  EXPECT_FALSE(qv::NextMapMgr::_LoadingOn);
  // The stage data and the flag are in place as soon as CustomBtn returns, but the scene switch is
  // looked for one frame later.
  RunFrames(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "NextMap");
}

TEST_F(TestModeTest, TheDumpAppendsUtf16LinesWithOneByteOrderMark) {
  EXPECT_EQ(Panel().m_strPath, engine::Settings::SaveDir());
  Panel().GetStringForServer();
  Panel().GetStringForServer();
  // Binary mode keeps the mark and the line ends exactly as they are on disk.
  std::ifstream in(Panel().m_strPath / TestMode::kDumpFile, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 6u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The search starts behind the first mark, so a second one written by the second append would be
  // found.
  EXPECT_EQ(bytes.find("\xFF\xFE", 2), std::string::npos);
  std::size_t lines = 0;
  // Steps through two-byte units behind the mark, low byte first. ASCII text has a zero high byte
  // in each unit, and the two calls must give two newline units.
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    ASSERT_EQ(bytes[i + 1], '\0') << "an ASCII text in UTF-16LE";
    if (bytes[i] == '\n') ++lines;
  }
  EXPECT_EQ(lines, 2u);
  // The length is passed explicitly because the literal contains a zero byte, at which a plain C
  // string would end.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\n\0", 2));

  // A folder that cannot be written is logged, not thrown.
  Panel().m_strPath = Panel().m_strPath / TestMode::kDumpFile / "below";
  // The path now leads through the dump file itself, and nothing can be created below a regular
  // file. Unlike a permission bit, this fails for a privileged user too.
  EXPECT_FALSE(Panel().WriteData("x"));
  EXPECT_TRUE(Logs().Contains("cannot write"));
}

TEST_F(TestModeTest, TheWipeDeletesEveryPreferenceAndAsksToQuit) {
  Owner().SaveUserData();
  engine::Prefs::SetInt("BGM", 1);
  // The plain and the protected store both get an entry, and both are saved, so the wipe has
  // something to remove from each.
  engine::Prefs::Protected().SetString("Secret", "x");
  engine::Prefs::Save();
  Panel().StartReset();
  EXPECT_FALSE(qv::UserMgr::Singleton);
  // The record owner is gone when StartReset returns, while the quit request follows within the
  // next two frames.
  EXPECT_FALSE(engine::Device::QuitRequested());
  RunFrames(2);
  EXPECT_TRUE(engine::Device::QuitRequested());
  engine::Prefs::Close();
  // The keys are looked up after the store was closed, so the wipe has to hold beyond that point.
  EXPECT_FALSE(engine::Prefs::HasKey("UserData_TypeB"));
  EXPECT_FALSE(engine::Prefs::HasKey("BGM"));
  EXPECT_FALSE(engine::Prefs::Protected().HasKey("Secret"));
}

TEST_F(TestModeTest, BackupChecksCodesUntilOneIsFreeThenUploadsTheRecord) {
  engine::HttpTestServer server;
  std::atomic<int> checks{0};
  server.Handle(std::string(TestMode::kBackupCheckPath), [&](const engine::RecordedRequest&) {
    engine::TestReply reply;
    // Checks 1 and 2 answer "x", a code that is taken. Check 3 answers "none" with white space
    // around it, which the panel must still read as free.
    reply.body = ++checks < 3 ? "x" : " none\n";
    return reply;
  });
  server.Reply(std::string(TestMode::kBackupUploadPath), 200, "stored");
  // Points the game server setting at the local server for the length of this scope.
  engine::ScopedSetting url(engine::Settings::kGameServerUrl, server.BaseUrl());
  Panel().StartBackup();
  ASSERT_TRUE(RunFramesUntil([&] { return Logs().Contains("TestMode.Backup: stored"); }));
  std::vector<engine::RecordedRequest> requests = server.Requests();
  // Three checks and one upload.
  ASSERT_EQ(requests.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(requests[static_cast<std::size_t>(i)].path, TestMode::kBackupCheckPath);
    ASSERT_EQ(requests[static_cast<std::size_t>(i)].form.size(), 1u);
    const std::string& code = requests[static_cast<std::size_t>(i)].form[0].second;
    EXPECT_EQ(code.size(), 12u);
    EXPECT_EQ(code.substr(0, 3), "BAK");
  }
  const engine::RecordedRequest& upload = requests[3];
  EXPECT_EQ(upload.path, TestMode::kBackupUploadPath);
  ASSERT_EQ(upload.form.size(), 4u);
  EXPECT_EQ(upload.form[0].first, "userData");
  EXPECT_FALSE(upload.form[0].second.empty());
  EXPECT_EQ(upload.form[1], (std::pair<std::string, std::string>{"nick", Record()._Nick}));
  EXPECT_EQ(upload.form[2], (std::pair<std::string, std::string>{"uniqueID", Record()._UniqueId}));
  // The uploaded code must be the one from the third check, the one reported free, and not an
  // earlier refused one.
  EXPECT_EQ(upload.form[3], (std::pair<std::string, std::string>{"code", requests[2].form[0].second}));
}

TEST_F(TestModeTest, BackupGivesUpAfterTenChecksWhenTheServerIsDown) {
  engine::HttpTestServer server;
  // The server does answer, but with "x" each time, so no code is ever free. Exactly ten requests
  // also means that no upload follows.
  server.Reply(std::string(TestMode::kBackupCheckPath), 200, "x");
  engine::ScopedSetting url(engine::Settings::kGameServerUrl, server.BaseUrl());
  Panel().StartBackup();
  ASSERT_TRUE(RunFramesUntil([&] { return Logs().Contains("no free backup code after 10 checks"); }));
  EXPECT_EQ(server.Requests().size(), 10u);
}

}  // namespace

namespace {

TEST_F(TestModeTest, TheScorePrinterLogsEveryPieceOnceEachTimeItIsAsked) {
  qv::CustomGanZi& ganzi = engine::GameObject::Create("GanZi").AddComponent<qv::CustomGanZi>();
  RunFrames(1);
  EXPECT_FALSE(Logs().Contains("Weapon_000001,"));
  // The flag is a request for one printing; the component clears it itself when it has served it.
  ganzi._Check = true;
  RunFrames(2);
  EXPECT_FALSE(ganzi._Check);
  const std::string text = ganzi.Run();
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n' ? 1u : 0u;
  // One line per piece: 23 + 20 + 12 = 55.
  EXPECT_EQ(lines, 23u + 20u + 12u);
  // Searching backwards from position 0 can match at the very start alone, so this is a "starts
  // with" test.
  EXPECT_EQ(text.rfind("Weapon_000001,", 0), 0u);
  EXPECT_NE(text.find("\nAccessori_000012,"), std::string::npos);
  EXPECT_TRUE(Logs().Contains(text.substr(0, text.find('\n'))));
}

TEST_F(TestModeTest, ATouchSpawnsTheEffectUnderTheFinger) {
  engine::Resources::Register("Effect/Test_Spark", [] { return &engine::GameObject::Create("Test_Spark"); });
  engine::GameObject& camera = engine::GameObject::Create("Main Camera");
  camera.SetTag(engine::Camera::kMainCameraTag);
  camera.AddComponent<engine::Camera>();
  engine::GameObject& spawner = engine::GameObject::Create("Spawner");
  spawner.AddComponent<qv::instantiate>().SpawnedParticle = "Effect/Test_Spark";
  RunFrames(1);
  // A frame without a touch must spawn nothing.
  EXPECT_EQ(engine::GameObject::Find("Test_Spark(Clone)"), nullptr);
  engine::Input::TouchDown(0, {200, 150});
  RunFrames(1);
  engine::GameObject* spark = engine::GameObject::Find("Test_Spark(Clone)");
  ASSERT_NE(spark, nullptr);
  // The expected place comes from the same camera and the component's own depth, so the test stays
  // right if that depth is changed.
  const engine::Vector3 expected =
      camera.GetComponent<engine::Camera>()->ScreenToWorldPoint({200, 150, qv::instantiate::kDepth});
  EXPECT_FLOAT_EQ(spark->GetTransform().Position().x, expected.x);
  EXPECT_FLOAT_EQ(spark->GetTransform().Position().z, expected.z);
  engine::Input::TouchUp(0);
}

}  // namespace
