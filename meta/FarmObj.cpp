/*
 * Switches a field between its farm and its bare ground by activating one root object and
 * deactivating the other; null references are skipped.
 */
#include "meta/FarmObj.h"

#include <algorithm>

namespace qv {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void FarmObj::ShowFarm(int Lv, int PlantCount) {
  Show(_FarmObj, true);
  Show(_NoFarmObj, false);
  for (const MyFarmObjData& level : _MyFarmObjData) Show(level._LevelObj, false);
  // Without looks, last would be -1, and std::clamp must not get a low bound above its high one.
  if (_MyFarmObjData.empty()) return;
  const auto last = static_cast<int>(_MyFarmObjData.size()) - 1;
  const MyFarmObjData& shown = _MyFarmObjData[static_cast<std::size_t>(std::clamp(Lv - 1, 0, last))];
  Show(shown._LevelObj, true);
  for (std::size_t i = 0; i < shown._PlantObj.size(); ++i)
    Show(shown._PlantObj[i], static_cast<int>(i) < PlantCount);
}

void FarmObj::ShowNoFarm() {
  Show(_FarmObj, false);
  Show(_NoFarmObj, true);
}

}  // namespace qv
