#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {
class Grid;
class Label;
class Sprite;
}  // namespace engine

namespace qv {

// One app the offer-wall service offers.
class CPIData {
 public:
  std::string AppName;
  std::string Package;
  std::string Icon;
  std::string Featured = "0";
  std::int32_t Result = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("AppName", self.AppName);
    v("Package", self.Package);
    v("Icon", self.Icon);
    v("Featured", self.Featured);
    v("Result", self.Result);
  }
};

class CPIList {
 public:
  std::vector<CPIData> list;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("list", self.list);
  }
};

// The service's answer to an install report; nothing reads it.
class RewardData {
 public:
  bool Success = true;
  std::string Package;
  std::int32_t Result = 0;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("Success", self.Success);
    v("Package", self.Package);
    v("Result", self.Result);
  }
};

// The offer wall: the apps an outside cost-per-install service offers, one row each.
class CPI : public MyClass {
 public:
  static constexpr std::string_view kPath = "UI/Lobby/CPI";
  static constexpr std::string_view kSlotPath = "UI/Lobby/CPI_Slot";
  static constexpr std::string_view kListPath = "GetList.php";

  std::string my_Package_ID;
  std::string cpi_id;
  std::string user_id;
  std::string install_package_id;
  engine::Ref<engine::GameObject> _Loading;
  engine::Ref<engine::Grid> _List;
  std::vector<CPIData> cpi_list;

  static CPI* Instance() { return instance.Get(); }

  void Start() override;
  void OnDestroy() override;
  void InstallApp(std::string package);
  void DestroyUI();
  engine::Routine GetList();

  static void RegisterTemplates();

 private:
  static inline engine::Ref<CPI> instance;
};

// One offer's row: name, icon, the template's reward text and the store link.
class CPI_Slot : public MyClass {
 public:
  std::string _RewardValue;
  engine::Ref<engine::Label> _TitleLabel;
  engine::Ref<engine::Label> _RewardLabel;
  // The terminal draws no pictures: the icon keeps the address it would load.
  engine::Ref<engine::Sprite> DownloadTex;
  std::string DownloadURL;
  CPIData myCPIData;

  void SetCPIData(const CPIData& data);
  // Opens the offer's store page.
  void DownLoadGame();
  void CheckApp() {}
};

// A slot of the maker's other games: opens one app's store page.
class VARNOKListSlot : public MyClass {
 public:
  std::string _Package;
  void TouchOpenURL();
};

}  // namespace qv
