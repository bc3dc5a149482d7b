/*
 * Holds the player's progress as plain fields and lists them a second time in Fields, which is the
 * only link between the members and the save text. RecordJson passes a visitor through that list,
 * both to write a record and to fill a newly created one. A new member therefore needs its initial
 * value in the declaration and a line in Fields, or it is silently left out of the save.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CountryCode.h"
#include "items/InventoryData.h"
#include "items/MyBlackSmith.h"
#include "meta/MessageData.h"
#include "meta/MyAchievementData.h"
#include "meta/MyQuestData.h"
#include "online/MyLeagueData.h"
#include "online/MyRaidData.h"
#include "online/RankData.h"
#include "shops/CharData.h"
#include "shops/MySecretShopData.h"
#include "stages/MyDeliveryData.h"
#include "stages/MyDungeonData.h"

namespace qv {

// The player's whole progress. Every sub-record and every list exists from creation on;
// list entries that are records are shared pointers and never null. The JSON form (keys in
// this order) is the save text; see RecordJson.
class QVUserData {
 public:
  // The initial values here also serve as load defaults: a save without "_LoginDay", for example,
  // loads with 0.
  CountryCode _CountryCode = CountryCode::krw;
  std::string _StartTime;
  std::string _Nick;
  std::string _UniqueId;
  // A null entry in the saved array becomes a newly created record on reading, which keeps the
  // entries non-null.
  std::vector<std::shared_ptr<CharData>> _CharList;
  std::int32_t _CurrentCharIndex = 0;
  std::int32_t _CurrentInventorySlotCount = 0;
  // Reading accepts whole numbers within 64 bits, so 3.0 loads as 3 while 3.5 throws
  // RecordJsonError.
  std::int64_t _Coin = 0;
  std::int64_t _Cash = 0;
  std::vector<std::shared_ptr<MessageData>> _MessageList;
  std::vector<std::shared_ptr<InventoryData>> _Inventory;
  MyDeliveryData _MyDeliveryData;
  MyBlackSmith _MyBlackSmith;
  std::vector<std::string> _OpenStageList;
  std::vector<std::string> _NewStageCodeList;
  std::vector<std::shared_ptr<MyDungeonData>> _ClearDungeonFloorIndex;
  std::vector<std::string> _EquipmentBookList;
  std::vector<std::string> _MonsterBookList;
  std::vector<std::shared_ptr<MyAchievementData>> _AchievementList;
  std::vector<std::string> _EventCodeList;
  MyQuestData _MyQuestData;
  MyLeagueData _MyLeagueData;
  MySecretShopData _SecretShopData;
  MyRaidData _RaidData;
  // Whole minutes played, as a decimal integer text.
  std::string _PlayTime;
  std::int32_t _LoginDay = 0;
  std::int32_t freePetValue = 0;
  RankData _MyRankData;
  bool isCloudSaveDone = false;

  // Self is const when writing and mutable when reading, which lets one list serve both
  // directions.
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    // Saved as the enumeration's integer, so renumbering CountryCode would change what existing
    // saves mean.
    v("_CountryCode", self._CountryCode);
    v("_StartTime", self._StartTime);
    v("_Nick", self._Nick);
    v("_UniqueId", self._UniqueId);
    v("_CharList", self._CharList);
    v("_CurrentCharIndex", self._CurrentCharIndex);
    v("_CurrentInventorySlotCount", self._CurrentInventorySlotCount);
    v("_Coin", self._Coin);
    v("_Cash", self._Cash);
    v("_MessageList", self._MessageList);
    v("_Inventory", self._Inventory);
    v("_MyDeliveryData", self._MyDeliveryData);
    v("_MyBlackSmith", self._MyBlackSmith);
    v("_OpenStageList", self._OpenStageList);
    v("_NewStageCodeList", self._NewStageCodeList);
    v("_ClearDungeonFloorIndex", self._ClearDungeonFloorIndex);
    v("_EquipmentBookList", self._EquipmentBookList);
    v("_MonsterBookList", self._MonsterBookList);
    v("_AchievementList", self._AchievementList);
    v("_EventCodeList", self._EventCodeList);
    v("_MyQuestData", self._MyQuestData);
    v("_MyLeagueData", self._MyLeagueData);
    v("_SecretShopData", self._SecretShopData);
    v("_RaidData", self._RaidData);
    // This is a text field, so a bare JSON number under the key is rejected with RecordJsonError.
    v("_PlayTime", self._PlayTime);
    v("_LoginDay", self._LoginDay);
    // Keys must match the saved spelling exactly, here without an underscore; a renamed key makes
    // older saves fall back to the initial value.
    v("freePetValue", self.freePetValue);
    v("_MyRankData", self._MyRankData);
    v("isCloudSaveDone", self.isCloudSaveDone);
  }
};

}  // namespace qv
