#include "core/CustomData.h"

#include "engine/scene/StaticReset.h"

namespace qv {

// Defined here, beside their reset, so every reader links the reset too.
bool CustomData::_HideTutorialMode = false;
bool CustomData::_UnLockMode = false;
std::string CustomData::_MobDBCode;
std::vector<std::string> CustomData::_BossActionList;
std::string CustomData::_StageCode;
bool CustomData::_ClonePVP = false;
bool CustomData::_AutoStageClearMode = false;
bool CustomData::_NoBullet = false;

namespace {
const bool kResetRegistered = engine::StaticReset::Register([] {
  CustomData::_HideTutorialMode = false;
  CustomData::_UnLockMode = false;
  CustomData::_MobDBCode.clear();
  CustomData::_BossActionList.clear();
  CustomData::_StageCode.clear();
  CustomData::_ClonePVP = false;
  CustomData::_AutoStageClearMode = false;
  CustomData::_NoBullet = false;
});
}  // namespace

}  // namespace qv
