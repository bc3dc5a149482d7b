#pragma once

#include <cstddef>
#include <memory>

#include "core/MyUtil.h"
#include "core/UserMgr.h"
#include "stages/MyDungeonData.h"

namespace qv {

// The record's tower as `blocks` new blocks reached.
inline void ReachBlocks(int blocks) {
  auto& list = UserMgr::Singleton->_QVUserData._ClearDungeonFloorIndex;
  list.clear();
  for (int i = 0; i < blocks; ++i) list.push_back(std::make_shared<MyDungeonData>());
}

inline MyDungeonData& BlockAt(int i) {
  return *UserMgr::Singleton->_QVUserData._ClearDungeonFloorIndex.at(static_cast<std::size_t>(i));
}

// Keys, one inventory item each.
inline void GiveKeys(int n) { UserMgr::Singleton->AddItemToInventory("Item_000500", n); }
inline int KeysHeld() { return MyUtil::GetItemCountFromInventory("Item_000500"); }

}  // namespace qv
