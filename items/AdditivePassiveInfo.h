#pragma once

#include <string>

namespace qv {

// What one crystal slot shows: the stat's display name and its value text; both empty when the
// slot shows nothing.
class AdditivePassiveInfo {
 public:
  std::string _PassiveName;
  std::string _Value;

  bool operator==(const AdditivePassiveInfo&) const = default;
};

}  // namespace qv
