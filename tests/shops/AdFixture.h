#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyLoadingUI.h"
#include "core/MyUtil.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Ads.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "shops/MyAdMgr.h"
#include "tests/core/OwnerFixture.h"

namespace shopstest {

// The record owner with the advertisement manager it creates, a lobby UI root, the alert and
// the loading overlay.
class AdTest : public coretest::OwnerTest {
 protected:
  static inline engine::Ref<engine::GameObject> uiRoot;

  void BeforeStart() override {
    qv::MyAdMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    qv::MyLoadingUI::RegisterTemplates();
    qv::MyAudioMgr::RegisterTemplates();
  }
  void SetUp() override {
    OwnerTest::SetUp();
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                               []() -> std::optional<engine::GameObject*> {
                                 if (!uiRoot) return std::nullopt;
                                 return uiRoot.Get();
                               });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    engine::Instantiate(qv::MyAudioMgr::kTemplatePath);
    RunFrames(1);
    ASSERT_TRUE(qv::MyAdMgr::Instance);
  }
  void TearDown() override {
    uiRoot.Reset();
    OwnerTest::TearDown();
  }

  static qv::MyAdMgr& Ads() { return *qv::MyAdMgr::Instance; }
  static bool OverlayShown() { return static_cast<bool>(qv::MyLoadingUI::Instance); }
  // The texts of the alerts shown, "red " before those in the red frame and "note " before the
  // self-hiding ones.
  static std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (qv::AlertUI* alert : uiRoot->GetComponentsInChildren<qv::AlertUI>()) {
      const bool red = alert->_Window.size() > 1 && alert->_Window[1] && alert->_Window[1]->ActiveSelf();
      const bool note = alert->GetGameObject().Name().starts_with(qv::AlertUI::kAutoHideName);
      texts.push_back(std::string(red ? "red " : note ? "note " : "") + alert->_TextLabel->Text());
    }
    return texts;
  }
  static std::string Red(const char* key) { return "red " + qv::MyUtil::GetLocalizeTextWithKey(key); }
  static std::string Note(const char* key) { return "note " + qv::MyUtil::GetLocalizeTextWithKey(key); }
  // Long enough for the stand-in's advertisement to end.
  void WatchAd() { RunSeconds(engine::Ads::kStandInSeconds + 0.5); }
};

}  // namespace shopstest
