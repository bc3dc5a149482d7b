/*
 * Puts the heroes of the running battle on hold, skipping list entries whose object or Hero
 * component is gone.
 */
#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "core/MyUtil.h"

namespace qv {

void MyUtil::HoldAllHero() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!director) return;
  for (const auto& hero : director->_HeroList)
    if (engine::Transform* t = hero.Get())
      if (Hero* unit = t->GetGameObject().GetComponent<Hero>()) unit->Hold();
}

}  // namespace qv
