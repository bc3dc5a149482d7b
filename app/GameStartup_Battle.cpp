#include "app/GameStartup.h"
#include "battle/Char_Info.h"
#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/Pet.h"
#include "battle/Player.h"
#include "battle/Unit.h"

namespace qv {

void GameStartup::RegisterBattle() {
  MainUIMgr::RegisterMainUI();
  Unit::RegisterTemplates();
  Char_Info::RegisterTemplates();
  Player::RegisterTemplates();
  Pet::RegisterTemplates();
  Hero::RegisterTemplates();
  Monster::RegisterTemplates();
  MainSceneMgr::RegisterScene();
}

}  // namespace qv
