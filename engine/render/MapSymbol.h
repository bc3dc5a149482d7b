#pragma once

#include <string>

#include "engine/object/Component.h"

namespace engine {

// How the text front end draws an object on its top-down map of a world scene: one character at
// the object's x and z. Battle objects carry one (units, pickups, portals); where several fall
// on one cell the higher priority shows.
class MapSymbol final : public Component {
 public:
  enum class Kind { Unit, Pickup, Portal, Other };

  MapSymbol() = default;
  MapSymbol(char glyph, Kind kind, int priority = 0) : glyph_(glyph), kind_(kind), priority_(priority) {}

  char Glyph() const { return glyph_; }
  void SetGlyph(char glyph) { glyph_ = glyph; }
  Kind GetKind() const { return kind_; }
  void SetKind(Kind kind) { kind_ = kind; }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  static const char* KindName(Kind kind);

 private:
  char glyph_ = '?';
  Kind kind_ = Kind::Other;
  int priority_ = 0;
};

inline const char* MapSymbol::KindName(Kind kind) {
  switch (kind) {
    case Kind::Unit: return "unit";
    case Kind::Pickup: return "pickup";
    case Kind::Portal: return "portal";
    case Kind::Other: return "other";
  }
  return "other";
}

}  // namespace engine
