#pragma once

#include <array>
#include <cstdint>

namespace qv {

// Why a unit makes no swings. Each reason is lifted only by what set it, so the end of a jump
// or a skill never frees a unit that is held or dead. Reads true while any reason is on;
// a plain assignment sets or lifts the outside reason (screens and skills of other systems).
// Overlapping routines of one reason (a boss's patterns) take and give back counted holds, so
// the first to end does not free the unit while another still holds it.
class UnitHolds {
 public:
  enum Reason : std::uint8_t {
    Outside = 1,
    Hold = 2,
    Death = 4,
    Jump = 8,
    Skill = 16,
    BossSkill = 32,
    BossWait = 64
  };

  void Set(Reason reason, bool on) {
    counts_[Index(reason)] = on ? 1 : 0;
    Apply(reason);
  }
  // One more hold of that reason.
  void Take(Reason reason) {
    ++counts_[Index(reason)];
    Apply(reason);
  }
  // One hold of that reason less; never below none.
  void Give(Reason reason) {
    if (counts_[Index(reason)] > 0) --counts_[Index(reason)];
    Apply(reason);
  }
  bool Has(Reason reason) const { return (bits_ & reason) != 0; }
  operator bool() const { return bits_ != 0; }  // NOLINT: reads like the flag it replaces
  UnitHolds& operator=(bool on) {
    Set(Outside, on);
    return *this;
  }

 private:
  static std::size_t Index(Reason reason) {
    std::size_t i = 0;
    while (i < 7 && (1u << i) != static_cast<unsigned>(reason)) ++i;
    return i;
  }
  void Apply(Reason reason) {
    const bool on = counts_[Index(reason)] > 0;
    bits_ = static_cast<std::uint8_t>(on ? (bits_ | reason) : (bits_ & ~reason));
  }

  std::uint8_t bits_ = 0;
  std::array<std::uint16_t, 8> counts_{};
};

}  // namespace qv
