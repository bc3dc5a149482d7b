#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/MyFaceState.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"
#include "items/ItemData.h"

namespace qv {

// The gacha scene's controller: the paid draw from the pool "Gacha_01" and its show (the
// machine runs 6 s, the drawn icons come out of the outlet for 3.3 s, then the result screen).
// The draw is mailed and saved before the show starts, so leaving meanwhile loses nothing.
class GachaMainUI : public engine::Component {
 public:
  static constexpr std::string_view kSceneName = "GachaScene";
  static constexpr std::string_view kPool = "Gacha_01";
  static constexpr std::string_view kMusic = "GachaBGM_01";
  static constexpr std::string_view kResultPath = "UI/Gacha/GachaResultUI";
  static constexpr std::string_view kEffectPath = "Effect/LobbyScene/WhiteEffect_01";
  static constexpr float kMachineSeconds = 6.0f;
  static constexpr float kOutletSeconds = 3.3f;

  static inline engine::Ref<GachaMainUI> Singleton;

  engine::Ref<engine::GameObject> _MainUI;
  engine::Ref<engine::GameObject> _MainBtn;
  engine::Ref<engine::GameObject> _GachaObj;
  engine::Ref<engine::GameObject> _ItemGridInHole;
  engine::Ref<engine::GameObject> _CharList;
  std::string _GachaBaseCode;
  std::vector<std::shared_ptr<ItemData>> _Final_ItemDataList;
  engine::Ref<engine::GameObject> _GachaPointUI;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The items of a paid draw of count codes, made but not kept anywhere: empty (logged) when
  // the pool gives fewer codes or a code makes no item, so nothing is charged for them.
  static std::vector<std::shared_ptr<ItemData>> DrawItems(int count);
  // Where a paid draw's equipment rolls in its range for the configured value v, and the bonus
  // draw's: (v + 1) x 0.01 and v x 0.01, held to 0 ... 1.
  static float PaidFactor(float v);
  static float BonusFactor(float v);

  // Starts the show of a paid draw: every item to the mailbox, saved, and the outlet filled.
  void StartGacha(std::vector<std::shared_ptr<ItemData>> items);
  void ChangeFace(MyFaceState face);
  void HideMainBtn();
  void UnHideMainBtn();
  // The point bar has no behaviour.
  void ReloadGachaPointUI() {}

  // Its screen root for MyUtil::GetMainUI, and the scene.
  static void Register();

 private:
  engine::Routine IE_Show();
  void SetLight(int level);
};

}  // namespace qv
