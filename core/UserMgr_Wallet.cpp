#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "engine/log/Log.h"
#include "meta/MyQuestCode.h"
#include "shops/CharData.h"

namespace qv {

namespace {

constexpr std::string_view kKeyCode = "Item_000500";

// A 32-bit amount onto a 64-bit balance: stops at the 64-bit limit instead of wrapping, and a
// negative amount stops at 0 (a balance already below 0 is left as it is).
std::int64_t AddToBalance(std::int64_t balance, std::int32_t amount, std::string_view what) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (amount >= 0) {
    if (balance > kMax - amount) {
      engine::Log::Warning(std::string(what) + " is at its limit; " + std::to_string(amount) + " not added");
      return kMax;
    }
    return balance + amount;
  }
  if (balance < 0) return balance;
  if (balance + amount < 0) {
    engine::Log::Warning(std::string(what) + " " + std::to_string(balance) + " cannot lose " +
                         std::to_string(-static_cast<std::int64_t>(amount)) + "; it stops at 0");
    return 0;
  }
  return balance + amount;
}

}  // namespace

void UserMgr::AddCoin(std::int32_t Coin) {
  QVUserData& record = LiveRecord();
  const std::int64_t before = record._Coin;
  record._Coin = AddToBalance(before, Coin, "_Coin");
  // A loss that stopped at 0 counts only what was really taken (it fits: at most Coin).
  const std::int32_t counted = Coin < 0 ? static_cast<std::int32_t>(record._Coin - before) : Coin;
  MyUtil::AddAchievementAchievement_10(counted);
  ReloadTopInfo.Raise();
}

void UserMgr::AddCash(std::int32_t Cash) {
  QVUserData& record = LiveRecord();
  record._Cash = AddToBalance(record._Cash, Cash, "_Cash");
  ReloadTopInfo.Raise();
}

bool UserMgr::SpendCoin(std::int32_t Coin, bool prompt) {
  QVUserData& record = LiveRecord();
  if (Coin < 0) {
    engine::Log::Error("UserMgr.SubCoin: refused a negative cost of " + std::to_string(Coin));
    return false;
  }
  if (record._Coin < Coin) {
    if (prompt) ShowGotoShop(GotoShopType::Coin);
    return false;
  }
  record._Coin -= Coin;
  ReloadTopInfo.Raise();
  return true;
}

bool UserMgr::SubCoin(std::int32_t Coin) { return SpendCoin(Coin, true); }

bool UserMgr::SubCoinNoUI(std::int32_t Coin) { return SpendCoin(Coin, false); }

bool UserMgr::SubCash(std::int32_t Cash) {
  QVUserData& record = LiveRecord();
  if (Cash < 0) {
    engine::Log::Error("UserMgr.SubCash: refused a negative cost of " + std::to_string(Cash));
    return false;
  }
  if (record._Cash < Cash) {
    ShowGotoShop(GotoShopType::Crystal);
    return false;
  }
  record._Cash -= Cash;
  ReloadTopInfo.Raise();
  SaveUserData();
  return true;
}

bool UserMgr::CheckCoin(std::int32_t Coin) { return LiveRecord()._Coin >= Coin; }

bool UserMgr::CheckCash(std::int32_t Cash) { return LiveRecord()._Cash >= Cash; }

void UserMgr::AddKey(std::int32_t Key) {
  if (!AddItemToInventory(kKeyCode, Key) && Key > 0) {
    engine::Log::Warning("UserMgr.AddKey: the inventory took none of " + std::to_string(Key) + " keys");
  }
  ReloadTopInfo.Raise();
}

bool UserMgr::SubKey(std::int32_t Key) {
  if (Key < 0) {
    engine::Log::Error("UserMgr.SubKey: refused a negative count of " + std::to_string(Key));
    return false;
  }
  if (MyUtil::GetItemCountFromInventory(kKeyCode) < Key) return false;
  // The keys come from every key stack in order, so a split stack pays in full.
  auto& inventory = LiveRecord()._Inventory;
  std::int32_t left = Key;
  for (std::size_t i = 0; i < inventory.size() && left > 0;) {
    InventoryData& entry = *inventory[i];
    if (entry._ItemData->_ItemCode != kKeyCode || entry._Count <= 0) {
      ++i;
      continue;
    }
    std::int32_t take = std::min(left, entry._Count);
    entry._Count -= take;
    left -= take;
    if (entry._Count < 1) {
      inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // One report per key; once a report counts nothing (no key quest, or the day's quests used
  // up) or the goal is reached, the rest would count nothing either.
  const MyQuestData& quest = LiveRecord()._MyQuestData;
  for (std::int32_t i = 0; i < Key; ++i) {
    if (!MyUtil::CheckQuestCode(MyQuestCode::Use_Key_01) || quest._CurrentValue >= quest._Goal) break;
  }
  return true;
}

bool UserMgr::AddExp(std::int32_t Exp) {
  if (Exp < 0) {
    engine::Log::Error("UserMgr.AddExp: refused negative experience " + std::to_string(Exp));
    return false;
  }
  const std::shared_ptr<CharData> current = MyUtil::GetCurrentCharData();
  if (!current) {
    engine::Log::Error("UserMgr.AddExp: no current character");
    return false;
  }
  CharData& character = *current;
  const int top = MyUtil::GetCharTableMaxLevel(character._CharBaseCode);
  if (character._Level >= top) return false;
  if (character._Level >= character._MaxLv) return false;
  // Levels stop at the cap and at the last row, so every level reached has its row.
  const int cap = std::min(top, character._MaxLv);
  const std::int64_t sum = static_cast<std::int64_t>(character._Exp) + Exp;
  character._Exp =
      static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
  bool gained = false;
  while (character._Level < cap) {
    const std::int32_t need = MyUtil::GetCurrentMaxExp();
    if (character._Exp < need) break;
    character._Exp -= need;
    ++character._Level;
    gained = true;
  }
  if (character._Level >= cap) {
    // At the cap the bar stays just short of full; experience beyond it is not kept.
    const std::int32_t need = MyUtil::GetCurrentMaxExp();
    character._Exp = std::clamp(character._Exp, 0, std::max(need - 1, 0));
  }
  MyUtil::ReloadCharStat();
  return gained;
}

}  // namespace qv
