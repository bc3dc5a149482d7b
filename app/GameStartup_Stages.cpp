/*
 * Registers the stage templates, such as story, pause, stage list, level-up and clear screens,
 * together with three scenes: game over, next map and the dungeon lobby. The scene calls are mixed
 * in among the templates rather than grouped at the end. One further call registers hero pictures
 * under a different method name.
 */
#include "app/GameStartup.h"
#include "stages/AutoPlayUI.h"
#include "stages/DungeonLobbyScene.h"
#include "stages/EquipPotionUI.h"
#include "stages/Event_Cut_01.h"
#include "stages/GameOverMgr.h"
#include "stages/HeroPictures.h"
#include "stages/IllustUI.h"
#include "stages/ItemListUI.h"
#include "stages/LevelUpInfoUI.h"
#include "stages/LevelUpUI.h"
#include "stages/LoopPlayUI.h"
#include "stages/MonsterBookUI.h"
#include "stages/NextMapMgr.h"
#include "stages/PauseUI.h"
#include "stages/PotalUI.h"
#include "stages/StageClearRewardUI.h"
#include "stages/StageClearUI.h"
#include "stages/StageItem.h"
#include "stages/StageListUI.h"
#include "stages/StoryUI.h"
#include "stages/TalkUI.h"
#include "stages/TimeOverUI.h"
#include "stages/UseItemSlot.h"

namespace qv {

void GameStartup::RegisterStages() {
  TalkUI::RegisterTemplates();
  StoryUI::RegisterTemplates();
  Event_Cut_01::RegisterTemplates();
  IllustUI::RegisterTemplates();
  UseItemSlot::RegisterTemplates();
  GameOverMgr::RegisterScene();
  PauseUI::RegisterTemplates();
  // Neither a template nor a scene call by name. Start() reaches it only after LoadContent() has
  // succeeded, so registering before loading would run it without the tables.
  HeroPictures::RegisterFromData();
  NextMapMgr::RegisterScene();
  ItemListUI::RegisterTemplates();
  EquipPotionUI::RegisterTemplates();
  StageListUI::RegisterTemplates();
  AutoPlayUI::RegisterTemplates();
  MonsterBookUI::RegisterTemplates();
  PotalUI::RegisterTemplates();
  LoopPlayUI::RegisterTemplates();
  LevelUpUI::RegisterTemplates();
  LevelUpInfoUI::RegisterTemplates();
  StageClearRewardUI::RegisterTemplates();
  StageClearUI::RegisterTemplates();
  DungeonLobbyScene::RegisterScene();
  StageItem::RegisterTemplates();
  TimeOverUI::RegisterTemplates();
}

}  // namespace qv
