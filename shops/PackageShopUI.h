#pragma once

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace qv {

// The package shop: one list of packages at a time, chosen by its tabs. A list whose packages
// are all obtained shows the all-bought notice instead.
class PackageShopUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/Shop/PackageShopUI";

  static inline engine::Ref<PackageShopUI> Instance;

  engine::Ref<engine::GameObject> _List;
  engine::Ref<engine::GameObject> allBuyInfo;
  std::string CurrentList;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowList(std::string Code);
  void TouchListBtn(engine::GameObject* sender);
  void ReloadUI();
  void TouchClose();

  static void RegisterTemplates();
};

}  // namespace qv
