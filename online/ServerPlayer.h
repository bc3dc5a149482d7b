#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "combat/Passive.h"
#include "online/ServerEquipItemData.h"

namespace qv {

// The public profile of one character of one player, as the league ranking and the lobby
// exchange it with the server. It owns its bundle and its equipment entries.
class ServerPlayer {
 public:
  std::int32_t RankPoint = 0;
  std::string Nick;
  std::int32_t Lv = 0;
  std::int32_t TitleCode = 0;
  std::string SkinCode;
  ::qv::Passive Passive;
  // Entries are never null.
  std::vector<std::shared_ptr<ServerEquipItemData>> EquipItemData;
  std::string _UniqueID;
  // Minutes played as decimal text; computer opponents carry "-1".
  std::string _PlayTime;
  std::string _LobbyComment;
  std::string _SkillComment;

  // A deep copy: its own bundle and its own copies of the equipment entries.
  std::shared_ptr<ServerPlayer> Clone() const {
    auto copy = std::make_shared<ServerPlayer>(*this);
    for (auto& entry : copy->EquipItemData)
      entry = entry ? entry->Clone() : std::make_shared<ServerEquipItemData>();
    return copy;
  }

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("RankPoint", self.RankPoint);
    v("Nick", self.Nick);
    v("Lv", self.Lv);
    v("TitleCode", self.TitleCode);
    v("SkinCode", self.SkinCode);
    v("Passive", self.Passive);
    v("EquipItemData", self.EquipItemData);
    v("_UniqueID", self._UniqueID);
    v("_PlayTime", self._PlayTime);
    v("_LobbyComment", self._LobbyComment);
    v("_SkillComment", self._SkillComment);
  }
};

}  // namespace qv
