/*
 * Places the heroes of a delivery and the player's own team on the battle map. Awake collects the
 * child transforms as spots, GetRandomPosition picks distinct ones, and MakeHero puts one hero on
 * each and enters it in the director's _HeroList. MakeMyTeam does not use the spots: it scatters
 * the roster around _MyChar and fills _PlayerList. Both need the MainSceneMgr singleton and return
 * without effect when it is absent.
 */
#include "battle/HeroMaker.h"

#include <cstddef>
#include <string>

#include "battle/Hero.h"
#include "battle/MainSceneMgr.h"
#include "battle/MonsterMaker.h"
#include "battle/Player.h"
#include "core/MyUtil.h"
#include "core/QVUserData.h"
#include "core/SimpleScript.h"
#include "core/UserMgr.h"
#include "engine/random/Random.h"
#include "engine/render/MapSymbol.h"
#include "shops/CharData.h"
#include "stages/DeliveryData.h"
#include "stages/StageData.h"
#include "tables/Config_Db.h"

namespace qv {

namespace {

constexpr char kLeaderGlyph = 'H';

}  // namespace

void HeroMaker::Awake() {
  for (engine::Transform* child : _transform().Children()) _MakePosition.emplace_back(child);
}

// The result can be shorter than Count, either because there are fewer spots or because a spot has
// since been destroyed and is skipped.
std::vector<engine::Transform*> HeroMaker::GetRandomPosition(int Count) {
  std::vector<engine::Transform*> points;
  for (const std::int32_t index :
       MonsterMaker::DrawDistinct(Count, static_cast<int>(_MakePosition.size()), "HeroMaker: hero spots"))
    if (engine::Transform* spot = _MakePosition[static_cast<std::size_t>(index)].Get())
      points.push_back(spot);
  return points;
}

// Spot i belongs to entry i of the delivery's _HeroList. With four heroes and three spots, the
// fourth hero is not placed.
void HeroMaker::MakeHero() {
  StageData* request = MainSceneMgr::_StageData.get();
  MainSceneMgr* director = MainSceneMgr::Singleton();
  if (!request || !request->_DeliveryData || !director) return;
  const DeliveryData& delivery = *request->_DeliveryData;
  const std::vector<engine::Transform*> points =
      GetRandomPosition(static_cast<int>(delivery._HeroList.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::GameObject* object = SimpleScript::MakeObjectWithParent(Hero::kPath, points[i]->Position());
    Hero* hero = object ? object->GetComponent<Hero>() : nullptr;
    if (!hero) continue;
    director->_HeroList.emplace_back(&object->GetTransform());
    hero->SetHeroSprtie(delivery._HeroList[i]);
    if (i == 0) {
      hero->_Leader = true;
      director->_LeaderHero = object;
      if (auto* symbol = object->GetComponent<engine::MapSymbol>()) symbol->SetGlyph(kLeaderGlyph);
    }
    hero->SetTopViewAngle();
    // Names are a separate list that may be shorter than the heroes, hence its own bounds check; a
    // hero beyond it keeps an empty name.
    if (i < delivery._HeroName.size())
      hero->_Name = MyUtil::GetLocalizeTextWithKey("HeroNameList/" + delivery._HeroName[i]);
  }
  // Switched off, not destroyed: the Gashi gimmick draws from the same spots afterwards.
  _gameObject().SetActive(false);
}

void HeroMaker::MakeMyTeam() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  QVUserData* record = UserMgr::Singleton ? &UserMgr::Singleton->_QVUserData : nullptr;
  if (!director || !record || !director->_MyChar) return;
  const std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  const Config_DbRow* config = MyUtil::GetConfigDB();
  for (const auto& character : record->_CharList) {
    // Leaves out empty roster slots, the character already being played and those with no health
    // left.
    if (!character || character == current || character->_HP == 0) continue;
    // Each ally lands within 3 units of the player's character on x and z, at the same height.
    const engine::Vector3 at =
        director->_MyChar->Position() +
        engine::Vector3{engine::Random::Range(-3.0f, 3.0f), 0.0f, engine::Random::Range(-3.0f, 3.0f)};
    engine::GameObject* object =
        SimpleScript::MakeObjectWithParent("Character/MyChar/" + character->GetCharCode(), at);
    Player* ally = object ? object->GetComponent<Player>() : nullptr;
    if (!ally) continue;
    ally->SetCharDataWithCharType(character, MyCharType::Player);
    ally->SetBodyAngle({0.0f, 90.0f, 0.0f});
    ally->SetTopViewAngle();
    ally->SetAI();
    director->_PlayerList.emplace_back(ally);
    // Holds allies still on boss floors, the multiples of _BossDungeonFloor: with 5, floor 10
    // matches and floor 12 does not. The test for above 0 must come first, as it keeps the
    // remainder from dividing by zero.
    if (MainSceneMgr::_StageData && config && config->_BossDungeonFloor > 0 &&
        MainSceneMgr::_StageData->_Floor % config->_BossDungeonFloor == 0)
      ally->SetGo(false);
  }
}

}  // namespace qv
