#pragma once

#include <memory>
#include <vector>

#include "online/ServerPlayer.h"

namespace qv {

// Profiles of league players, as the server sends a ranking page and the arena keeps its bots.
class LeaguePlayerList {
 public:
  // Entries are never null.
  std::vector<std::shared_ptr<ServerPlayer>> List;

  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("List", self.List);
  }
};

}  // namespace qv
