/*
 * Builds the game-over scene and runs it from first frame to exit. BuildScene wires a GameOverMgr
 * to its labels, bubbles and a hidden button panel; Start then applies the run's costs, saves,
 * fills the labels, places the hero and starts three independent timed routines. The button leads
 * through GotoLobby and FadeToLobby to GotoLobbyScene, which resets the main scene's data and
 * loads the lobby. Singleton is set in Awake and lets the main-UI lookup find this screen while it
 * exists.
 */
#include "stages/GameOverMgr.h"

#include "battle/MyCharType.h"
#include "battle/Player.h"
#include "battle/PlayerState.h"
#include "core/FIFO.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRoot.h"
#include "shops/CharData.h"
#include "stages/TalkUI.h"

namespace qv {

namespace {

// Both speakers draw from 1 to this number, so raising it needs new texts under the GameOver_Char_
// and GameOver_Master_ keys alike.
constexpr int kTalkLines = 4;
constexpr int kDepth = 20;

// Returns null when the template cannot be made; the talk routines check for that before they set
// a text.
TalkUI* Bubble(engine::GameObject& parent, const char* name, engine::Vector2 at) {
  engine::GameObject* made = SimpleScript::MakeObjectWithParent(TalkUI::kPath, &parent);
  if (!made) return nullptr;
  made->SetName(name);
  made->GetTransform().SetLocalPosition(at);
  return made->GetComponent<TalkUI>();
}

void BuildScene(engine::Scene&) {
  TemplateParts::MainCamera();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  engine::GameObject& mainUI = engine::GameObject::Create("MainUI", &ui);
  engine::GameObject& effectUI = engine::GameObject::Create("EffectUI", &ui);
  // Awake finds this layer by its tag, so it is tagged before the manager is added.
  effectUI.SetTag("EffectUI");
  engine::GameObject& root = engine::GameObject::Create("GameOverMgr");
  GameOverMgr& mgr = root.AddComponent<GameOverMgr>();
  mgr._MainUI = &mainUI;
  mgr._CharPosition = &engine::GameObject::Create("CharPosition");
  TemplateParts::Text(mainUI, "Title", MyUtil::GetLocalizeTextWithKey("GameOver_Title_01"), kDepth, {0, 250},
                      {600, 80});
  mgr._CoinLabel = &TemplateParts::Text(mainUI, "CoinLabel", "0", kDepth, {-200, 320}, {200, 40});
  mgr._CashLabel = &TemplateParts::Text(mainUI, "CashLabel", "0", kDepth, {200, 320}, {200, 40});
  mgr._CharTalkUI = Bubble(mainUI, "CharTalk", {-200, 120});
  mgr._MasterTalkUI = Bubble(mainUI, "MasterTalk", {200, 120});
  engine::GameObject& panel = engine::GameObject::Create("UI", &mainUI);
  TemplateParts::CaptionButton(panel, "LobbyBtn", "GameOver_Lobby_01", kDepth + 1, {0, -250})
      .onClick.Add(&mgr, &GameOverMgr::GotoLobby);
  // Stays hidden until ShowUI switches it on.
  panel.SetActive(false);
  mgr._UI = &panel;
}

}  // namespace

void GameOverMgr::Awake() {
  Singleton = this;
  _EffectUI = engine::GameObject::FindWithTag("EffectUI");
}

void GameOverMgr::OnDestroy() {
  // Clears the reference only if it still points here, so a manager that has since taken it over
  // in its own Awake is not dropped.
  if (Singleton.Get() == this) Singleton.Reset();
}

void GameOverMgr::Start() {
  engine::Time::timeScale = 1.0f;
  // Both calls come before ShowTopInfo as well as the save, so the labels are read from the data
  // after these changes.
  MyUtil::EquipItemBuffDown(false);
  MyUtil::MinusFreePetValue();
  // The costs of the fall, and what the run picked up, are kept even if the game is killed here.
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
  ShowTopInfo();
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, _EffectUI.Get()))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeIn;
  MakeCharObj();
  StartRoutine("CharTalk", CharTalk());
  StartRoutine("MasterTalk", MasterTalk());
  StartRoutine("ShowUI", ShowUI());
}

void GameOverMgr::ShowTopInfo() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner) return;
  if (_CoinLabel) _CoinLabel->SetText(SimpleScript::GetNumberComma(owner->_QVUserData._Coin));
  if (_CashLabel) _CashLabel->SetText(SimpleScript::GetNumberComma(owner->_QVUserData._Cash));
}

// Without a current hero, or a template with a Player on it, this returns early and the rest of
// the screen carries on. A code of "Char_01" loads "Character/MyChar/Char_01".
void GameOverMgr::MakeCharObj() {
  std::shared_ptr<CharData> hero = MyUtil::GetCurrentCharData();
  if (!hero) return;
  _MyChar =
      SimpleScript::MakeObjectWithParent("Character/MyChar/" + hero->GetCharCode(), _CharPosition.Get());
  Player* figure = _MyChar ? _MyChar->GetComponent<Player>() : nullptr;
  if (!figure) return;
  figure->SetCharDataWithCharType(hero, MyCharType::Player);
  figure->SetGo(false);
  figure->SetJustSprite();
  figure->PlayAni(PlayerState::Cry);
}

// Each speaker draws its own delay, so the two bubbles rarely fill together. The number is not
// padded: a draw of 3 reads "GameOver_Char_3".
engine::Routine GameOverMgr::CharTalk() {
  co_await engine::WaitSeconds(engine::Random::Range(0.1f, 1.0f));
  const std::string key = "GameOver_Char_" + std::to_string(engine::Random::RangeInclusive(1, kTalkLines));
  if (TalkUI* bubble = _CharTalkUI.Get()) bubble->SetText(MyUtil::GetLocalizeTextWithKey(key));
}

engine::Routine GameOverMgr::MasterTalk() {
  co_await engine::WaitSeconds(engine::Random::Range(0.1f, 1.0f));
  const std::string key = "GameOver_Master_" + std::to_string(engine::Random::RangeInclusive(1, kTalkLines));
  if (TalkUI* bubble = _MasterTalkUI.Get()) bubble->SetText(MyUtil::GetLocalizeTextWithKey(key));
}

engine::Routine GameOverMgr::ShowUI() {
  // One second is the longest delay the talk routines can draw, so the button is not due before
  // either line.
  co_await engine::WaitSeconds(1.0f);
  if (_UI) _UI->SetActive(true);
}

void GameOverMgr::GotoLobby() {
  // Set once and never cleared, so repeated presses cannot start a second fade and a second scene
  // load.
  if (leaving_) return;
  leaving_ = true;
  StartRoutine("FadeToLobby", FadeToLobby());
}

engine::Routine GameOverMgr::FadeToLobby() {
  if (engine::GameObject* fade = SimpleScript::MakeObjectWithParent(FIFO::kPath, _EffectUI.Get()))
    if (auto* fifo = fade->GetComponent<FIFO>()) fifo->_Type = FIFOType::FadeOut;
  // The wait runs even if no fade could be made, so the lobby is still reached.
  co_await engine::WaitSeconds(1.0f);
  GotoLobbyScene();
}

void GameOverMgr::GotoLobbyScene() {
  MyUtil::ResetMainSceneData();
  engine::SceneManager::LoadScene("LobbyScene");
}

void GameOverMgr::RegisterScene() {
  engine::SceneManager::Register(kSceneName, BuildScene);
  // Evaluated on each lookup: an empty optional means no game-over manager exists, which is
  // distinct from a manager whose _MainUI is null.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::GameOverMgr, []() -> std::optional<engine::GameObject*> {
    if (!Singleton) return std::nullopt;
    return Singleton->_MainUI.Get();
  });
}

}  // namespace qv
