#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/MainUIMgr.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/platform/Localization.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "tests/battle/DirectorFixture.h"

namespace qv {

// The game's templates with the first stage's battle scene loaded, the texts in English and
// the current hero "Char_01" at level 1 in a fresh record.
class ClearScreensTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    hero = hero_;
    Record()._CurrentCharIndex = 0;
    Record()._CurrentInventorySlotCount = 40;
    Enter(Adventure("Stage_1_1_1"));
  }
  void TearDown() override {
    MyUtil::ResetMainSceneData();
    MainSceneMgr::_StageData.reset();
    engine::Time::timeScale = 1.0f;
    DirectorTest::TearDown();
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
