#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "online/ServerPlayer.h"

namespace qv {

// A ranking reply of the game server: records split by "@", fields by "$": the player id, the
// packed profile and the rank point.
class LeagueRankReply {
 public:
  struct Record {
    std::string uniqueId;
    std::shared_ptr<ServerPlayer> player;  // never null
    std::int32_t rankPoint = 0;
  };

  // The first `most` records of the trimmed body (an empty body has none); none, with a warning
  // naming `who`, when one of them lacks a field, its profile does not unpack or (readPoint) its
  // point is not a 32-bit number: such a reply is not shown at all.
  static std::optional<std::vector<Record>> Parse(std::string_view body, std::size_t most, bool readPoint,
                                                  std::string_view who);
};

}  // namespace qv
