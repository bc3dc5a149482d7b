/*
 * Puts up a stage list for tests without loading the lobby itself. SetUp() registers the
 * templates, creates a UI root and names it as the lobby's main UI, so screens opened by the code
 * under test land under the same root as those from Open(). Shown(), Slot() and Alerts() then
 * search below that root, while Entered() and AnythingSaved() tell how a touch ended. The list and
 * MainSceneMgr keep static state that outlives a test, so TearDown() resets it.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/MainSceneMgr.h"
#include "core/AlertUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SystemAlertUI.h"
#include "engine/platform/Localization.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "items/ItemDetailInfo.h"
#include "items/ItemIcon.h"
#include "items/ItemInfoUI.h"
#include "stages/EquipPotionUI.h"
#include "stages/ItemListUI.h"
#include "stages/MonsterBookUI.h"
#include "stages/NextMapMgr.h"
#include "stages/StageListUI.h"
#include "stages/StageSlot.h"
#include "tests/battle/BattleRecord.h"

namespace qv {

// The lobby's screen layer with the stage list's, loadout's and alerts' templates, the texts in
// English, and one hero in a fresh record.
class StageListTest : public BattleRecordTest {
 protected:
  // Static because the lookup registered in SetUp() captures nothing and has to reach the root
  // from outside the fixture object.
  static inline engine::Ref<engine::GameObject> screens;

  void SetUp() override {
    BattleRecordTest::SetUp();
    // QV_DATA_DIR must be set, as a path cannot be built from the null pointer getenv() returns
    // otherwise.
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) / "loc");
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    // Templates have to be registered before anything is instantiated from their paths, as happens
    // with the audio manager below.
    MyAudioMgr::RegisterTemplates();
    AlertUI::RegisterTemplates();
    SystemAlertUI::RegisterTemplates();
    ItemIcon::RegisterTemplates();
    ItemDetailInfo::RegisterTemplates();
    ItemInfoUI::RegisterTemplates();
    ItemListUI::RegisterTemplates();
    EquipPotionUI::RegisterTemplates();
    StageListUI::RegisterTemplates();
    MonsterBookUI::RegisterTemplates();
    NextMapMgr::RegisterScene();
    screens = &engine::UiRoot::Create("UI Root").GetGameObject();
    MyUtil::RegisterMainUI(MyUtil::MainUIOwner::LobbyMainUI, []() -> std::optional<engine::GameObject*> {
      // Once the root is gone the lookup answers that there is no main UI, instead of handing out
      // a dead object.
      if (!screens) return std::nullopt;
      return screens.Get();
    });
    engine::Instantiate(MyAudioMgr::kTemplatePath);
    hero = Owned("Char_01", 1, {"Char_01_0"});
    Record()._CurrentCharIndex = 0;
    Record()._CurrentInventorySlotCount = 40;
    Record()._OpenStageList = {"Stage_1_1_1"};
    Record()._NewStageCodeList = {"Stage_1_1_1"};
    // Strong enough that no easy stage warns unless a test asks for it.
    hero->_PassiveData._ATK = 100000;
    // -1 stands for no loop running, the value tests compare with when no loops were chosen.
    MainSceneMgr::_LoopAdventure = -1;
    MainSceneMgr::_StageData.reset();
    RunFrames(1);
  }
  void TearDown() override {
    StageListUI::_LastSelectStageCode.clear();
    StageListUI::_ThemeCode.clear();
    MainSceneMgr::_LoopAdventure = -1;
    MainSceneMgr::_StageData.reset();
    screens.Reset();
    BattleRecordTest::TearDown();
  }

  engine::GameObject& Screens() { return *screens; }
  // Gives the new screen two frames to set itself up; returns null if nothing was made or it
  // carries no T.
  template <class T>
  T* Open(std::string_view path) {
    engine::GameObject* made = engine::Instantiate(path, &Screens());
    RunFrames(2);
    return made != nullptr ? made->GetComponent<T>() : nullptr;
  }
  // Finds visible screens only, so null also covers one that is closed or hidden, whereas Slot()
  // includes hidden slots.
  template <class T>
  T* Shown() {
    return Screens().GetComponentInChildren<T>();
  }
  StageSlot* Slot(const std::string& code) {
    for (StageSlot* slot : Screens().GetComponentsInChildren<StageSlot>(true))
      if (slot->_StageCode == code) return slot;
    return nullptr;
  }
  // The texts of the alerts shown, oldest first.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (AlertUI* alert : Screens().GetComponentsInChildren<AlertUI>())
      texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  void CloseAlerts() {
    for (AlertUI* alert : Screens().GetComponentsInChildren<AlertUI>())
      engine::Destroy(&alert->GetGameObject());
  }
  // Takes a localization key and compares its text in the current language with the alerts on
  // screen.
  bool Alerted(std::string_view key) {
    const std::vector<std::string> shown = Alerts();
    return std::find(shown.begin(), shown.end(), Text(key)) != shown.end();
  }
  static std::string Text(std::string_view key) { return engine::Localization::Get(key); }
  static bool AnythingSaved() { return !engine::Prefs::GetString("UserData_TypeB").empty(); }
  // Relies on SetUp() having cleared _StageData, so any request found there came from the test.
  static bool Entered() { return MainSceneMgr::_StageData != nullptr; }

  std::shared_ptr<CharData> hero;
};

}  // namespace qv
