/*
 * Registers the battle templates and, as the last call, the main scene. LeagueResultUI is
 * registered here too, although its header lies in the online folder. Register() calls this after
 * the core part, and Start() loads the first scene only once all parts have returned.
 */
#include "app/GameStartup.h"
#include "battle/Char_Info.h"
#include "battle/Elf_01.h"
#include "battle/FindItemMaker.h"
#include "battle/FreePetStamina.h"
#include "battle/Hero.h"
#include "battle/LogText.h"
#include "battle/MainSceneMgr.h"
#include "battle/MainUIMgr.h"
#include "battle/Monster.h"
#include "battle/Pet.h"
#include "battle/Player.h"
#include "battle/PlayerMaker.h"
#include "battle/Unit.h"
#include "online/LeagueResultUI.h"

namespace qv {

void GameStartup::RegisterBattle() {
  // MainUIMgr is the one class here with two registration calls; both are needed.
  MainUIMgr::RegisterMainUI();
  MainUIMgr::RegisterTemplates();
  LogText::RegisterTemplates();
  Elf_01::RegisterTemplates();
  FindItemMaker::RegisterTemplates();
  Unit::RegisterTemplates();
  Char_Info::RegisterTemplates();
  Player::RegisterTemplates();
  Pet::RegisterTemplates();
  FreePetStamina::RegisterTemplates();
  Hero::RegisterTemplates();
  PlayerMaker::RegisterTemplates();
  LeagueResultUI::RegisterTemplates();
  Monster::RegisterTemplates();
  MainSceneMgr::RegisterScene();
}

}  // namespace qv
