#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace qv {

// What the smith's current level can craft: each weapon and shield of the level's pool with its
// share of the draw and whether it was crafted at this level already.
class BlackSmithLvUpInfo : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/BlackSmith/BlackSmithLvUPInfo";
  static constexpr std::string_view kSlotPath = "UI/BlackSmith/BlackSmithLvUPSlot";

  engine::Ref<engine::GameObject> _Grid;
  std::string _BlackSmithCode;
  // The pool's total weight, so each share reads as the chance of the draw.
  float _MaxPercent = 0;
  std::vector<std::string> _WeaponList;
  std::vector<std::string> _ShieldList;
  std::vector<float> _WeaponProbability;
  std::vector<float> _ShieldProbability;

  void Start() override;

  void ShowItemList();
  std::vector<std::string> GetList(std::string_view Code);

  static void RegisterTemplates();
};

}  // namespace qv
