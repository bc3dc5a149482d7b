#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/MainUIMgr.h"
#include "core/AlertUI.h"
#include "core/FIFO.h"
#include "core/UserDataStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Label.h"
#include "items/ItemIcon.h"
#include "stages/LevelUpInfoUI.h"
#include "stages/LevelUpUI.h"
#include "tests/battle/BattleSceneFixture.h"

namespace qv {

// The battle scene's frame with the result screens' templates, the texts in English and the
// current hero "Char_01" at level 1 in a fresh record.
class ClearScreensTest : public BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    engine::Localization::Load(std::filesystem::path(std::getenv("QV_DATA_DIR")) / "loc");
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    AlertUI::RegisterTemplates();
    ItemIcon::RegisterTemplates();
    FIFO::RegisterTemplates();
    LevelUpUI::RegisterTemplates();
    LevelUpInfoUI::RegisterTemplates();
    MainUIMgr::RegisterMainUI();
    hero = Owned("Char_01", 1, {"Char_01_0"});
    Record()._CurrentCharIndex = 0;
    Record()._CurrentInventorySlotCount = 40;
  }

  static engine::GameObject* MainUI() { return MainUIMgr::Singleton->_MainUI.Get(); }

  // The text of the label at a slash path under the object; empty when there is none.
  static std::string Text(const engine::GameObject& parent, const std::string& path) {
    const engine::Transform* child = parent.GetTransform().Find(path);
    const engine::Label* label = child ? child->GetGameObject().GetComponent<engine::Label>() : nullptr;
    return label ? label->Text() : std::string();
  }
  static bool Shown(const engine::GameObject& parent, const std::string& path) {
    const engine::Transform* child = parent.GetTransform().Find(path);
    return child && child->GetGameObject().ActiveInHierarchy();
  }
  // The texts of one label of each active child, in order.
  static std::vector<std::string> RowTexts(const engine::GameObject& list, const std::string& path) {
    std::vector<std::string> texts;
    for (const engine::Transform* row : list.GetTransform().Children())
      if (row->GetGameObject().ActiveSelf()) texts.push_back(Text(row->GetGameObject(), path));
    return texts;
  }

  static QVUserData Saved() {
    UserDataStore::LoadResult result = UserDataStore::Load();
    EXPECT_EQ(result.state, UserDataStore::LoadState::Loaded);
    return result.record;
  }

  std::shared_ptr<CharData> hero;
};

}  // namespace qv
