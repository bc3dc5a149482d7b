/*
 * Loads the blacksmith scene for a test and supplies the helpers that fill the inventory, open a
 * screen and read what it shows. SetUp relies on the scene and templates registered in
 * BeforeStart, gives the smith a known level and the inventory a known size, and then loads the
 * scene. Items, heroes and the smith live in the record reached through Record(), while screens
 * and alerts hang under the hub's _MainUI. The screen helpers therefore work only after SetUp has
 * found the hub's Singleton.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/ETCMenuUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyLoadingUI.h"
#include "core/MyServerTime.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/SystemAlertUI.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Label.h"
#include "items/AutoMakeSlot.h"
#include "items/BlackSmithInfoUI.h"
#include "items/BlackSmithLvUpInfo.h"
#include "items/BlackSmithScene.h"
#include "items/BlackSmithUI.h"
#include "items/ChangeEvolItemUI.h"
#include "items/CrystalListUI.h"
#include "items/EnchantUI.h"
#include "items/EquipItemData.h"
#include "items/EquipmentListUI.h"
#include "items/EvolutionDetailUI.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "items/MakeItemUI.h"
#include "items/ReforgeEventUI.h"
#include "items/ReforgetSelectItemUI.h"
#include "items/RevalueDetailUI.h"
#include "items/SynthesisUI.h"
#include "meta/MyAchievementData.h"
#include "shops/DailyLoginRewardUI.h"
#include "shops/MyAdMgr.h"
#include "stages/TalkUI.h"
#include "tests/core/OwnerFixture.h"

namespace itemstest {

// The workshop scene over a started record owner, in English, with the alert templates.
class BlackSmithTest : public coretest::OwnerTest {
 protected:
  // The record's entry of an achievement, added when missing, counted from nothing.
  std::shared_ptr<qv::MyAchievementData> FreshAchievement(const std::string& code) {
    std::shared_ptr<qv::MyAchievementData> found;
    for (const auto& achievement : Record()._AchievementList)
      if (achievement->_AchievementCode == code) found = achievement;
    if (!found) {
      found = std::make_shared<qv::MyAchievementData>();
      found->_AchievementCode = code;
      Record()._AchievementList.push_back(found);
    }
    found->_Done = false;
    found->_CurrentValue = 0;
    // The record's list holds the same object, so a test that keeps this pointer sees the count
    // change as the game code updates it.
    return found;
  }
  // Open instantiates by path and SetUp loads the scene by name, so a screen under test needs its
  // template in this list. The environment must provide QV_DATA_DIR, the directory that holds the
  // localization folder.
  void BeforeStart() override {
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) /
                               engine::Localization::kFolder);
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    qv::MyAudioMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    qv::ETCMenuUI::RegisterTemplates();
    qv::MyServerTime::RegisterTemplates();
    qv::MyLoadingUI::RegisterTemplates();
    qv::SystemAlertUI::RegisterTemplates();
    qv::TalkUI::RegisterTemplates();
    qv::ItemIcon::RegisterTemplates();
    qv::ItemDetailInfo::RegisterTemplates();
    qv::ItemInfoUI::RegisterTemplates();
    qv::EquipmentListUI::RegisterTemplates();
    qv::BlackSmithInfoUI::RegisterTemplates();
    qv::BlackSmithLvUpInfo::RegisterTemplates();
    qv::AutoMakeSlot::RegisterTemplates();
    qv::MakeItemUI::RegisterTemplates();
    qv::EnchantUI::RegisterTemplates();
    qv::RevalueDetailUI::RegisterTemplates();
    qv::EvolutionDetailUI::RegisterTemplates();
    qv::ChangeEvolItemUI::RegisterTemplates();
    qv::SynthesisUI::RegisterTemplates();
    qv::ReforgetSelectItemUI::RegisterTemplates();
    qv::CrystalListUI::RegisterTemplates();
    qv::ReforgeEventUI::RegisterTemplates();
    qv::MyAdMgr::RegisterTemplates();
    qv::DailyLoginRewardUI::RegisterTemplates();
    qv::BlackSmithScene::RegisterScene();
  }
  void SetUp() override {
    OwnerTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so it has to be checked here
    // before the record is used.
    if (HasFatalFailure()) return;
    Record()._MyBlackSmith._Level = 1;
    // The record stores the level's need beside the level itself; a test that sets _Level directly
    // has to keep the two in step.
    Record()._MyBlackSmith._MaxExp = qv::BlackSmithInfoUI::GetMaxExp(1);
    Record()._CurrentInventorySlotCount = 100;
    LoadSceneNow(std::string(qv::BlackSmithScene::kName));
    RunFrames(2);
    ASSERT_TRUE(qv::BlackSmithUI::Singleton);
  }

  qv::MyBlackSmith& Smith() { return Record()._MyBlackSmith; }
  engine::GameObject& Screens() { return *qv::BlackSmithUI::Singleton->_MainUI; }

  // A screen template made under the workshop's screen root and started.
  template <class T>
  T& Open(std::string_view path) {
    // The component T must sit on the template's root object. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    engine::GameObject* made = engine::Instantiate(path, &Screens());
    EXPECT_NE(made, nullptr) << path;
    RunFrames(1);
    return *made->GetComponent<T>();
  }
  // A stack or a piece of equipment in the inventory; its entry id.
  int Give(const std::string& code, int count = 1) {
    std::shared_ptr<qv::ItemData> item = qv::MyUtil::MakeNewItemData(code, 0.5f);
    EXPECT_TRUE(item) << code;
    return Owner().GetUniqueIDAddItemToInventory(item, count);
  }
  // Adds only a reference by entry id to the first hero, creating that hero when there is none.
  // The piece itself stays in the inventory.
  void Wear(int uniqueId) {
    if (Record()._CharList.empty()) AddChar(1, 40);
    auto equip = std::make_shared<qv::EquipItemData>();
    equip->_UniqueId = uniqueId;
    Record()._CharList[0]->_Equip_Item.push_back(equip);
  }
  int Held(const std::string& code) { return qv::MyUtil::GetItemCountFromInventory(code); }
  // One alert at a time shows; a test reading the next closes the last.
  void CloseAlerts() {
    for (qv::AlertUI* alert : Screens().GetComponentsInChildren<qv::AlertUI>())
      engine::Destroy(&alert->GetGameObject());
    // The frame lets the destroyed alerts go before the next call to Alerts().
    RunFrames(1);
  }
  // The texts of the alerts shown now.
  std::vector<std::string> Alerts() {
    // Stays empty when no alert is open, so taking back() of the result needs at least one.
    std::vector<std::string> texts;
    for (qv::AlertUI* alert : Screens().GetComponentsInChildren<qv::AlertUI>())
      texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  // A missing label gives a text that fails the comparison with a readable message.
  static std::string Text(const engine::Label* label) { return label ? label->Text() : "<none>"; }
};

}  // namespace itemstest
