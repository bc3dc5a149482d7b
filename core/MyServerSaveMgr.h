#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/routine/Routine.h"

namespace qv {

// Keeps a copy of the record on the game server, keyed by the game-services account: one
// request to store the copy, one to fetch it. The outcome goes to the caller's two callbacks.
// The first manager survives scene loads; a later copy destroys its own object when it wakes.
class MyServerSaveMgr : public engine::Component {
 public:
  static constexpr std::string_view kSavePath = "/SaveGameData.php";
  static constexpr std::string_view kLoadPath = "/LoadGameData.php";
  // The server's answer to a load when it holds no copy.
  static constexpr std::string_view kNoCopy = "0";

  // The live manager; empty once its object is gone.
  static inline engine::Ref<MyServerSaveMgr> Instance;
  // The trimmed reply of the last successful load; kept until the next one.
  static inline std::string LoadData;

  // The edition id, sent as Table.
  std::string projectName = "QV_ZEN";
  std::string id;
  std::string saveData;
  std::function<void()> okAct;
  std::function<void()> noAct;

  void Awake() override;
  void OnDestroy() override;

  // SaveData: the record's plain JSON form. OKAct once the server took it (whatever it
  // answered), NoAct on a transport error.
  void StartSave(const std::string& UniqueId, const std::string& SaveData, std::function<void()> OKAct,
                 std::function<void()> NoAct);
  // OKAct when a copy came back (LoadData holds it), NoAct when the server has none ("0" or
  // nothing) or the request failed.
  void StartLoad(const std::string& UniqueId, std::function<void()> OKAct, std::function<void()> NoAct);

 private:
  // Each request keeps its own callbacks, so overlapping requests report to their own callers.
  engine::Routine SaveRoutine(std::string userId, std::string data, std::function<void()> ok,
                              std::function<void()> no);
  engine::Routine LoadRoutine(std::string userId, std::function<void()> ok, std::function<void()> no);
};

}  // namespace qv
