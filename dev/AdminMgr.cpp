/*
 * Draws a batch of coupon codes and writes them to a CSV file in the save folder, one row per
 * code. Start triggers it, and success is reported only once the rows have been flushed.
 */
#include "dev/AdminMgr.h"

#include <system_error>
#include <vector>

#include "core/SimpleScript.h"
#include "dev/CsvFileWriter.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

namespace qv {

std::filesystem::path AdminMgr::CouponFile() {
  return engine::Settings::SaveDir() / ("사전예_" + std::to_string(kCouponCount) + ".csv");
}

void AdminMgr::Start() { MakeCoupon(); }

bool AdminMgr::MakeCoupon() {
  const std::vector<std::string> codes =
      SimpleScript::GetRandomCouponCode(kCouponLength, kCouponCount, kCouponPrefix);
  const std::filesystem::path file = CouponFile();
  // The error is not examined here: without the folder the file cannot be opened, and the writer's
  // Good test reports that.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  bool written = false;
  {
    CsvFileWriter writer(file);
    if (writer.Good()) {
      for (const std::string& code : codes)
        writer.WriteRow({"", code, "UpdateA", "Cash(100)", "1", "", "", "06/19/2018"});
      // Rows may still sit in the stream's buffer, so only the state after a flush shows whether
      // they were written.
      written = writer.Writer->flush().good();
    }
  }
  if (!written) {
    engine::Log::Error("AdminMgr.MakeCoupon: cannot write " + file.string());
    return false;
  }
  engine::Log::Info("Final");
  return true;
}

}  // namespace qv
