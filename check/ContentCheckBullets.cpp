/*
 * Checks the projectile data from the templates outward: bullet and arrow entries first, then the
 * monsters' guns that name arrows, then the bullet makers and bursts of the maps that name
 * bullets. The maps and mobs files are read again here, but their read failures are left to
 * CheckMapsAndUnits, so that they are not reported twice.
 */
#include <array>
#include <set>
#include <string>

#include "battle/MapData.h"
#include "battle/UnitPartsData.h"
#include "check/ContentCheck.h"
#include "combat/BulletMaker.h"
#include "tables/Stage_Db.h"
#include "tables/TableRegistry.h"

namespace qv {

namespace {

// Only the success of the conversion matters; the two numbers are thrown away.
bool Reads(const std::string& text) {
  std::array<float, 2> range{};
  return BulletMaker::ConvertStringToArr(text, range);
}

// "Bullet/Abc" with the family "Bullet/" gives "Abc". A path that starts otherwise gives an empty
// name, which callers then look up and report like an unknown one.
std::string NameAfter(const std::string& path, const char* family) {
  const std::string prefix(family);
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : std::string();
}

}  // namespace

void ContentCheck::CheckBulletsAndArrows() {
  std::string error;
  const auto bullets = UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, "bullets"), error);
  if (!error.empty()) Add("units", "bullets", "-", "does not read: " + error);
  for (const auto& [name, entry] : bullets) {
    const auto type = entry.find("type");
    // The order counts: the entry must exist and be a string before get is called, since get
    // throws on another kind of value.
    if (type == entry.end() || !type->is_string() ||
        !std::set<std::string>{"Normal", "Homming", "Blank"}.contains(type->get<std::string>()))
      Add("units", "bullets " + name, "type", "is not Normal, Homming or Blank");
  }
  std::string arrowError;
  const auto arrows = UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, "arrows"), arrowError);
  if (!arrowError.empty()) Add("units", "arrows", "-", "does not read: " + arrowError);
  for (const auto& [name, entry] : arrows) {
    // With 0 as the fallback, a field that is left out fails in the same way as one set to 0.
    if (UnitPartsData::Number(entry, "speed", 0.0f) <= 0.0f ||
        UnitPartsData::Number(entry, "destroyTime", 0.0f) <= 0.0f)
      Add("units", "arrows " + name, "speed", "speed and destroyTime must be numbers above 0");
  }

  std::string mobError;
  for (const auto& [name, entry] :
       UnitPartsData::ReadFile(UnitPartsData::FilePath(dataDir_, "mobs"), mobError)) {
    const auto gun = entry.find("gun");
    if (gun == entry.end()) continue;
    // A gun that is not an object is given the end iterator, so it falls into the same violation
    // as a gun without an arrow.
    const auto arrow = gun->is_object() ? gun->find("arrow") : gun->end();
    if (arrow == gun->end() || !arrow->is_string() || !arrows.contains(arrow->get<std::string>()))
      Add("units", "mobs " + name, "gun", "its arrow names no entry of units/arrows.json");
  }

  // A set, because many stages can share a map and its makers need checking once. The league map
  // goes in whatever the stage rows say.
  std::set<std::string> withBullets;
  if (Has("Stage_Db"))
    for (const auto& row : TableRegistry::_Stage_DB->Rows)
      if (!BulletMaker::NoStageTime(row._Bullet_Time)) withBullets.insert(row._Map);
  withBullets.insert("LeagueBattle_01");
  for (const std::string& name : withBullets) {
    std::string why;
    std::optional<MapData> map = MapData::ReadFile(MapData::FilePath(dataDir_, name), why);
    if (!map) continue;  // reported with the maps
    if (map->_BulletMakers.empty())
      Add("maps", name, "bulletMakers", "none, on a map whose stage or league fires stage bullets");
    for (const MapBulletMaker& maker : map->_BulletMakers) {
      if (!bullets.contains(NameAfter(maker._Bullet._Bullet, "Bullet/")))
        Add("maps", name, "bulletMakers", maker._Bullet._Bullet + " names no entry of units/bullets.json");
      if (!Reads(maker._Bullet._Speed))
        Add("maps", name, "bulletMakers", "speed \"" + maker._Bullet._Speed + "\" is not a number or a~b");
      // The maker's own makeTime is checked only when _SetStageDB is off; its speed is checked
      // either way.
      if (!maker._SetStageDB && !Reads(maker._MakeTime))
        Add("maps", name, "bulletMakers", "makeTime \"" + maker._MakeTime + "\" is not a number or a~b");
    }
    // A count of 0 means no burst, and its bullet name is then not checked. Otherwise each bullet
    // needs a point: 3 bullets on 3 points pass, 4 do not.
    if (map->_BurstCount > 0) {
      if (!bullets.contains(NameAfter(map->_BurstBullet, "Bullet/")))
        Add("maps", name, "bulletBurst", map->_BurstBullet + " names no entry of units/bullets.json");
      if (map->_BurstCount > static_cast<int>(map->_BurstPoints.size()))
        Add("maps", name, "bulletBurst", "more bullets than points");
    }
  }
}

}  // namespace qv
