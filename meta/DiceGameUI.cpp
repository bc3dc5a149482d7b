/*
 * Plays the high-or-low game turn by turn through named routines. GameStart draws the opponent's
 * number and starts both rolls, and ShowEnemyDice lifts the lock once that number is shown.
 * TouchBtn then takes the bet, draws the player's number and has CheckResult start Win, Lose or
 * Draw. Win and Draw lead back to GameStart, Lose to GameOver. The numbers are drawn first and the
 * dice only act them out, so a change to the animation can't alter a result.
 */
#include "meta/DiceGameUI.h"

#include <algorithm>
#include <string>

#include "core/MainBtn.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/object/Resources.h"
#include "engine/random/Random.h"
#include "engine/render/KeyShortcut.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Format.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "meta/MiniGameMgr.h"
#include "online/MyLeaderBoard.h"

namespace qv {

namespace {

constexpr int kPanelDepth = 120;
constexpr int kMinTotal = 2;
constexpr int kMaxTotal = 20;
constexpr float kMinFaceSeconds = 0.01f;
constexpr float kMaxFaceSeconds = 0.05f;
constexpr float kRevealSeconds = 1.0f;
constexpr float kDrawSeconds = 0.75f;
// Longer than kRewardSeconds, so the paid holder is out of the queue and its replacement in before
// the next turn starts.
constexpr float kWinSeconds = 2.0f;
constexpr float kLoseSeconds = 1.0f;
constexpr float kRewardSeconds = 1.0f;
constexpr const char* kRolling = "??";

// Null when the die is gone or has no "Num" child; the callers then show nothing.
engine::Transform* Faces(const engine::Ref<engine::GameObject>& die) {
  engine::GameObject* object = die.Get();
  return object ? object->GetTransform().Find("Num") : nullptr;
}

void ShowFace(const engine::Ref<engine::GameObject>& die, int face, bool shown) {
  // An index beyond the children is skipped, so a die with fewer faces stays blank instead of
  // failing.
  engine::Transform* faces = Faces(die);
  if (faces && face >= 0 && face < faces->ChildCount())
    faces->GetChild(face)->GetGameObject().SetActive(shown);
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (engine::Label* l = label.Get()) l->SetText(std::move(text));
}

// One step of a roll: a random face on each die for a moment.
engine::Routine FlashRandomFaces(const std::array<engine::Ref<engine::GameObject>, 2>& dice) {
  // Both indices are kept across the wait so that exactly these faces are hidden again. The dice
  // come by reference, so the array must outlive the routine; both callers pass a member.
  const int a = engine::Random::Range(0, DiceGameUI::kFaces);
  const int b = engine::Random::Range(0, DiceGameUI::kFaces);
  ShowFace(dice[0], a, true);
  ShowFace(dice[1], b, true);
  co_await engine::WaitSeconds(engine::Random::Range(kMinFaceSeconds, kMaxFaceSeconds));
  ShowFace(dice[0], a, false);
  ShowFace(dice[1], b, false);
}

}  // namespace

// The template fills the holder through MakeItem before it adds this component, so the prizes
// exist when one is drawn.
void RewardItem::Awake() { MiniGamePrize::Draw(_gameObject()); }

// Two dice can't show less than 2 or more than 20, but the numbers behind them start at 1, and one
// replaced in TouchBtn can be 0 or as high as 39. Only the display is clamped: 1 shows as 2, 25 as
// 20.
std::int32_t DiceGameUI::ShownTotal(std::int32_t total) { return std::clamp(total, kMinTotal, kMaxTotal); }

std::array<int, 2> DiceGameUI::FacesOf(std::int32_t total) {
  // Uniform pairs kept only when they fit are uniform over the fitting first faces.
  const int sum = ShownTotal(total) - kMinTotal;
  // A face index is one below its printed number, so a total of 12 leaves a sum of 10. The first
  // index then runs from max(0, 10 - 9) = 1 to min(9, 10) = 9, which keeps the second, 10 - first,
  // between 1 and 9 as well.
  const int first =
      engine::Random::RangeInclusive(std::max(0, sum - (kFaces - 1)), std::min(kFaces - 1, sum));
  return {first, sum - first};
}

void DiceGameUI::Start() {
  if (engine::Transform* wait = GetTransform().Find("UI/Wait")) wait->GetGameObject().SetActive(true);
  MakeRewardSlot();
  _LocalBestPoint = engine::Prefs::GetInt(kBestKey, 0);
  ShowBest();
  ShowPoint();
  GameStart();
}

void DiceGameUI::ShowBest() { SetText(_LocalBestLabel, engine::Format::N0(_LocalBestPoint)); }
void DiceGameUI::ShowPoint() { SetText(_PointLabel, engine::Format::N0(_Point)); }

void DiceGameUI::SetBetMarks(bool up, bool low) {
  engine::GameObject* marks = _ResultObj.Get();
  // Child 0 is the high mark and child 1 the low one, in the order the template makes them.
  if (!marks || marks->GetTransform().ChildCount() < 2) return;
  marks->GetTransform().GetChild(0)->GetGameObject().SetActive(up);
  marks->GetTransform().GetChild(1)->GetGameObject().SetActive(low);
}

void DiceGameUI::HideFaces(const std::array<engine::Ref<engine::GameObject>, 2>& dice) {
  for (const auto& die : dice)
    if (engine::Transform* faces = Faces(die))
      for (int face = 0; face < faces->ChildCount(); ++face)
        faces->GetChild(face)->GetGameObject().SetActive(false);
}

void DiceGameUI::ShowFaces(const std::array<engine::Ref<engine::GameObject>, 2>& dice,
                           std::array<int, 2> faces) {
  // A roll stopped during its wait leaves its random faces on, so all are cleared before the final
  // pair.
  HideFaces(dice);
  ShowFace(dice[0], faces[0], true);
  ShowFace(dice[1], faces[1], true);
}

void DiceGameUI::MakeRewardSlot() {
  engine::Grid* grid = _RewardList.Get();
  if (!grid) return;
  // An empty queue gets its full ten; otherwise a single holder is added to replace the paid one.
  const int count = grid->GetTransform().ChildCount() == 0 ? kQueueLength : 1;
  for (int i = 0; i < count; ++i) SimpleScript::MakeObjectWithParent(kRewardPath, &grid->GetGameObject());
  grid->SetEnabled(true);
  grid->repositionNow = true;
}

void DiceGameUI::GameStart() {
  SetBetMarks(false, false);
  _EnemyDiceValue = engine::Random::RangeInclusive(1, kMaxTotal);
  // One turn in five draws again from 8 to 12, where the two bets are close to even: against 10,
  // ten rolls are higher and nine lower.
  if (engine::Random::Range(0, 5) == 0) _EnemyDiceValue = engine::Random::RangeInclusive(8, 12);
  _MyDiceValue = 0;
  StartRoutine("ShowEnemyDice", ShowEnemyDice(_EnemyDiceValue));
  StartRoutine("RollingMyDice", RollingMyDice());
}

engine::Routine DiceGameUI::ShowEnemyDice(std::int32_t total) {
  if (engine::GameObject* lock = _LockObj.Get()) lock->SetActive(true);
  SetText(_EnemyDiceNumLabel, kRolling);
  HideFaces(_EnemyDice);
  // 20 to 39 flashes of 0.01 to 0.05 seconds each, so the waits add up to between 0.2 and 2
  // seconds.
  const int steps = engine::Random::Range(20, 40);
  for (int step = 0; step < steps; ++step) co_await FlashRandomFaces(_EnemyDice);
  ShowFaces(_EnemyDice, FacesOf(total));
  SetText(_EnemyDiceNumLabel, std::to_string(ShownTotal(total)));
  // Only this line lifts the lock. It comes after the total is shown, so no bet is taken before
  // the player can see what to beat.
  if (engine::GameObject* lock = _LockObj.Get()) lock->SetActive(false);
}

// Has no end of its own. ShowMyDice stops it by the name GameStart started it under, so the two
// strings must match.
engine::Routine DiceGameUI::RollingMyDice() {
  SetText(_MyDiceNumLabel, kRolling);
  HideFaces(_MyDice);
  while (true) co_await FlashRandomFaces(_MyDice);
}

void DiceGameUI::TouchBtn(engine::GameObject* control) {
  // The lock covers the bet buttons for a touch; a key reaches them through it.
  if (engine::GameObject* lock = _LockObj.Get(); lock && lock->ActiveSelf()) return;
  // Any control not named "Up", a null one included, bets low.
  _IsUp = control && control->Name() == kUp;
  SetBetMarks(_IsUp, !_IsUp);
  _MyDiceValue = engine::Random::RangeInclusive(1, kMaxTotal);
  // One bet in fifty has its number replaced, to the player's disadvantage. With 7 to beat, a high
  // bet gets 0 to 6 and loses; a low bet gets 7 to 13, which is a draw on 7 and a loss above it.
  if (engine::Random::Range(0, 50) == 0) {
    _MyDiceValue = _IsUp ? engine::Random::Range(0, _EnemyDiceValue)
                         : engine::Random::Range(_EnemyDiceValue, 2 * _EnemyDiceValue);
  }
  StartRoutine("ShowMyDice", ShowMyDice(_MyDiceValue));
  // The outcome is settled in the same touch, so the waits in Win, Lose and Draw run alongside the
  // reveal, not after it.
  CheckResult();
}

engine::Routine DiceGameUI::ShowMyDice(std::int32_t total) {
  // Still on when this routine ends, so no second bet is taken in the same turn. The next turn's
  // ShowEnemyDice lifts it; a loss starts no next turn, and it stays on.
  if (engine::GameObject* lock = _LockObj.Get()) lock->SetActive(true);
  StopRoutine("RollingMyDice");
  ShowFaces(_MyDice, FacesOf(total));
  SetText(_MyDiceNumLabel, std::to_string(ShownTotal(total)));
  co_await engine::WaitSeconds(kRevealSeconds);
}

// Compares the raw numbers, not the clamped totals on the dice. With 9 against the player's 14, a
// high bet wins and a low one loses.
void DiceGameUI::CheckResult() {
  if (_EnemyDiceValue == _MyDiceValue) {
    StartRoutine("Draw", Draw());
  } else if (_EnemyDiceValue < _MyDiceValue) {
    StartRoutine(_IsUp ? "Win" : "Lose", _IsUp ? Win() : Lose());
  } else {
    StartRoutine(_IsUp ? "Lose" : "Win", _IsUp ? Lose() : Win());
  }
}

// Leaves the score and the prize queue as they are.
engine::Routine DiceGameUI::Draw() {
  ShowPoint();
  co_await engine::WaitSeconds(kDrawSeconds);
  GameStart();
}

engine::Routine DiceGameUI::Win() {
  ++_Point;
  ShowPoint();
  // Runs as a routine of its own, so its one-second wait falls inside the two-second pause instead
  // of adding to it.
  StartRoutine("GetReward", GetReward());
  co_await engine::WaitSeconds(kWinSeconds);
  GameStart();
}

engine::Routine DiceGameUI::Lose() {
  ShowPoint();
  co_await engine::WaitSeconds(kLoseSeconds);
  GameOver();
}

engine::Routine DiceGameUI::GetReward() {
  engine::Grid* grid = _RewardList.Get();
  if (!grid || grid->GetTransform().ChildCount() == 0) co_return;
  engine::GameObject& holder = grid->GetTransform().GetChild(0)->GetGameObject();
  engine::Transform* item = holder.GetTransform().Find("Item");
  engine::GameObject* shown = nullptr;
  // The prize is the child that is active, and its name is what Grant receives. If several are
  // active the last one counts; if none is, nothing is granted but the holder is still used up.
  if (item)
    for (int i = 0; i < item->GetTransform().ChildCount(); ++i)
      if (item->GetChild(i)->GetGameObject().ActiveSelf()) shown = &item->GetChild(i)->GetGameObject();
  if (shown) MiniGamePrize::Grant(shown->Name(), holder, holder.GetComponentInChildren<engine::Label>());
  // The holder may be destroyed during the wait, so it is fetched again through this reference
  // afterwards.
  engine::Ref<engine::GameObject> paid = &holder;
  co_await engine::WaitSeconds(kRewardSeconds);
  if (engine::GameObject* gone = paid.Get()) {
    // Out of the queue at once: the next turn pays the next holder.
    gone->GetTransform().SetParent(nullptr);
    engine::Destroy(gone);
  }
  // Must follow the detach: the child count then leaves out the paid holder, so ten become nine
  // and one is added.
  MakeRewardSlot();
}

void DiceGameUI::GameOver() {
  SetBetMarks(false, false);
  MiniGameScreen::GameOver(*this, _Point, _LocalBestPoint, kBestKey, _LocalBestLabel.Get(),
                           _GameOverUI.Get());
}

void DiceGameUI::TouchTryAgain() {
  if (MiniGameMgr* mgr = MiniGameMgr::Singleton.Get()) mgr->Restart();
}

void DiceGameUI::GotoLobby() { SimpleScript::LoadScene(MainBtn::kLobbyScene); }

namespace {

std::array<engine::Ref<engine::GameObject>, 2> Pair(engine::GameObject& parent, std::string name, float x,
                                                    float y) {
  std::array<engine::Ref<engine::GameObject>, 2> dice;
  for (int d = 0; d < 2; ++d) {
    engine::GameObject& die =
        TemplateParts::Picture(parent, name + "_" + std::to_string(d + 1), "Dice_BG", 3, {80, 80})
            .GetGameObject();
    die.GetTransform().SetLocalPosition({x + 100.0f * static_cast<float>(d), y, 0});
    engine::GameObject& faces = engine::GameObject::Create("Num", &die);
    for (int face = 0; face < DiceGameUI::kFaces; ++face) {
      // ShowFace goes by child index, so the order of creation matters: child 0 prints "1" and
      // child 9 prints "10".
      engine::GameObject& shown = TemplateParts::Text(faces, "Face_" + std::to_string(face + 1),
                                                      std::to_string(face + 1), 4, {}, {70, 70})
                                      .GetGameObject();
      shown.SetActive(false);
    }
    dice[static_cast<std::size_t>(d)] = &die;
  }
  return dice;
}

}  // namespace

void DiceGameUI::RegisterTemplates() {
  engine::Resources::Register(std::string(kRewardPath), [] {
    engine::GameObject& holder = engine::GameObject::Create("RewardItem");
    MiniGamePrize::MakeItem(holder, 5, false);
    holder.AddComponent<RewardItem>();
    return &holder;
  });
  engine::Resources::Register(std::string(kPath), [] {
    engine::GameObject& root = TemplateParts::Screen("DiceGameUI", kPanelDepth);
    auto& game = root.AddComponent<DiceGameUI>();
    root.AddComponent<MyLeaderBoard>();
    engine::GameObject& ui = engine::GameObject::Create("UI", &root);
    game._EnemyDice = Pair(ui, "EnemyDice", -300, 120);
    game._MyDice = Pair(ui, "MyDice", 200, 120);
    game._EnemyDiceNumLabel = &TemplateParts::Text(ui, "EnemyDiceNum", kRolling, 3, {-250, 20}, {160, 40});
    game._MyDiceNumLabel = &TemplateParts::Text(ui, "MyDiceNum", kRolling, 3, {250, 20}, {160, 40});
    engine::GameObject& marks = engine::GameObject::Create("Result", &ui);
    // Made before the low mark because SetBetMarks goes by position. Both take the same spot, as
    // at most one is shown at a time.
    TemplateParts::Text(marks, "UpMark", MyUtil::GetLocalizeTextWithKey("DiceGame_Up_01"), 4, {250, -30},
                        {160, 30})
        .GetGameObject()
        .SetActive(false);
    TemplateParts::Text(marks, "DownMark", MyUtil::GetLocalizeTextWithKey("DiceGame_Down_01"), 4, {250, -30},
                        {160, 30})
        .GetGameObject()
        .SetActive(false);
    game._ResultObj = &marks;
    // TouchBtn tells the bets apart by the name of the object passed here; under another name than
    // kUp this button would bet low.
    engine::Button& up =
        TemplateParts::CaptionButton(ui, std::string(kUp), "DiceGame_Up_01", 3, {-120, -120});
    up.onClick.Add(&game, &DiceGameUI::TouchBtn, &up.GetGameObject());
    up.GetGameObject().AddComponent<engine::KeyShortcut>(engine::KeyCode::UpArrow);
    engine::Button& down = TemplateParts::CaptionButton(ui, "Down", "DiceGame_Down_01", 3, {120, -120});
    down.onClick.Add(&game, &DiceGameUI::TouchBtn, &down.GetGameObject());
    down.GetGameObject().AddComponent<engine::KeyShortcut>(engine::KeyCode::DownArrow);

    engine::GameObject& rewards = engine::GameObject::Create("RewardList", &ui);
    rewards.GetTransform().SetLocalPosition({-405, -230, 0});
    auto& grid = rewards.AddComponent<engine::Grid>();
    grid.cellWidth = 90;
    grid.cellHeight = 90;
    game._RewardList = &grid;

    // Over the bet buttons while dice are shown; nothing to press behind it.
    engine::GameObject& lock = TemplateParts::Backdrop(ui, 6);
    // Depth 6 lies above the bet buttons' 3, which stops touches; keys are stopped by TouchBtn's
    // own test of the active state.
    lock.SetName("Lock");
    lock.SetActive(false);
    game._LockObj = &lock;

    const MiniGameScreen::Parts parts = MiniGameScreen::Build(ui, kPanelDepth + 10);
    game._PointLabel = parts.point;
    game._LocalBestLabel = parts.best;
    game._GameOverUI = parts.gameOver;
    parts.tryAgain->onClick.Add(&game, &DiceGameUI::TouchTryAgain);
    parts.lobby->onClick.Add(&game, &DiceGameUI::GotoLobby);
    return &root;
  });
}

}  // namespace qv
