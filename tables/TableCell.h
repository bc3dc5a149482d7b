#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// How a sheet cell text becomes a typed value, and how a value is written back as text.
// Numbers use one culture-independent format everywhere: "." decimal point, "," group separator.
// A cell that does not read as its kind keeps its default (0, or NaN for a real-list item),
// writes one error line naming the field, and never stops the row.
class TableCell {
 public:
  static std::string ReadText(std::string_view text);
  static int ReadInt(std::string_view field, std::string_view text);
  static float ReadReal(std::string_view field, std::string_view text);
  static std::vector<std::string> ReadTextList(std::string_view text);
  static std::vector<int> ReadIntList(std::string_view field, std::string_view text);
  static std::vector<float> ReadRealList(std::string_view field, std::string_view text);

  // The number rules without logging; false leaves value untouched.
  static bool TryParseInt(std::string_view text, int& value);
  static bool TryParseReal(std::string_view text, float& value);

  // Text with white space at both ends removed (ASCII and the Unicode space characters).
  static std::string Trim(std::string_view text);

  // Text forms of a column value.
  static std::string TextForm(const std::string& value) { return value; }
  static std::string TextForm(int value);
  static std::string TextForm(float value);
  static std::string TextForm(const std::vector<std::string>& value);
  static std::string TextForm(const std::vector<int>& value);
  static std::string TextForm(const std::vector<float>& value);
};

}  // namespace qv
