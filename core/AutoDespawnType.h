#pragma once

namespace qv {

// Which of the battle director's pools an AutoDespawn object returns to.
enum class AutoDespawnType { Pool = 0, UIPool = 1 };

}  // namespace qv
