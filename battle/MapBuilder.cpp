/*
 * Turns a MapData record into a tree of scene objects: ground, walls, background, portals, spawn
 * points, safe zones and bullet-removing sensors. RegisterTemplates connects resource names to
 * BuildNamed, which looks up the record and hands it to Build. Build creates marker points as
 * named children first and adds the spawner component afterwards, because spawners collect their
 * points when they wake. The sensors are built inactive and stay so until WakeEdges switches them
 * on for the director's current map.
 */
#include "battle/MapBuilder.h"

#include "battle/FindItemMaker.h"
#include "battle/HeroMaker.h"
#include "battle/MainSceneMgr.h"
#include "battle/MaterialMgr.h"
#include "battle/MonsterMaker.h"
#include "battle/PlayerMaker.h"
#include "battle/SafeZone.h"
#include "battle/UnitParts.h"
#include "combat/Arrow.h"
#include "combat/Bullet.h"
#include "combat/BulletMaker.h"
#include "combat/FirstBulletMaker.h"
#include "engine/object/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "online/RaidMaker.h"
#include "stages/Potal.h"

namespace qv {

namespace {

// Used for the walls and for the edge sensors, so changing it alters both.
constexpr float kWallHeight = 2.0f;
constexpr float kWallThickness = 1.0f;
constexpr float kPortalRadius = 1.0f;
// Edge sensors sit just outside the walls, deep enough that nothing flies past them in a step.
constexpr float kEdgeGap = 1.5f;
// The gap counts from the map's border, not from the wall's outer face. With walls 1 thick, a
// sensor begins 0.5 beyond the wall and reaches 3.5 beyond the border.
constexpr float kEdgeDepth = 2.0f;

// Makes a solid, invisible block: it has a collider but no renderer, and it is not a trigger. The
// position is the block's centre in the parent's space.
void Box(engine::GameObject& parent, std::string name, engine::Vector3 at, engine::Vector3 size) {
  engine::GameObject& object = engine::GameObject::Create(std::move(name), &parent);
  object.GetTransform().SetLocalPosition(at);
  object.AddComponent<engine::BoxCollider>().SetSize(size);
}

// Names run from 0 in list order, such as "Point_0" and "Point_1". An empty list creates nothing.
void Points(engine::GameObject& parent, const char* prefix, const std::vector<engine::Vector3>& points) {
  for (std::size_t i = 0; i < points.size(); ++i)
    engine::GameObject::Create(prefix + std::to_string(i), &parent)
        .GetTransform()
        .SetLocalPosition(points[i]);
}

constexpr engine::Color kPortalGlow{0.35f, 0.6f, 1.0f, 1.0f};

void Portal(engine::GameObject& parent, const std::string& name, engine::Vector3 at) {
  engine::GameObject& portal = engine::GameObject::Create(name, &parent);
  portal.GetTransform().SetLocalPosition(at);
  engine::SphereCollider& trigger = portal.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(kPortalRadius);
  trigger.SetIsTrigger(true);
  // Only the exact name "A" gets the first glyph; a portal with another name is drawn with the
  // second.
  portal.AddComponent<engine::MapSymbol>(name == "A" ? MapBuilder::kPortalGlyphA : MapBuilder::kPortalGlyphB,
                                         engine::MapSymbol::Kind::Portal);
  portal.AddComponent<Potal>();
  engine::GameObject& on = engine::GameObject::Create("On", &portal);
  // The open door's glow keeps its tint through the material manager.
  engine::GameObject& glow = engine::GameObject::Create("Glow", &on);
  engine::MeshRenderer& mesh = glow.AddComponent<engine::MeshRenderer>();
  mesh.SetMesh("Potal_Glow");
  mesh.SetMaterial(engine::Material("Potal_Glow", "Particles/Additive"));
  MaterialMgr& tint = portal.AddComponent<MaterialMgr>();
  // The glow object has to exist by now, since the manager is given a reference to it.
  tint._Obj = {&glow};
  tint._Color = kPortalGlow;
  // The portal starts out closed: "On" is inactive, "Off" is active with neither of its doors
  // shown, and "Lock" is active.
  on.SetActive(false);
  engine::GameObject& off = engine::GameObject::Create("Off", &portal);
  engine::GameObject::Create("Normal_Door", &off).SetActive(false);
  engine::GameObject::Create("Boss_Door", &off).SetActive(false);
  engine::GameObject::Create("Lock", &portal);
}

// Trigger boxes round the map that remove bullets ("DeadLine") and arrows ("ArrowDead").
void Edges(engine::GameObject& root, const MapData& map) {
  engine::GameObject& edges = engine::GameObject::Create(MapBuilder::kEdgesName, &root);
  // Switched off before the sensors are added, so none of them can remove a shot until WakeEdges
  // is called.
  edges.SetActive(false);
  // For a map 20 wide, halfX is 10 + 1.5 + 1 = 12.5, so the side sensor covers 11.5 to 13.5. spanX
  // is 20 + 7 = 27, reaching 13.5 each way, so neighbouring sensors overlap at the corners and
  // leave no opening. The y of the map's size is its extent along z.
  const float halfX = map._Size.x / 2.0f + kEdgeGap + kEdgeDepth / 2.0f;
  const float halfZ = map._Size.y / 2.0f + kEdgeGap + kEdgeDepth / 2.0f;
  const float spanX = map._Size.x + 2.0f * (kEdgeGap + kEdgeDepth);
  const float spanZ = map._Size.y + 2.0f * (kEdgeGap + kEdgeDepth);
  const struct {
    const char* side;
    engine::Vector3 at;
    engine::Vector3 size;
  } sides[] = {{"North", {0.0f, 0.0f, halfZ}, {spanX, kWallHeight, kEdgeDepth}},
               {"South", {0.0f, 0.0f, -halfZ}, {spanX, kWallHeight, kEdgeDepth}},
               {"East", {halfX, 0.0f, 0.0f}, {kEdgeDepth, kWallHeight, spanZ}},
               {"West", {-halfX, 0.0f, 0.0f}, {kEdgeDepth, kWallHeight, spanZ}}};
  // Bullets and arrows look for different tags, and an object here carries one tag, so each side
  // gets two sensors in the same place: eight boxes in all.
  for (const char* tag : {Bullet::kDeadLineTag, Arrow::kDeadTag}) {
    for (const auto& side : sides) {
      engine::GameObject& edge = engine::GameObject::Create(std::string(tag) + "_" + side.side, &edges);
      edge.SetTag(tag);
      edge.SetLayer(UnitParts::kEdgeLayer);
      edge.GetTransform().SetLocalPosition(side.at);
      engine::BoxCollider& box = edge.AddComponent<engine::BoxCollider>();
      box.SetSize(side.size);
      box.SetIsTrigger(true);
    }
  }
}

void BulletMakers(engine::GameObject& root, const MapData& map) {
  engine::GameObject& makers = engine::GameObject::Create("Bullet_Maker", &root);
  for (std::size_t i = 0; i < map._BulletMakers.size(); ++i) {
    const MapBulletMaker& data = map._BulletMakers[i];
    engine::GameObject& maker = engine::GameObject::Create("Maker_" + std::to_string(i), &makers);
    maker.GetTransform().SetLocalPosition(data._Position);
    // The yaw turns the maker about the vertical axis only.
    maker.GetTransform().SetLocalEulerAngles({0.0f, data._Yaw, 0.0f});
    BulletMaker& spawner = maker.AddComponent<BulletMaker>();
    spawner._Bullet = data._Bullet;
    spawner._SetStageDB = data._SetStageDB;
    spawner._IsHomingBullet = data._IsHomingBullet;
    spawner._MakeTime = data._MakeTime;
  }
  // A count of zero or less means no burst object at all, even if the record lists burst points.
  if (map._BurstCount <= 0) return;
  engine::GameObject& burst = engine::GameObject::Create("FirstBulletMaker", &makers);
  Points(burst, "Point_", map._BurstPoints);
  // After the points: the burst takes them when it wakes.
  FirstBulletMaker& maker = burst.AddComponent<FirstBulletMaker>();
  maker._BullatA = map._BurstBullet;
  maker._StartCount = map._BurstCount;
}

// Gives null when there is no record for the name, so nothing half-built is left in the scene.
engine::GameObject* BuildNamed(std::string_view name) {
  const MapData* map = MapData::Content(name);
  if (!map) return nullptr;
  return &MapBuilder::Build(std::string(name), *map);
}

}  // namespace

// Assembles the whole map under one new root and returns it. Positions are local to that root,
// with the map centred on its origin. Optional parts are created only if the record has points for
// them.
engine::GameObject& MapBuilder::Build(std::string name, const MapData& map) {
  engine::GameObject& root = engine::GameObject::Create(std::move(name));
  const float halfX = map._Size.x / 2.0f;
  const float halfZ = map._Size.y / 2.0f;
  // Centred at -0.1 and 0.2 thick, the slab has its top face exactly at height 0.
  Box(root, "Ground", {0.0f, -0.1f, 0.0f}, {map._Size.x, 0.2f, map._Size.y});
  engine::GameObject& walls = engine::GameObject::Create("Walls", &root);
  const float wallY = kWallHeight / 2.0f;
  // Each wall is shifted outwards by half its thickness so that its inner face lies on the border.
  // With a depth of 20 the north wall is centred on z 10.5 and fills 10 to 11, taking nothing from
  // the playable area.
  Box(walls, "North", {0.0f, wallY, halfZ + kWallThickness / 2.0f},
      {map._Size.x, kWallHeight, kWallThickness});
  Box(walls, "South", {0.0f, wallY, -halfZ - kWallThickness / 2.0f},
      {map._Size.x, kWallHeight, kWallThickness});
  Box(walls, "East", {halfX + kWallThickness / 2.0f, wallY, 0.0f},
      {kWallThickness, kWallHeight, map._Size.y});
  Box(walls, "West", {-halfX - kWallThickness / 2.0f, wallY, 0.0f},
      {kWallThickness, kWallHeight, map._Size.y});

  engine::GameObject& bg = engine::GameObject::Create("BG", &root);
  engine::SpriteRenderer& sprite = bg.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(map._BG);
  // The low order draws the background behind sprites with a higher one.
  sprite.SetSortingOrder(-100);
  engine::Material material("BG", "Custom/BG");
  material.SetFloat("_DarkValue", 1.0f);
  sprite.SetMaterial(material);

  engine::GameObject& portals = engine::GameObject::Create("Potal", &root);
  for (const auto& [portalName, at] : map._Portals) Portal(portals, portalName, at);
  engine::GameObject& maker = engine::GameObject::Create(MonsterMaker::kObjectName, &root);
  Points(maker, "Point_", map._SpawnPoints);
  // The mob list is a sibling of the spawner, directly under the root, not one of its children.
  engine::GameObject::Create(MonsterMaker::kMobListName, &root);
  // After the points and the list: the spawner takes them when it wakes.
  maker.AddComponent<MonsterMaker>();
  engine::GameObject& heroes = engine::GameObject::Create("HeroMaker", &root);
  Points(heroes, "Spot_", map._HeroPoints);
  // Added after the spots, in the same order as the monster spawner.
  heroes.AddComponent<HeroMaker>();
  BulletMakers(root, map);
  // Maps without fighter points get no PlayerMaker object, so a lookup of its name can come back
  // empty.
  if (!map._FighterPoints.empty()) {
    engine::GameObject& fighters = engine::GameObject::Create(PlayerMaker::kObjectName, &root);
    Points(fighters, "Point_", map._FighterPoints);
    fighters.AddComponent<PlayerMaker>();
  }
  if (!map._PartyPoints.empty()) {
    engine::GameObject& raid = engine::GameObject::Create(RaidMaker::kObjectName, &root);
    Points(raid, "CharPos_", map._PartyPoints);
    // "BossPos" is a child of the raid object while "Char_A" hangs directly under the map's root.
    // Both are in place before RaidMaker is added.
    engine::GameObject::Create("BossPos", &raid).GetTransform().SetLocalPosition(map._BossPoint);
    engine::GameObject::Create("Char_A", &root).GetTransform().SetLocalPosition(map._TargetPoint);
    raid.AddComponent<RaidMaker>();
  }
  // Gathering anchors: the hero spots; nothing starts the markers yet.
  engine::GameObject& gather = engine::GameObject::Create("FindItemMaker", &root);
  Points(gather, "Anchor_", map._HeroPoints);
  gather.AddComponent<FindItemMaker>();
  engine::GameObject& zones = engine::GameObject::Create("SafeZone", &root);
  for (std::size_t i = 0; i < map._SafeZones.size(); ++i) {
    engine::GameObject& zone = engine::GameObject::Create("Zone_" + std::to_string(i), &zones);
    zone.GetTransform().SetLocalPosition(map._SafeZones[i]);
    engine::SphereCollider& area = zone.AddComponent<engine::SphereCollider>();
    // All zones of a map share one radius. The collider is a trigger, so units can walk into the
    // zone instead of bumping against it.
    area.SetRadius(map._SafeZoneRadius);
    area.SetIsTrigger(true);
    zone.AddComponent<engine::MapSymbol>(SafeZone::kGlyph, engine::MapSymbol::Kind::Other);
    zone.AddComponent<SafeZone>();
  }
  Edges(root, map);
  return root;
}

// Does nothing if there is no director, no map or no edge object. Sensors that are already active
// are left alone, so repeated calls change nothing.
void MapBuilder::WakeEdges() {
  MainSceneMgr* director = MainSceneMgr::Singleton();
  engine::GameObject* map = director ? director->_Map.Get() : nullptr;
  engine::Transform* edges = map ? map->GetTransform().Find(kEdgesName) : nullptr;
  if (edges && !edges->GetGameObject().ActiveSelf()) edges->GetGameObject().SetActive(true);
}

void MapBuilder::RegisterTemplates() {
  for (const char* prefix : {"Map/", "Event/"}) {
    // Both prefixes use the same pair of functions. The first reports whether a data file for the
    // name exists, and the second builds the map. The data directory is read each time the check
    // runs, not once at registration.
    engine::Resources::RegisterFamily(
        prefix,
        [](std::string_view name) {
          return std::filesystem::exists(MapData::FilePath(engine::Settings::DataDir(), name));
        },
        BuildNamed);
  }
}

}  // namespace qv
