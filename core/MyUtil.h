#pragma once

namespace qv {

class Config_DbRow;

// Shared static game rules; each function belongs to the subsystem whose rules it carries.
// Keep to your own section so parallel additions do not collide; define the functions in a
// .cpp of your own (core/MyUtil_<Topic>.cpp).
class MyUtil {
 public:
  // Configuration.
  // The configuration row "Config_01", or null (with the lookup's error line).
  static const Config_DbRow* GetConfigDB();

  // Characters, skins, stages, monsters, bosses, items and item scores.

  // Draw pools, crafting, crystals, dungeon, delivery, league, raid, quests, achievements,
  // secret shop and farm.
};

}  // namespace qv
