#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GotoShopType.h"
#include "core/MyClass.h"
#include "core/QVUserData.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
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
  // Raised when mail arrives; the lobby's mail badge listens while it lives.
  static inline engine::Event<> ReloadMessageCount;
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

  // Wallet. Amounts are 32-bit, balances 64-bit; a balance never wraps (it stops at the 64-bit
  // limit) and a negative amount added never takes it below 0. None of these saves except
  // SubCash.
  void AddCoin(std::int32_t Coin);
  void AddCash(std::int32_t Cash);
  // Spends when the balance covers the amount; otherwise false and the go-to-shop prompt. A
  // negative amount is refused (false, logged, no prompt).
  bool SubCoin(std::int32_t Coin);
  bool SubCoinNoUI(std::int32_t Coin);
  // As SubCoin, and saves the record after a successful spend.
  bool SubCash(std::int32_t Cash);
  // Whether the balance covers the amount.
  bool CheckCoin(std::int32_t Coin);
  bool CheckCash(std::int32_t Cash);
  // Keys are the stackable item "Item_000500".
  void AddKey(std::int32_t Key);
  // Takes the keys from the key stacks in order and reports each key to the daily quest.
  bool SubKey(std::int32_t Key);
  // Experience of the current character; true when it gained a level. Levels stop at the
  // character's cap and at the table's last level.
  bool AddExp(std::int32_t Exp);

  // Inventory and mailbox; nothing here saves or shows anything. Failures give null (or -1)
  // and a log line. The item passed in is stored itself, not a copy.
  std::shared_ptr<ItemData> AddItemToInventory(std::string_view ItemCode, std::int32_t Count);
  std::shared_ptr<ItemData> AddItemToInventory(std::shared_ptr<ItemData> item, std::int32_t Count);
  // As AddItemToInventory, giving the receiving entry's id; a growing stack is capped by
  // _MaxItemMergeCount alone.
  std::int32_t GetUniqueIDAddItemToInventory(std::shared_ptr<ItemData> item, std::int32_t Count);
  // Takes every worn piece of the code off every character, then Count from the first entry
  // of the code; an entry below 1 goes. A count below 1 changes nothing.
  void RemoveItem(std::string_view ItemCode, std::int32_t Count);
  void RemoveItem(std::string_view ItemCode) { RemoveItem(ItemCode, 1); }
  void RemoveItem(std::int32_t UniqueID, std::int32_t Count);
  void RemoveItem(std::int32_t UniqueID) { RemoveItem(UniqueID, 1); }
  std::shared_ptr<ItemData> AddItemToMessage(std::shared_ptr<ItemData> item, std::int32_t Count);
  // Null, with a log line, for a code without an item row.
  std::shared_ptr<ItemData> AddItemToMessage(std::string_view ItemCode, std::int32_t Count);

  // The daily refill of every allowance; saves. Run by MyServerTime::CheckEndTime.
  void ResetDailyContents();

 private:
  QVUserData& LiveRecord();
  engine::Routine IE_PlayTime();
  engine::Routine IE_UnityAdsTime();
  engine::Routine IE_CheckDaily();
  // SubCoin and SubCash share the test; the prompt only when asked.
  bool SpendCoin(std::int32_t Coin, bool prompt);
  // Opens the go-to-shop prompt for the currency (defined beside the prompt, in shops/).
  void ShowGotoShop(GotoShopType type);
  std::shared_ptr<ItemData> AddToInventory(std::shared_ptr<ItemData> item, std::int32_t Count, bool ownLimits,
                                           std::int32_t* uniqueId);

  engine::Ref<engine::GameObject> quitDialog_;
};

}  // namespace qv
