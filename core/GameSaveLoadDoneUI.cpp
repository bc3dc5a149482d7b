/*
 * Passes the screen's button press on to the device's restart call.
 */
#include "core/GameSaveLoadDoneUI.h"

#include "engine/platform/Device.h"

namespace qv {

void GameSaveLoadDoneUI::TouchGameOff() { RestartAppForAOS(); }

void GameSaveLoadDoneUI::RestartAppForAOS() { engine::Device::Restart(); }

}  // namespace qv
