/*
 * Fills the town with a random number of wandering, talking figures, once per lobby visit. Start
 * checks that there are pictures and a template, then builds each figure from the hero template,
 * gives it a picture, a LobbyCharAutoMove and an AutoTalk. The figures share one random source
 * with the walkers, so the order of the draws shapes the whole crowd.
 */
#include "online/LobbyPeopleMgr.h"

#include <string>

#include "battle/Hero.h"
#include "core/MyUtil.h"
#include "core/ScreenCheck.h"
#include "core/SimpleScript.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Format.h"
#include "online/LobbyCharAutoMove.h"
#include "stages/AutoTalk.h"
#include "stages/TalkType.h"

namespace qv {

void LobbyPeopleMgr::Start() {
  // A town set to no crowd stays quiet.
  if (_MaxPeopleCount <= 0) return;
  _HeroDataCount = MyUtil::GetHeroDataCount();
  if (_HeroDataCount <= 0) {
    engine::Log::Warning("LobbyPeopleMgr: there are no hero pictures; the town has no crowd");
    return;
  }
  if (!ScreenCheck::TemplateReady(Hero::kPath, "LobbyPeopleMgr")) return;
  // Every draw of the crowd comes from the town's own source.
  engine::RandomGenerator& town = LobbyCharAutoMove::TownRandom();
  const int lines = MyUtil::GetTalkDBCount("People_Talk_");
  // At least one and at most _MaxPeopleCount: a maximum of 10 gives 1 to 10 figures.
  const int count = 1 + town.Range(0, _MaxPeopleCount);
  for (int i = 0; i < count; ++i) {
    // Picture numbers start at 1, so the draw from 0 is shifted up by one. Figures may share a
    // picture.
    const int n = 1 + town.Range(0, _HeroDataCount);
    engine::GameObject* made = SimpleScript::MakeObjectWithParent(Hero::kPath, &_gameObject());
    // A figure that cannot be made is skipped without a replacement, so the crowd may end up
    // smaller than count.
    if (made == nullptr) continue;
    if (Hero* hero = made->GetComponent<Hero>()) {
      hero->SetHeroSprtie("Hero_Sprite_" + engine::Format::Digits(n, 2));
      hero->SetJustSprite();
      hero->UseDraws(town);
    }
    made->GetTransform().SetEulerAngles({-90, 0, 0});
    made->AddComponent<LobbyCharAutoMove>().SetPosListWithMoveTime(_PosList, kMoveTime);
    AutoTalk& talk = made->AddComponent<AutoTalk>();
    talk.SetType(TalkType::People);
    talk.SetTalkDataCount(lines);
    talk.UseDraws(town);
  }
}

}  // namespace qv
