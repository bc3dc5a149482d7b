/*
 * Draws the active map symbols of the active and persistent scenes as a bordered character grid
 * with a legend, and collects the texts shown in the world. Render gathers the symbols, settles on
 * a centre, then makes one pass that turns each position into a cell, decides overlaps and counts
 * the legend. Nothing is kept between calls, so each call walks both scenes again. Without a
 * running engine both results are empty.
 */
#include "app/MapView.h"

#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MapSymbol.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace qv {
namespace {

using engine::MapSymbol;

std::vector<MapSymbol*> ActiveSymbols() {
  std::vector<MapSymbol*> out;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return out;
  for (engine::Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
    for (engine::GameObject* root : scene->RootObjects()) {
      if (root->IsDestroyed()) continue;
      for (MapSymbol* symbol : root->GetComponentsInChildren<MapSymbol>())
        if (symbol->Enabled()) out.push_back(symbol);
    }
  }
  return out;
}

// Units cover portals, portals cover pickups, at equal priority.
int KindRank(MapSymbol::Kind kind) {
  switch (kind) {
    case MapSymbol::Kind::Unit: return 3;
    case MapSymbol::Kind::Portal: return 2;
    case MapSymbol::Kind::Pickup: return 1;
    case MapSymbol::Kind::Other: return 0;
  }
  // Reached only by a value outside the enumerators.
  return 0;
}

}  // namespace

std::vector<std::string> MapView::WorldTexts() {
  std::vector<std::string> out;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return out;
  // Keyed by parent and text: an outline and its face under one parent collapse into one entry,
  // while two bubbles with the same words under different parents both stay.
  std::set<std::pair<const engine::Transform*, std::string>> seen;
  for (engine::Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()}) {
    for (engine::GameObject* root : scene->RootObjects()) {
      if (root->IsDestroyed()) continue;
      for (engine::TextMesh* mesh : root->GetComponentsInChildren<engine::TextMesh>()) {
        if (!mesh->Enabled() || mesh->Text().empty()) continue;
        if (seen.insert({mesh->GetTransform().Parent(), mesh->Text()}).second) out.push_back(mesh->Text());
      }
    }
  }
  return out;
}

std::vector<std::string> MapView::Render() const {
  std::vector<MapSymbol*> symbols = ActiveSymbols();
  if (symbols.empty() || columns < 1 || rows < 1) return {};

  // The centre is where a ray through the middle of the view meets the plane y = 0.
  float centreX = 0.0f;
  float centreZ = 0.0f;
  bool centred = false;
  if (engine::Camera* camera = engine::Camera::Main()) {
    engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
    engine::Plane ground(engine::Vector3::Up(), engine::Vector3::Zero());
    float enter = 0.0f;
    if (ground.Raycast(ray, enter)) {
      engine::Vector3 p = ray.GetPoint(enter);
      centreX = p.x;
      centreZ = p.z;
      centred = true;
    }
  }
  // Without a main camera, or with a ray that misses the ground, the mean position serves as the
  // centre. The early return has already ruled out dividing by zero symbols.
  if (!centred) {
    for (MapSymbol* s : symbols) {
      centreX += s->GetTransform().Position().x;
      centreZ += s->GetTransform().Position().z;
    }
    centreX /= static_cast<float>(symbols.size());
    centreZ /= static_cast<float>(symbols.size());
  }

  std::vector<std::string> grid(static_cast<std::size_t>(rows),
                                std::string(static_cast<std::size_t>(columns), ' '));
  // The symbol that owns each cell so far; null marks an empty cell.
  std::vector<std::vector<const MapSymbol*>> top(
      static_cast<std::size_t>(rows), std::vector<const MapSymbol*>(static_cast<std::size_t>(columns)));
  struct LegendEntry {
    std::string name;
    int count = 0;
  };
  // An ordered map keeps the legend sorted by glyph, so its order does not depend on the order of
  // the scene walk.
  std::map<char, LegendEntry> legend;
  int offMap = 0;
  float unitsPerRow = unitsPerColumn * 2.0f;
  for (MapSymbol* s : symbols) {
    engine::Vector3 p = s->GetTransform().Position();
    // With 60 columns of 0.5 units, a symbol 3 units right of the centre lands in column 3 / 0.5 +
    // 30 = 36. The floor matters left of the map: -0.4 becomes -1 and is rejected, where a plain
    // cast would give column 0.
    int column =
        static_cast<int>(std::floor((p.x - centreX) / unitsPerColumn + static_cast<float>(columns) * 0.5f));
    // The z difference is reversed because row 0 is the top line. With 15 rows of 1 unit, a symbol
    // 2 units up gives -2 + 7.5 = 5.5, so row 5.
    int row = static_cast<int>(std::floor((centreZ - p.z) / unitsPerRow + static_cast<float>(rows) * 0.5f));
    LegendEntry& entry = legend[s->Glyph()];
    // Counted before the bounds check, so symbols off the map still appear in the legend. The
    // first symbol met with a glyph names it for all others sharing that glyph.
    if (entry.count++ == 0) entry.name = s->Name();
    if (column < 0 || column >= columns || row < 0 || row >= rows) {
      ++offMap;
      continue;
    }
    const MapSymbol*& cell = top[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
    // On a tie in both priority and kind the earlier symbol keeps the cell.
    bool covers = !cell || s->Priority() > cell->Priority() ||
                  (s->Priority() == cell->Priority() && KindRank(s->GetKind()) > KindRank(cell->GetKind()));
    if (covers) {
      cell = s;
      grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = s->Glyph();
    }
  }

  std::vector<std::string> lines;
  std::string border = "+" + std::string(static_cast<std::size_t>(columns), '-') + "+";
  lines.push_back(border);
  for (const std::string& row : grid) lines.push_back("|" + row + "|");
  lines.push_back(border);
  std::string key;
  for (const auto& [glyph, entry] : legend) {
    if (!key.empty()) key += "  ";
    key += std::string(1, glyph) + " " + entry.name;
    if (entry.count > 1) key += " x" + std::to_string(entry.count);
  }
  if (offMap > 0) key += "  (" + std::to_string(offMap) + " off the map)";
  lines.push_back(key);
  return lines;
}

}  // namespace qv
