#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/MyClass.h"

namespace qv {

// Writes the coupon file for the server's import once, on its first frame.
class AdminMgr : public MyClass {
 public:
  static constexpr int kCouponCount = 100000;
  static constexpr int kCouponLength = 16;
  static constexpr std::string_view kCouponPrefix = "UP";

  // "사전예_100000.csv" in the save folder (never the working directory).
  static std::filesystem::path CouponFile();

  void Start() override;
  // False, logged, when the file cannot be written.
  bool MakeCoupon();
};

}  // namespace qv
