/*
 * Shows how the running daily quest stands on a lobby button. AddTo builds the mark and the
 * progress bubble, both hidden, and Start launches two routines: one keeps testing the goal, the
 * other decides once whether to open the bubble. Both read the quest from the UserMgr record, and
 * the first closes the bubble once the goal is reached.
 */
#include "meta/QuestIcon.h"

#include <cmath>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "core/UserMgr.h"
#include "engine/ui/Format.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "meta/MyQuestData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {
constexpr int kMarkDepth = 40;

// Looked up afresh at each use, as the result is null while there is no UserMgr.
const MyQuestData* Quest() {
  const UserMgr* owner = UserMgr::Singleton.Get();
  return owner != nullptr ? &owner->_QVUserData._MyQuestData : nullptr;
}
}  // namespace

void QuestIcon::Start() {
  StartRoutine("WatchGoal", WatchGoal());
  StartRoutine("ShowProgress", ShowProgress());
}

engine::Routine QuestIcon::WatchGoal() {
  while (true) {
    const MyQuestData* quest = Quest();
    // A goal of 0 is left out, since 0 >= 0 would light the mark without a quest.
    if (quest != nullptr && quest->_Goal != 0) {
      const bool reached = quest->_CurrentValue >= quest->_Goal;
      // Set on each pass, so the mark also goes out when a new quest starts below its goal.
      if (engine::GameObject* mark = _Alert.Get()) mark->SetActive(reached);
      if (engine::GameObject* bubble = _CurrentAlert.Get(); bubble != nullptr && reached)
        bubble->SetActive(false);
    }
    co_await engine::WaitSeconds(kWatchSeconds);
  }
}

engine::Routine QuestIcon::ShowProgress() {
  // Tested after the wait: a new game's first quest is made after the lobby's objects start.
  co_await engine::WaitSeconds(kBubbleSeconds);
  const MyQuestData* quest = Quest();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  engine::GameObject* bubble = _CurrentAlert.Get();
  if (quest == nullptr || config == nullptr || bubble == nullptr ||
      quest->_CompleteQuestCount >= config->_DailyQuestCount || quest->_Goal <= 0 ||
      quest->_CurrentValue >= quest->_Goal)
    co_return;
  bubble->SetActive(true);
  float share = static_cast<float>(quest->_CurrentValue) / static_cast<float>(quest->_Goal);
  if (engine::Transform* bar = bubble->GetTransform().Find("Progress")) {
    if (auto* progress = bar->GetGameObject().GetComponent<engine::ProgressBar>()) {
      progress->SetValue(share);
      // Read back so the label matches what the bar holds; 3 of 4 is 0.75, written as 75%.
      share = progress->Value();
    }
  }
  if (engine::Transform* percent = bubble->GetTransform().Find("Percent")) {
    if (auto* label = percent->GetGameObject().GetComponent<engine::Label>())
      label->SetText(engine::Format::N0(share * 100.0f) + "%");
  }
}

QuestIcon& QuestIcon::AddTo(engine::GameObject& button) {
  auto& icon = button.AddComponent<QuestIcon>();
  engine::GameObject& mark =
      TemplateParts::Picture(button, "Alert", "Badge_Red", kMarkDepth, {24, 24}).GetGameObject();
  mark.GetTransform().SetLocalPosition({80, 24, 0});
  TemplateParts::Text(mark, "Mark", "!", kMarkDepth + 1, {}, {24, 24});
  mark.SetActive(false);
  icon._Alert = &mark;
  // Beside the button rather than on it, so the button's caption stays its own.
  engine::GameObject* parent =
      button.GetTransform().Parent() != nullptr ? &button.GetTransform().Parent()->GetGameObject() : &button;
  engine::GameObject& bubble =
      TemplateParts::Picture(*parent, "QuestProgress", "Bubble_BG", kMarkDepth, {120, 44}).GetGameObject();
  const engine::Vector3 at = button.GetTransform().LocalPosition();
  // Under the button's parent the bubble needs the button's own offset: a button at (100, -200)
  // gets its bubble at (100, -140). Without a parent it hangs on the button itself, so (0, 60) is
  // enough.
  bubble.GetTransform().SetLocalPosition(parent == &button ? engine::Vector3{0, 60, 0}
                                                           : engine::Vector3{at.x, at.y + 60, at.z});
  // ShowProgress finds this bar and the label below by the names "Progress" and "Percent".
  engine::GameObject& bar = engine::GameObject::Create("Progress", &bubble);
  auto& progress = bar.AddComponent<engine::ProgressBar>();
  TemplateParts::Picture(bar, "Back", "Progress_Back", kMarkDepth + 1, {100, 10},
                         engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
  progress.foreground = &TemplateParts::Picture(bar, "Fill", "Progress_Fill", kMarkDepth + 2, {100, 10});
  bar.GetTransform().SetLocalPosition({0, -12, 0});
  TemplateParts::Text(bubble, "Percent", "", kMarkDepth + 3, {0, 8}, {100, 24});
  bubble.SetActive(false);
  icon._CurrentAlert = &bubble;
  return icon;
}

}  // namespace qv
