#pragma once

#include <string>

#include "battle/Unit.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/random/Random.h"
#include "engine/routine/Routine.h"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace qv {

// A friendly hero waiting on a delivery's boss map: a random weapon and shield, random speeds and
// a swing of its own that hurts nobody. The leader receives the delivery.
class Hero : public Unit {
 public:
  static constexpr const char* kPath = "Character/Hero/Hero_01";
  static constexpr const char* kPictureFolder = "Character/Hero/";
  static constexpr int kEquipLayer = 10;

  bool _AtkStop = false;
  engine::Ref<engine::GameObject> _WeaponObj;
  engine::Ref<engine::GameObject> _ShieldObj;
  std::string _Name;
  bool _Leader = false;
  engine::Ref<engine::GameObject> _HeroSight;
  engine::Ref<engine::SpriteRenderer> _HeroSprite;

  void Awake() override;
  void Start() override;
  // Draws for its speeds, equipment and attack rhythm from another source than the shared one
  // (the town's walkers, so a crowd does not shift the battles' draws).
  void UseDraws(engine::RandomGenerator& draws) { _Draws = &draws; }
  // A still picture of the menus: no sight, no AI, no swing, no walking.
  void SetJustSprite() override;
  // Walking off and swings stopped, for the end of the fight.
  void Hold();
  void SetHeroSprtie(const std::string& SpriteName);
  void SetName(std::string Name) { _Name = std::move(Name); }
  void HideEquipItem();
  void StartAutoAtk();

  // The code of model n of an equipment family: "Weapon_000007".
  static std::string EquipModelCode(const char* family, int n);
  // "Character/Hero/Hero_01" with its sight, and "Effect/MainScene/WhiteEffect_01".
  static void RegisterTemplates();

 private:
  void MakeRandomEquip(const char* folder, const char* family, std::size_t count, engine::GameObject* mount);
  engine::Routine AutoAtk();
  engine::RandomGenerator& Draws() const { return _Draws ? *_Draws : engine::Random::Generator(); }

  engine::RandomGenerator* _Draws = nullptr;
};

}  // namespace qv
