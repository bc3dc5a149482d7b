#pragma once

#include <string>
#include <string_view>

#include "core/MyClass.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
}  // namespace engine

namespace qv {

// The monster book: every monster met, in the order first seen, and for a chosen one the easy
// stages whose waves hold it, one row a frame.
class MonsterBookUI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/MonsterBookUI";
  static constexpr std::string_view kDetailSlotPath = "UI/Lobby/MonsterBookDetailSlot";

  engine::Ref<engine::Grid> _Grid;
  engine::Ref<engine::GameObject> _DetailUI;
  engine::Ref<engine::GameObject> _Loading;
  engine::Ref<engine::GameObject> _NoSlot;

  void Start() override;
  void ShowDetailUI(std::string prefabName);
  void CloseDetailUI();
  void TouchClose();

  static void RegisterTemplates();

 private:
  engine::Routine IE_ShowDetail(std::string prefabName);
};

}  // namespace qv
