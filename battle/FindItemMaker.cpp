/*
 * Scatters gathering markers around the child anchors. Awake gathers the anchors, so it must run
 * before ShowFindItemIcon, which draws distinct ones, places a jittered marker at each after a
 * short pause, and logs the find at the end.
 */
#include "battle/FindItemMaker.h"

#include "battle/MainUIMgr.h"
#include "battle/MonsterMaker.h"
#include "core/MyUtil.h"
#include "core/SimpleScript.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/object/Transform.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {

void FindItemMaker::Awake() {
  _MakePosition.clear();
  for (engine::Transform* child : _transform().Children()) _MakePosition.emplace_back(child);
}

std::vector<int> FindItemMaker::GetRandomPosition(int count) const {
  return MonsterMaker::DrawDistinct(count, static_cast<int>(_MakePosition.size()),
                                    "FindItemMaker: gather spots");
}

engine::Routine FindItemMaker::ShowFindItemIcon() {
  // The integer range leaves out its upper bound, so 1 plus 0 to 2 gives one to three markers;
  // fewer appear when there are fewer anchors.
  const int n = 1 + engine::Random::Range(0, _MaxFindItemCount);
  for (const int index : GetRandomPosition(n)) {
    engine::Transform* anchor = _MakePosition[static_cast<std::size_t>(index)].Get();
    // The routine pauses between markers, so an anchor may have been destroyed by the time its
    // turn comes.
    if (!anchor) continue;
    engine::Vector3 at = anchor->Position();
    at.x += engine::Random::Range(-1.0f, 1.0f);
    at.z += engine::Random::Range(-1.0f, 1.0f);
    // The spot is computed before the pause, so no anchor is touched after it. Three markers take
    // at most about 0.6 seconds of waiting.
    co_await engine::WaitSeconds(engine::Random::Range(0.0f, 0.2f));
    SimpleScript::MakeObjectWithParent(kMarkerPath, at);
  }
  if (MainUIMgr::Singleton)
    MainUIMgr::Singleton->ShowLog(MyLogType::System,
                                  MyUtil::GetLocalizeTextWithKey("채집이 가능한 스팟을 찾았다."));
}

void FindItemMaker::RegisterTemplates() {
  engine::Resources::Register(kMarkerPath, [] {
    engine::GameObject& marker = engine::GameObject::Create("FindItem_Here");
    marker.AddComponent<engine::MapSymbol>(kMarkerGlyph, engine::MapSymbol::Kind::Pickup, 4);
    marker.AddComponent<engine::SpriteRenderer>().SetSprite("FindItem_Here");
    return &marker;
  });
}

}  // namespace qv
