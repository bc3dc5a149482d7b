/*
 * Runs the start count as one routine that rewrites a label and finally destroys its own object.
 */
#include "battle/LeagueCount.h"

#include <string>

#include "core/MyUtil.h"
#include "core/TemplateParts.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/ui/Label.h"

namespace qv {

void LeagueCount::Start() { StartRoutine("Count", Count()); }

engine::Routine LeagueCount::Count() {
  engine::Transform* text = _transform().Find("Label");
  // The label may be missing; the count then keeps its timing without showing anything.
  engine::Label* label = text ? text->GetGameObject().GetComponent<engine::Label>() : nullptr;
  // The fighters are released three seconds after the count appears.
  for (int n = 3; n >= 1; --n) {
    if (label) label->SetText(std::to_string(n));
    co_await engine::WaitSeconds(1.0f);
  }
  if (label) label->SetText(MyUtil::GetLocalizeTextWithKey("LeagueCount_Fight_01"));
  // The call to fight stays for 0.8 s, so the object lives about 3.8 s in all.
  co_await engine::WaitSeconds(0.8f);
  engine::Destroy(&_gameObject());
}

void LeagueCount::RegisterTemplates() {
  engine::Resources::Register(kPath, [] {
    engine::GameObject& root = engine::GameObject::Create("LeagueCount");
    // Count finds this child by the name "Label", so the two must stay the same.
    TemplateParts::Text(root, "Label", "3", 60, {0, 60}, {300, 120});
    root.AddComponent<LeagueCount>();
    return &root;
  });
}

}  // namespace qv
