#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// Batch dismantling: a two-second progress bar, then every marked piece still there and not
// worn is dismantled, in marking order, and the summary shows the pieces gained.
class BatchDestroyUI : public engine::Component {
 public:
  static constexpr float kSeconds = 2.0f;

  engine::Ref<engine::GameObject> _ProgressUI;
  engine::Ref<engine::GameObject> _SuccessUI;
  std::vector<std::int32_t> _UniqueIDList;
  std::string _GetItemCode;

  void SetUniqueIDList(std::vector<std::int32_t> UniqueIDList);
  void DestroyUI();
  void HideSuccessUI();

  static void RegisterTemplates();

 private:
  engine::Routine Progress();
  // Dismantles what is still there; the total pieces.
  int DestroyAll();
  void ShowSummary(int total);
};

}  // namespace qv
