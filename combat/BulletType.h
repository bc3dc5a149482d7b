#pragma once

namespace qv {

// Set in each bullet template: plain, homing on a near player character, or harmless.
enum class BulletType { Normal = 0, Homming = 1, Blank = 2 };

}  // namespace qv
