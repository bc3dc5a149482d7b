#pragma once

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "dev/CsvFileCommon.h"

namespace qv {

// Writes CSV rows: columns joined by the delimiter; a column holding a special character goes
// between quotes with each quote inside doubled. UTF-8 without a byte-order mark.
class CsvFileWriter : public CsvFileCommon {
 public:
  // Created or emptied; Good() tells whether it opened.
  explicit CsvFileWriter(const std::filesystem::path& path);
  explicit CsvFileWriter(std::ostream& stream);
  ~CsvFileWriter();
  CsvFileWriter(const CsvFileWriter&) = delete;
  CsvFileWriter& operator=(const CsvFileWriter&) = delete;

  bool Good() const { return Writer != nullptr && Writer->good(); }
  // Throws std::invalid_argument naming "columns" when there is no list.
  void WriteRow(const std::vector<std::string>* columns);
  void WriteRow(const std::vector<std::string>& columns) { WriteRow(&columns); }

  std::ostream* Writer = nullptr;
  std::string OneQuote;
  std::string TwoQuotes;
  std::string QuotedFormat;

 private:
  std::ofstream file_;
};

}  // namespace qv
