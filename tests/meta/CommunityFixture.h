/*
 * Sets up a lobby for the community tests: tables and texts first, then the scene with the record
 * owner, then the UI root and the address of a local server. Each step uses what the one before it
 * made, so a derived fixture calls this set-up before its own and this teardown after its own. The
 * helpers read the live record, the saved copy and the open alerts, so a test can compare what the
 * game holds, what it stored and what it told the player.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/MyLoadingUI.h"
#include "core/MyUtil.h"
#include "core/UserDataStore.h"
#include "core/UserMgr.h"
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/UiRoot.h"
#include "server/testing/LocalGameServer.h"
#include "tables/TableRegistry.h"
#include "tables/TableStore.h"

namespace metatest {

// A lobby of the game's own: the record owner over the shipped tables and texts (English), a
// UI root that GetMainUI answers, the alerts, and a local game server of its own.
class CommunityTest : public engine::EngineTest {
 protected:
  // Static because the function registered for the main UI captures nothing and has to find the
  // root through the class.
  static inline engine::Ref<engine::GameObject> uiRoot;

  void SetUp() override {
    // Set before the engine starts, so that local dates come out the same on every machine; tzset
    // makes the change take effect.
    setenv("TZ", "UTC", 1);
    tzset();
    EngineTest::SetUp();
    const char* dataDir = std::getenv("QV_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    ASSERT_TRUE(qv::TableStore::Load(dataDir));
    qv::TableRegistry::Wake(qv::TableStore::Tables());
    engine::Localization::Load(std::filesystem::path(dataDir) / engine::Localization::kFolder);
    engine::Localization::SetLanguage(engine::Localization::kEnglish);
    qv::AlertUI::RegisterTemplates();
    qv::MyLoadingUI::RegisterTemplates();
    qv::MyUtil::RegisterLoadingTemplate();
    engine::SceneManager::Register("LobbyScene", [](engine::Scene&) {
      engine::GameObject::Create("UserMgr").AddComponent<qv::UserMgr>();
    });
    // Loading the scene creates the record owner, and the frame after it lets the owner start
    // before the singleton is checked.
    LoadSceneNow("LobbyScene");
    RunFrames(1);
    ASSERT_TRUE(qv::UserMgr::Singleton);
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                               []() -> std::optional<engine::GameObject*> {
                                 // Without a root the answer is "no main UI" and not a null
                                 // object.
                                 if (!uiRoot) return std::nullopt;
                                 return uiRoot.Get();
                               });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    // A test that wants fixed replies sets another address after this point.
    engine::Settings::Set(engine::Settings::kGameServerUrl, server_.BaseUrl());
  }
  void TearDown() override {
    // Let go while the engine is still up, as the reference points to one of its objects.
    uiRoot.Reset();
    EngineTest::TearDown();
  }

  static qv::QVUserData& Record() { return qv::UserMgr::Singleton->_QVUserData; }
  static bool AnythingSaved() { return !engine::Prefs::GetString(qv::UserDataStore::kKey).empty(); }
  // Loads the record from the store on each call, so changes to the result touch neither the live
  // record nor the stored one.
  static qv::QVUserData Saved() { return qv::UserDataStore::Load().record; }

  // The texts of the open alerts, in tree order.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
      texts.push_back(alert->_TextLabel->Text());
    return texts;
  }
  void CloseAlerts() {
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>())
      engine::Destroy(&alert->GetGameObject());
    // The frame lets the destroyed alerts go, so the next call of Alerts starts from an empty
    // list.
    RunFrames(1);
  }
  static std::vector<std::string> TextsOf(std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    // Looks the keys up in the current language, so tests name a text by its key and not by its
    // wording.
    for (const char* key : keys) texts.push_back(engine::Localization::Get(key));
    return texts;
  }
  // Presses the child at the path under the object as the UI delivers it.
  void PressChild(engine::GameObject& under, std::string_view path) {
    engine::Transform* child = under.GetTransform().Find(path);
    ASSERT_NE(child, nullptr) << path;
    ASSERT_TRUE(engine::Input::PressObject(child->GetGameObject())) << path;
    RunFrames(1);
  }

  qv::server::LocalGameServer server_;
};

}  // namespace metatest
