/*
 * Checks how the text of one table cell is read as a value of its column's kind, and how values
 * are turned back into text. The case list holds the cell text, the expected value as text and the
 * expected error lines; Read picks the reader by kind, and the test compares both value and log. A
 * number that cannot be read does not stop anything: the reader logs an error and gives a
 * replacement value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/log/LogCapture.h"
#include "tables/TableCell.h"

namespace qv {
namespace {

enum class Kind { Text, Int, Real, TextList, IntList, RealList };

// Value and log are kept as plain text so that one case type can serve all six kinds.
struct CellCase {
  Kind kind;
  std::string text;
  std::string value;  // list items joined by "|"
  std::string log;    // the error lines joined by "\n"; empty for none
};

template <typename T>
std::string Join(const std::vector<T>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // The bar goes between items only, so an empty item shows as two bars in a row: "a||b". An
    // empty list and a list with one empty text both give "".
    if (i) text += '|';
    text += TableCell::TextForm(items[i]);
  }
  return text;
}

// The column names passed here appear in the error lines, so they must agree with those in
// IntFail, RealFail and the list cases.
std::string Read(const CellCase& c) {
  switch (c.kind) {
    case Kind::Text: return TableCell::ReadText(c.text);
    // Commas after the first digit are skipped, and brackets or a trailing minus make the number
    // negative, but not together with another sign. An exponent is fine if the result is whole:
    // "20e-1" is 2, while "2e-1" fails. Values outside the int range fail with 0 instead of
    // wrapping.
    case Kind::Int: return TableCell::TextForm(TableCell::ReadInt("_ATK", c.text));
    // A comma is no decimal point: "1,5" reads as 15. Brackets and a trailing minus, accepted for
    // integers, fail here. Too small a number becomes 0 without an error, too large a one fails.
    case Kind::Real: return TableCell::TextForm(TableCell::ReadReal("_CRI", c.text));
    case Kind::TextList: return Join(TableCell::ReadTextList(c.text));
    // A bad item becomes 0 and keeps its place, with one error line each: "1,x,y" gives 1, 0, 0
    // and two lines.
    case Kind::IntList: return Join(TableCell::ReadIntList("_Inc_Stat", c.text));
    // A bad item becomes NaN here, whereas a bad single real cell becomes 0.
    case Kind::RealList: return Join(TableCell::ReadRealList("_ATKTiming", c.text));
  }
  return {};
}

// The message quotes the cell as written, before trimming, so a cell of three spaces shows all
// three.
std::string IntFail(const std::string& text) { return "Failed To Convert _ATK string: " + text + " to int"; }
std::string RealFail(const std::string& text) {
  return "Failed To Convert _CRI string: " + text + " to float";
}

const std::vector<CellCase> kCases = {
    // text: trimmed at both ends, Unicode spaces included
    {Kind::Text, "  Slime  ", "Slime", ""},
    {Kind::Text, "", "", ""},
    {Kind::Text, "\xC2\xA0Orc Boss\xE3\x80\x80\t", "Orc Boss", ""},
    // integer
    {Kind::Int, "5.0", "5", ""},
    {Kind::Int, "1,000", "1000", ""},
    {Kind::Int, "  12  ", "12", ""},
    {Kind::Int, "(3)", "-3", ""},
    {Kind::Int, "3-", "-3", ""},
    {Kind::Int, "3 -", "-3", ""},
    {Kind::Int, "2e3", "2000", ""},
    {Kind::Int, "20e-1", "2", ""},
    {Kind::Int, "+7", "7", ""},
    {Kind::Int, "-2147483648", "-2147483648", ""},
    {Kind::Int, "2,147,483,647", "2147483647", ""},
    {Kind::Int, "2147483648", "0", IntFail("2147483648")},
    {Kind::Int, "5.5", "0", IntFail("5.5")},
    {Kind::Int, "", "0", "Failed To Convert _ATK string:  to int"},
    {Kind::Int, "   ", "0", IntFail("   ")},
    {Kind::Int, "abc", "0", IntFail("abc")},
    {Kind::Int, "1.2.3", "0", IntFail("1.2.3")},
    {Kind::Int, "(-3)", "0", IntFail("(-3)")},
    {Kind::Int, "-3-", "0", IntFail("-3-")},
    {Kind::Int, "(3", "0", IntFail("(3")},
    {Kind::Int, "1 000", "0", IntFail("1 000")},
    {Kind::Int, ",5", "0", IntFail(",5")},
    {Kind::Int, "2e", "0", IntFail("2e")},
    {Kind::Int, "2e-1", "0", IntFail("2e-1")},
    {Kind::Int, "1e10", "0", IntFail("1e10")},
    // real
    {Kind::Real, "0.5", "0.5", ""},
    {Kind::Real, "1,5", "15", ""},
    {Kind::Real, " -2.5e-1 ", "-0.25", ""},
    {Kind::Real, ".5", "0.5", ""},
    {Kind::Real, "1.23456789", "1.234568", ""},
    {Kind::Real, "3.4e38", "3.4E+38", ""},
    {Kind::Real, "1e-50", "0", ""},
    {Kind::Real, "1e39", "0", RealFail("1e39")},
    {Kind::Real, "", "0", RealFail("")},
    {Kind::Real, "x", "0", RealFail("x")},
    {Kind::Real, "NaN", "0", RealFail("NaN")},
    {Kind::Real, "(3)", "0", RealFail("(3)")},
    {Kind::Real, "3-", "0", RealFail("3-")},
    {Kind::Real, "1..2", "0", RealFail("1..2")},
    // text list: empty pieces dropped, a blank piece kept as an empty item
    {Kind::TextList, "", "", ""},
    {Kind::TextList, "a,,b", "a|b", ""},
    {Kind::TextList, "a, ,b", "a||b", ""},
    {Kind::TextList, ",Item_01 , Item_02,", "Item_01|Item_02", ""},
    // integer list
    {Kind::IntList, "", "", ""},
    {Kind::IntList, "1,,2", "1|2", ""},
    {Kind::IntList, "1, ,2", "1|0|2", "Failed To Convert _Inc_Stat string:   to int"},
    {Kind::IntList, " 3 , 4 ,", "3|4", ""},
    {Kind::IntList, "1,x,y", "1|0|0",
     "Failed To Convert _Inc_Stat string: x to int\nFailed To Convert _Inc_Stat string: y to int"},
    // real list
    {Kind::RealList, "", "", ""},
    {Kind::RealList, "0.5,x,2", "0.5|NaN|2", "Failed To Convert _ATKTiming string: x to float"},
    {Kind::RealList, "1,2,", "1|2", ""},
};

TEST(TableCell, CellsReadByTheirKind) {
  for (const auto& c : kCases) {
    // Made anew for each case and before the read, so that the lines of one case cannot count for
    // the next.
    engine::LogCapture capture;
    EXPECT_EQ(Read(c), c.value) << "cell \"" << c.text << "\" kind " << static_cast<int>(c.kind);
    std::string log;
    for (const auto& line : capture.Lines()) {
      EXPECT_EQ(line.level, engine::LogLevel::Error);
      // Keeps the order of logging, so a case with two bad items also fixes which is reported
      // first.
      log += (log.empty() ? "" : "\n") + line.text;
    }
    EXPECT_EQ(log, c.log) << "cell \"" << c.text << "\"";
  }
}

TEST(TableCell, TextFormsOfValues) {
  EXPECT_EQ(TableCell::TextForm(-42), "-42");
  EXPECT_EQ(TableCell::TextForm(0.1f), "0.1");
  // Reals show at most seven significant digits and switch to an exponent for very large or very
  // small values.
  EXPECT_EQ(TableCell::TextForm(12345678.0f), "1.234568E+07");
  EXPECT_EQ(TableCell::TextForm(0.00001f), "1E-05");
  // A list gives only its type, not its items, which is why Join formats the items one by one.
  EXPECT_EQ(TableCell::TextForm(std::vector<int>{1, 2}), "List<int>");
  EXPECT_EQ(TableCell::TextForm(std::vector<float>{}), "List<float>");
  EXPECT_EQ(TableCell::TextForm(std::vector<std::string>{"a"}), "List<string>");
}

}  // namespace
}  // namespace qv
