/*
 * Runs what surrounds a mini-game: a lobby list spends a key and loads the scene, the scene
 * manager puts the chosen game's screen under its main UI, and shared helpers draw and grant
 * prizes and close a play. The chosen code is static, so it survives the scene change from the
 * list to the manager. Prizes change the player record at once, but the record is saved when a
 * screen is made and at game over. A prize is known by its child's name from building to granting,
 * so those names must stay in step.
 */
#include "meta/MiniGameMgr.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/AlertType.h"
#include "core/AutoHide.h"
#include "core/MyAudioMgr.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "engine/object/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRoot.h"
#include "meta/CurrentKeyUI.h"
#include "meta/DiceGameUI.h"
#include "meta/LineGameUI.h"
#include "online/MyLeaderBoard.h"

namespace qv {

namespace {

constexpr int kListDepth = 330;
constexpr int kScreensDepth = 100;
constexpr float kCollectSeconds = 0.5f;
constexpr std::string_view kNoKey = "NoKey_01";
constexpr std::string_view kCoinPrizeText = "X100";
constexpr float kWaitSeconds = 1.0f;

engine::GameObject* PrizeItem(engine::GameObject& holder) {
  engine::Transform* item = holder.GetTransform().Find("Item");
  return item ? &item->GetGameObject() : nullptr;
}

void SetAnimatorOn(engine::GameObject& item, bool on) {
  if (auto* animator = item.GetComponent<engine::Animator>()) animator->SetEnabled(on);
}

void Sound(std::string_view name) {
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlaySound(name);
}

}  // namespace

int MiniGamePrize::Draw(engine::GameObject& holder) {
  engine::GameObject* item = PrizeItem(holder);
  // The ticket values serve as child indices, so with fewer children than weights GetChild could
  // be asked for one that does not exist.
  if (!item || item->GetTransform().ChildCount() != static_cast<int>(kWeights.size())) {
    engine::Log::Error("MiniGamePrize: " + holder.Name() + " has no \"Item\" with five prizes");
    return -1;
  }
  // A reused holder may still have the collect animation on from its last prize; it must be off
  // before a new one shows.
  SetAnimatorOn(*item, false);
  std::vector<int> pool;
  // Each index goes in as often as its weight, 70 zeros, 10 ones, 10 twos, 5 threes and 2 fours,
  // so one even pick gives the first child a chance of 70 in 97, about 72 percent.
  for (std::size_t index = 0; index < kWeights.size(); ++index)
    pool.insert(pool.end(), static_cast<std::size_t>(kWeights[index]), static_cast<int>(index));
  SimpleScript::ShuffleList(pool);
  int shown = pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
  for (int index = 0; index < item->GetTransform().ChildCount(); ++index)
    item->GetTransform().GetChild(index)->GetGameObject().SetActive(index == shown);
  engine::GameObject& child = item->GetTransform().GetChild(shown)->GetGameObject();
  // Once the cash count has passed the cap, a cash draw becomes child 0, which MakeItem makes the
  // coin; shown changes with it, so the caller is told what is on screen.
  if (MiniGameMgr::_GetCash > kCashCap && child.Name() == kCash) {
    child.SetActive(false);
    item->GetTransform().GetChild(0)->GetGameObject().SetActive(true);
    shown = 0;
  }
  return shown;
}

std::int32_t MiniGamePrize::CoinAmount(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != 'X') digits += c;
  std::int32_t amount = 0;
  const char* end = digits.data() + digits.size();
  // from_chars throws nothing and stops at the first character it cannot use, so the end check
  // rejects trailing text: "X100" gives 100, while "X1,000" stops at the comma and gives 0. Empty
  // text, a value beyond 32 bits and a negative one also give 0.
  auto [at, error] = std::from_chars(digits.data(), end, amount);
  if (error != std::errc() || at != end || amount < 0) {
    engine::Log::Warning("MiniGamePrize: the coin prize \"" + std::string(text) + "\" holds no amount");
    return 0;
  }
  return amount;
}

// The kind is compared with the prize names that MakeItem gives the children; an unknown kind
// changes nothing in the record, yet sound and animation still play. prize is the holder of
// "Item", not the won child.
void MiniGamePrize::Grant(std::string_view kind, engine::GameObject& prize,
                          const engine::Label* amountLabel) {
  if (UserMgr* owner = UserMgr::Singleton.Get()) {
    if (kind == kCoin) {
      owner->AddCoin(CoinAmount(amountLabel ? amountLabel->Text() : std::string_view{}));
    } else if (kind == kCash) {
      // Draw reads this count for its cap, so it goes up on a granted cash prize, not on a shown
      // one.
      ++MiniGameMgr::_GetCash;
      owner->AddCash(1);
    } else if (kind == kAutoKey) {
      owner->AddItemToInventory(kAutoKeyCode, 1);
    } else if (kind == kBP) {
      owner->AddItemToInventory(kBPCode, 1);
    } else if (kind == kPotion) {
      owner->AddItemToInventory(kPotion, 1);
    }
  }
  Sound(kGetSound);
  if (engine::GameObject* item = PrizeItem(prize)) SetAnimatorOn(*item, true);
}

engine::GameObject& MiniGamePrize::MakeItem(engine::GameObject& holder, int depth, bool touchable) {
  engine::GameObject& item = engine::GameObject::Create("Item", &holder);
  auto& collect = item.AddComponent<engine::Animator>();
  collect.AddState("Collect", kCollectSeconds);
  collect.SetDefaultState("Collect");
  collect.SetEnabled(false);
  struct Kind {
    std::string_view name;
    std::string_view sprite;
    std::string caption;
  };
  // The order is tied to kWeights by index: swapping two rows here swaps their odds, and the first
  // row is also what a capped cash draw falls back to.
  const Kind kinds[] = {{kCoin, "Coin_Icon", std::string(kCoinPrizeText)},
                        {kCash, "Cash_Icon", "X1"},
                        {kAutoKey, "AutoKey_Icon", MyUtil::GetLocalizeTextWithKey("MiniGame_Prize_AutoKey")},
                        {kBP, "BP_Icon", MyUtil::GetLocalizeTextWithKey("MiniGame_Prize_BP")},
                        {kPotion, "Potion_Icon", MyUtil::GetLocalizeTextWithKey("MiniGame_Prize_Potion")}};
  for (const Kind& kind : kinds) {
    engine::GameObject& prize = engine::GameObject::Create(std::string(kind.name), &item);
    TemplateParts::Picture(prize, "Icon", std::string(kind.sprite), depth, {48, 48});
    TemplateParts::Text(prize, "Label", kind.caption, depth + 1, {0, -34}, {120, 28});
    if (!touchable) continue;  // only the line game's walker collects by touch
    auto& touch = prize.AddComponent<engine::BoxCollider>();
    touch.SetSize({48, 48, 48});
    touch.SetIsTrigger(true);
  }
  return item;
}

MiniGameScreen::Parts MiniGameScreen::Build(engine::GameObject& ui, int panelDepth) {
  Parts parts;
  TemplateParts::Text(ui, "PointTitle", MyUtil::GetLocalizeTextWithKey("MiniGame_Point_01"), 3, {-80, 250},
                      {160, 30});
  parts.point = &TemplateParts::Text(ui, "Point", "0", 3, {80, 250}, {160, 30});
  TemplateParts::Text(ui, "BestTitle", MyUtil::GetLocalizeTextWithKey("MiniGame_Best_01"), 3, {-80, 210},
                      {160, 30});
  parts.best = &TemplateParts::Text(ui, "Best", "0", 3, {80, 210}, {160, 30});

  engine::GameObject& over = TemplateParts::Screen("GameOverUI", panelDepth);
  over.GetTransform().SetParent(&ui.GetTransform(), false);
  TemplateParts::Backdrop(over, 0);
  TemplateParts::Text(over, "Title", MyUtil::GetLocalizeTextWithKey("MiniGame_GameOver_01"), 2, {0, 100},
                      {400, 50});
  parts.tryAgain = &TemplateParts::CaptionButton(over, "TryAgain", "MiniGame_TryAgain_01", 3, {-120, -40});
  parts.lobby = &TemplateParts::CaptionButton(over, "Lobby", "MiniGame_Lobby_01", 3, {120, -40});
  over.SetActive(false);
  parts.gameOver = &over;

  engine::GameObject& wait = TemplateParts::Backdrop(ui, 8);
  wait.SetName("Wait");
  wait.AddComponent<AutoHide>()._Time = kWaitSeconds;
  wait.SetActive(false);
  parts.wait = &wait;
  return parts;
}

// best is the caller's own variable, so the game sees the new value at once. An equal score is not
// a new best: with best 50, a 50 writes nothing and a 51 is stored. The leaderboard, looked up on
// the game's object, gets the score of a worse play too.
void MiniGameScreen::GameOver(engine::Component& game, std::int32_t point, std::int32_t& best,
                              std::string_view bestKey, engine::Label* bestLabel, engine::GameObject* panel) {
  if (point > best) {
    best = point;
    engine::Prefs::SetInt(bestKey, point);
    if (bestLabel) bestLabel->SetText(engine::Format::N0(best));
  }
  if (auto* board = game.GetComponent<MyLeaderBoard>()) board->SetScore(point);
  if (panel) panel->SetActive(true);
  Sound("Err_01");
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void MiniGameMgr::Awake() { Singleton = this; }

void MiniGameMgr::Start() {
  // The count is static and would otherwise carry over from the last visit to the scene.
  _GetCash = 0;
  MakeUI();
  if (MyAudioMgr* audio = MyAudioMgr::instance.Get()) audio->PlayMusic(kMusic);
}

void MiniGameMgr::OnDestroy() {
  // Cleared only when it still points here, so a manager that has since taken the place stays
  // registered.
  if (Singleton.Get() == this) Singleton.Reset();
}

// Picks template and title by the static code. An unknown code leaves path empty, so a warning is
// logged and no screen is made, but the save at the end still runs.
void MiniGameMgr::MakeUI() {
  engine::GameObject* root = _MainUI.Get();
  std::string_view path;
  std::string_view title;
  if (_MiniGameCode == kLineGame) {
    path = kLineGamePath;
    title = "MiniGame_Title_1";
  } else if (_MiniGameCode == kDiceGame) {
    path = kDiceGamePath;
    title = "MiniGame_Title_2";
  } else {
    engine::Log::Warning("MiniGameMgr: no game is called \"" + _MiniGameCode + "\"");
  }
  if (!path.empty() && root) {
    SimpleScript::MakeObjectWithParent(path, root);
    if (engine::Label* label = _TitleLabel.Get()) label->SetText(MyUtil::GetLocalizeTextWithKey(title));
  }
  if (UserMgr* owner = UserMgr::Singleton.Get()) owner->SaveUserData();
}

void MiniGameMgr::Restart() {
  UserMgr* owner = UserMgr::Singleton.Get();
  // The key is taken before anything is torn down, so a refused restart leaves the old screen as
  // it was.
  if (!owner || !owner->SubKey(1)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, kNoKey);
    return;
  }
  if (engine::GameObject* root = _MainUI.Get()) {
    // From the last child to the first, so that a child leaving the list cannot shift the index of
    // one still to be visited.
    for (int index = root->GetTransform().ChildCount() - 1; index >= 0; --index)
      engine::Destroy(&root->GetTransform().GetChild(index)->GetGameObject());
  }
  if (engine::GameObject* panel = _RestartUI.Get()) {
    panel->SetActive(false);
    panel->SetActive(true);
  }
  // Reset before MakeUI, so that prizes drawn while the new screen is set up are already measured
  // against a fresh count.
  _GetCash = 0;
  MakeUI();
  if (CurrentKeyUI* keys = CurrentKeyUI::Singleton.Get()) keys->ShowKeyCount();
}

void MiniGameMgr::Build(engine::Scene&) {
  TemplateParts::MainCamera();

  engine::GameObject& ui = engine::UiRoot::Create("UI Root").GetGameObject();
  // Title and key display sit outside "MainUI", whose children Restart destroys, so they last from
  // play to play.
  engine::GameObject& restart = engine::GameObject::Create("RestartUI", &ui);
  engine::Label& title = TemplateParts::Text(restart, "Title", "", 2, {0, 320}, {600, 50});
  CurrentKeyUI::Place(restart, {460, 320});
  engine::GameObject& screens = engine::GameObject::Create("MainUI", &ui);
  screens.AddComponent<engine::Panel>().SetDepth(kScreensDepth);

  MiniGameMgr& mgr = engine::GameObject::Create("MiniGameMgr").AddComponent<MiniGameMgr>();
  mgr._MainUI = &screens;
  mgr._TitleLabel = &title;
  mgr._RestartUI = &restart;
}

void MiniGameMgr::RegisterScene() {
  // nullopt says that no mini-game manager is alive, which is different from a live manager whose
  // _MainUI is null.
  MyUtil::RegisterMainUI(MyUtil::MainUIOwner::MiniGameMgr, []() -> std::optional<engine::GameObject*> {
    if (MiniGameMgr* mgr = Singleton.Get()) return mgr->_MainUI.Get();
    return std::nullopt;
  });
  MiniGameList::RegisterTemplates();
  DiceGameUI::RegisterTemplates();
  LineGameUI::RegisterTemplates();
  engine::SceneManager::Register(std::string(kSceneName), Build);
}

void MiniGameList::TouchGameList(engine::GameObject* entry) {
  if (!entry) return;
  UserMgr* owner = UserMgr::Singleton.Get();
  if (!owner || !owner->SubKey(1)) {
    MyUtil::ShowAlertWithLocalizeKey(AlertType::Red, kNoKey);
    return;
  }
  // Set before the load, since the new scene's manager reads the code in Start; the entry's object
  // name is the code itself.
  MiniGameMgr::_MiniGameCode = entry->Name();
  MyUtil::LoadSceneWithLoading(MiniGameMgr::kSceneName);
}

void MiniGameList::TouchClose() { engine::Destroy(&_gameObject()); }

void MiniGameSlot::Start() { ShowNum(); }

void MiniGameSlot::ShowNum() {
  engine::Label* label = _NumLabel.Get();
  if (!label) return;
  label->SetText(std::to_string(GetTransform().GetSiblingIndex() + 1) + ".");
}

void MiniGameList::RegisterTemplates() {
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("MinigameList", kListDepth);
    auto& list = root.AddComponent<MiniGameList>();
    TemplateParts::Backdrop(root, 0);
    engine::GameObject& ui = TemplateParts::Picture(root, "UI", "Popup_BG", 1, {600, 420}).GetGameObject();
    TemplateParts::Text(ui, "Title", MyUtil::GetLocalizeTextWithKey("MiniGame_List_01"), 2, {0, 170},
                        {400, 40});
    engine::GameObject& entries = engine::GameObject::Create("List", &ui);
    const std::pair<std::string_view, std::string_view> games[] = {
        {MiniGameMgr::kLineGame, "MiniGame_Title_1"}, {MiniGameMgr::kDiceGame, "MiniGame_Title_2"}};
    float y = 80;
    // Each button is named by its game's code, and that same object is handed to TouchGameList,
    // which reads the name back. The rows go down by 100, at y 80 and -20.
    for (const auto& [code, caption] : games) {
      engine::Button& button = TemplateParts::CaptionButton(entries, std::string(code), caption, 3, {40, y});
      button.onClick.Add(&list, &MiniGameList::TouchGameList, &button.GetGameObject());
      auto& slot = button.GetGameObject().AddComponent<MiniGameSlot>();
      slot._NumLabel = &TemplateParts::Text(button.GetGameObject(), "Num", "", 4, {-160, 0}, {60, 36});
      y -= 100;
    }
    TemplateParts::CaptionButton(ui, "CloseBtn", "Item_Close_01", 3, {0, -160})
        .onClick.Add(&list, &MiniGameList::TouchClose);
    return &root;
  });
}

}  // namespace qv
