/*
 * Runs the secret shop scene once it is built: fills in a missing window start and goods list,
 * plays the first-visit story and the music, and answers the scene's buttons. Screens are opened
 * under _MainUI, which the scene assigns and which other code reaches through the getter that
 * Register hands to MyUtil.
 */
#include "shops/SecretShopMgr.h"

#include <optional>
#include <string>

#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/object/GameObject.h"
#include "engine/scene/StaticReset.h"
#include "items/MyInventoryUI.h"
#include "online/LobbyMainUI.h"
#include "online/LobbyScene.h"
#include "shops/SecretShopUI.h"
#include "stages/StoryUI.h"

namespace qv {

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] { SecretShopMgr::Singleton.Reset(); });
}  // namespace

void SecretShopMgr::Register() {
  (void)kResetRegistered;
  // The getter looks Singleton up at each call, so one registration serves later visits too; no
  // value means that no manager is alive.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::SecretShopMgr, []() -> std::optional<engine::GameObject*> {
    if (SecretShopMgr* mgr = Singleton.Get()) return mgr->_MainUI.Get();
    return std::nullopt;
  });
}

void SecretShopMgr::Awake() { Singleton = this; }

void SecretShopMgr::OnDestroy() {
  // A newer manager that has already taken Singleton keeps it.
  if (Singleton.Get() == this) Singleton.Reset();
}

void SecretShopMgr::Start() {
  UserMgr* owner = UserMgr::Singleton.Get();
  if (owner != nullptr) {
    MySecretShopData& shop = owner->_QVUserData._SecretShopData;
    if (shop._StartTime.empty()) MyUtil::ResetSecretShopStartTime();
    if (shop._GoodsList.empty()) {
      MyUtil::ResetSecretShopGoodsList();
      owner->SaveUserData();
    }
    // The code is marked and saved only after the screen was made, so a story that could not be
    // shown is tried again on the next visit.
    if (!MyUtil::CheckEventCode(kStoryCode) && ShowStory()) {
      MyUtil::AddEventCode(kStoryCode);
      owner->SaveUserData();
    }
  }
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kMusic);
}

bool SecretShopMgr::ShowStory() {
  if (!ScreenCheck::TemplateReady(kStoryPath, "SecretShopMgr")) return false;
  engine::GameObject* story = SimpleScript::MakeObjectWithParent(kStoryPath, _MainUI.Get());
  if (!story) return false;
  // The screen tells nothing until it is given its story.
  if (auto* screen = story->GetComponent<StoryUI>()) screen->SetStoryCode(std::string(kStoryCode));
  return true;
}

void SecretShopMgr::ShowSecretShopUI() {
  SimpleScript::MakeObjectWithParent(SecretShopUI::kPath, _MainUI.Get());
}

void SecretShopMgr::ShowMyInventory() { MyInventoryUI::Toggle(_MyInventory, _MainUI.Get()); }

void SecretShopMgr::TouchShowTalk() { ShowStory(); }

void SecretShopMgr::GotoLobby() {
  LobbyMainUI::_FadeIn = true;
  MyUtil::LoadSceneWithLoading(LobbyScene::kName);
}

}  // namespace qv
