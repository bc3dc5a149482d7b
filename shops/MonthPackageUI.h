#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
class GameObject;
class Grid;
class Label;
}  // namespace engine

namespace qv {

// The monthly packages the record holds, each an event code "id,next date,end date,reward..."
// with rewards "Cash(n)", "Coin(n)" or "<item code>(n)": every package due today pays once and
// is due again tomorrow, until the grant on its end date removes it.
class MonthPackageUI : public engine::Component {
 public:
  static constexpr std::string_view kSlotPath = "UI/Lobby/MonthPackageSlot";
  static constexpr std::string_view kMarker = "month_package";

  engine::Ref<engine::Grid> _Grid;
  engine::Ref<engine::Label> _LateDateLabel;
  engine::Ref<engine::GameObject> _NoPackage;

  void Start() override;

  void CheckMonthPackage();
  // Grants the entry's rewards and shows its days left; its dates are left as they are.
  void CustomMonthPackage(const std::string& Code);
  void TouchDestroyUI();

  // The panel inside the package shop's template.
  static void Build(engine::GameObject& parent);
  static void RegisterTemplates();

 private:
  void GrantRewards(const std::string& entry);
  void ShowLateDate(const std::string& entry);
};

}  // namespace qv
