#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/MyClass.h"
#include "core/QVUserData.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

namespace qv {

// Owns the player record for the life of the process. The first copy survives scene loads and
// registers itself in Singleton; a later copy (every return to the lobby brings one) destroys
// its own object when it wakes.
class UserMgr : public MyClass {
 public:
  using TopInfoEventhandler = engine::Event<>::Handler;

  // Raised when coins, cash or keys change, so the wallet labels refresh.
  static inline engine::Event<> ReloadTopInfo;
  // The live owner; null before the first one wakes and after it is gone.
  static inline engine::Ref<UserMgr> Singleton;
  static inline std::vector<std::string> _AllWeaponList;
  static inline std::vector<std::string> _AllShieldList;
  static inline std::vector<std::string> _AllAccessoriList;
  static constexpr std::string_view _ConfigCode = "Config_01";
  static inline bool _CheckLobbyUser = false;

  QVUserData _QVUserData;
  // Seconds since each rewarded-advertisement gift box was last taken, capped; never saved.
  std::array<std::int32_t, 2> _UnityAdsTime{};
  bool _FirstInfoUI = true;

  // Before the screens that read the record in their first frame.
  int ExecutionOrder() const override { return -100; }

  void Awake() override;
  void Start() override;
  // The back key opens the quit dialog, one at a time.
  void Update() override;
  void OnDestroy() override;

  static void LoadTopInfo() { ReloadTopInfo.Raise(); }

  // Writes the live record (Singleton's, whichever copy is asked) encrypted into
  // "UserData_TypeB" in one preference transaction. Shows nothing; failures are logged and
  // leave the previous save whole.
  void SaveUserData();
  // Replaces the live record with the saved one; never throws. An unreadable save is kept in
  // a side entry (UserDataStore) and the fresh record stays.
  void LoadUserData();
  // Reads a record from JSON text; false (live record kept) when it does not read or its _Nick
  // is empty. Does not save.
  bool SetUserDataFromString(std::string_view UserDataString);
  // Asks the game server whether this player is blocked (the load starts it when a saved record
  // was read); a reply of "1" opens the block screen. Failures are ignored; no retry.
  engine::Routine CheckBlock();
  // Once per record: removes the package codes of an old shop layout.
  void ResetPackageCode();
  // Opens the notice screen when the preference "NewNotice" holds 1.
  void ShowNoticeUI();
  // Nothing of the game state depends on it; the engine frees memory as it goes.
  void GCCollect() {}

 private:
  QVUserData& LiveRecord();
  engine::Routine IE_PlayTime();
  engine::Routine IE_UnityAdsTime();

  engine::Ref<engine::GameObject> quitDialog_;
};

}  // namespace qv
