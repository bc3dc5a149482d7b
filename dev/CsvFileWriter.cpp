/*
 * Turns a list of strings into one CSV line and writes it to a stream. Writer points either at the
 * object's own file_ or at a stream the caller keeps alive, and WriteRow works the same through
 * both.
 */
#include "dev/CsvFileWriter.h"

#include <stdexcept>

namespace qv {

CsvFileWriter::CsvFileWriter(const std::filesystem::path& path)
    : file_(path, std::ios::binary | std::ios::trunc) {
  Writer = &file_;
}

CsvFileWriter::CsvFileWriter(std::ostream& stream) : Writer(&stream) {}

CsvFileWriter::~CsvFileWriter() {
  if (Writer != nullptr) Writer->flush();
  if (file_.is_open()) file_.close();
}

void CsvFileWriter::WriteRow(const std::vector<std::string>* columns) {
  if (columns == nullptr) throw std::invalid_argument("columns");
  // Built on first use and rebuilt when Quote() changes, so the three strings agree.
  if (OneQuote.empty() || OneQuote[0] != Quote()) {
    OneQuote = std::string(1, Quote());
    TwoQuotes = OneQuote + OneQuote;
    QuotedFormat = OneQuote + "{0}" + OneQuote;
  }
  std::string row;
  for (std::size_t i = 0; i < columns->size(); ++i) {
    if (i > 0) row += Delimiter();
    const std::string& column = (*columns)[i];
    if (column.find_first_of(std::string(SpecialChars.begin(), SpecialChars.end())) == std::string::npos) {
      row += column;
      continue;
    }
    std::string inner;
    // With a double quote as Quote(), a"b becomes "a""b" once wrapped.
    for (char c : column) inner += c == Quote() ? TwoQuotes : std::string(1, c);
    std::string quoted = QuotedFormat;
    quoted.replace(quoted.find("{0}"), 3, inner);
    row += quoted;
  }
  row += '\n';
  Writer->write(row.data(), static_cast<std::streamsize>(row.size()));
}

}  // namespace qv
