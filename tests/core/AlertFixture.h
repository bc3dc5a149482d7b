#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AlertUI.h"
#include "core/BlockUI.h"
#include "core/MyAudioMgr.h"
#include "core/MyLoadingUI.h"
#include "core/MyUtil.h"
#include "core/SystemAlertUI.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Localization.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/UiRoot.h"

namespace coretest {

// A lobby-like scene: a UI root that GetMainUI answers, the alert templates, the game's texts
// in Korean and a live audio manager.
class AlertTest : public engine::EngineTest {
 protected:
  static inline engine::Ref<engine::GameObject> uiRoot;

  void SetUp() override {
    EngineTest::SetUp();
    qv::MyAudioMgr::RegisterTemplates();
    qv::AlertUI::RegisterTemplates();
    qv::SystemAlertUI::RegisterTemplates();
    qv::BlockUI::RegisterTemplates();
    qv::MyLoadingUI::RegisterTemplates();
    engine::Localization::SetLanguage(engine::Localization::kKorean);
    qv::MyUtil::RegisterMainUI(qv::MyUtil::MainUIOwner::LobbyMainUI,
                               []() -> std::optional<engine::GameObject*> {
                                 if (!uiRoot) return std::nullopt;
                                 return uiRoot.Get();
                               });
    uiRoot = &engine::UiRoot::Create("UI Root").GetGameObject();
    engine::Instantiate(qv::MyAudioMgr::kTemplatePath);
    RunFrames(1);
  }
  void TearDown() override {
    uiRoot.Reset();
    EngineTest::TearDown();
  }

  engine::GameObject& Root() { return *uiRoot; }
  // The shown alerts under the root, in tree order.
  std::vector<qv::AlertUI*> OpenAlerts() { return Root().GetComponentsInChildren<qv::AlertUI>(); }
  static std::string TextOf(const qv::AlertUI& alert) { return alert._TextLabel->Text(); }
};

}  // namespace coretest
