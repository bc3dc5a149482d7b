/*
 * Checks the text helpers of the UI: colour markup in brackets, and number formatting that ignores
 * the machine's locale. Markup is tested by stripping it, by splitting it into coloured runs, and
 * by escaping text so that it shows literally inside other markup. The number tests switch the
 * process to a German locale first and compare exact strings.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/ui/Format.h"
#include "engine/ui/Markup.h"

using engine::Color;
using engine::Format;
using engine::Markup;
using engine::TextRun;

TEST(UiMarkupTest, StripsColourMarkupInEitherCase) {
  struct Case {
    const char* text;
    const char* plain;
  };
  // A colour tag needs exactly six or eight hex digits. Five or seven digits, a non-hex letter or
  // an unknown tag such as [b] stay in the text as typed.
  const Case cases[] = {
      {"[ffef38][시스템][-] hello", "[시스템] hello"},
      {"[FF6E38FF]Epic[-]", "Epic"},
      {"[09ff00FF]Crystal_01[-] x2", "Crystal_01 x2"},
      {"a[-]b", "ab"},                                                 // a stray close is dropped
      {"[ff0000]open", "open"},                                        // an unclosed colour runs to the end
      {"[12345]x[1234567]y[gg0000]z", "[12345]x[1234567]y[gg0000]z"},  // not colours
      {"[b]bold[/b]", "[b]bold[/b]"},
      {"[[]ff0000]", "[ff0000]"},  // escaped bracket
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Markup::Strip(c.text), c.plain) << c.text;
}

TEST(UiMarkupTest, ParsesNestedColoursIntoRuns) {
  std::vector<TextRun> runs = Markup::Parse("a[ff0000]b[00ff0080]c[-]d[-]e", Color::White());
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (TextRun{"a", Color::White()}));
  // Colours nest: each [-] returns to the colour before it, so d is red again and e has the base
  // colour.
  EXPECT_EQ(runs[1], (TextRun{"b", Color(1, 0, 0, 1)}));
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_FLOAT_EQ(runs[2].color.g, 1.0f);
  // The last two hex digits are alpha: 80 is 128, out of 255.
  EXPECT_NEAR(runs[2].color.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(runs[3], (TextRun{"d", Color(1, 0, 0, 1)}));
  EXPECT_EQ(runs[4], (TextRun{"e", Color::White()}));
  EXPECT_EQ(Markup::ColorTag(Color(1, 0, 0, 1)), "[ff0000]");
  // Alpha is written only when the colour is not opaque, so the red above needs just six digits.
  EXPECT_EQ(Markup::ColorTag(Color(0, 0, 1, 0)), "[0000ff00]");
}

TEST(UiMarkupTest, EscapedForeignTextCannotInjectMarkup) {
  const char* names[] = {"[ff0000]Red[-]", "[-][-]", "a[b", "[[]", "plain 이름"};
  for (const char* name : names) {
    std::string shown = "[00ff00]" + Markup::Escape(name) + "[-]!";
    EXPECT_EQ(Markup::Strip(shown), std::string(name) + "!") << name;
    std::vector<TextRun> runs = Markup::Parse(shown);
    ASSERT_FALSE(runs.empty());
    // The name stays in the colour it was put in.
    EXPECT_EQ(runs[0].text, name);
    EXPECT_EQ(runs[0].color, Color(0, 1, 0, 1));
  }
  // Nor can it close a bracket the surrounding text opened.
  std::string title = "[" + Markup::Escape("ff0000]x");
  // The closing bracket has to be escaped too; otherwise the bracket in front would complete
  // [ff0000] and colour the x.
  EXPECT_EQ(Markup::Strip(title), "[ff0000]x");
  EXPECT_EQ(Markup::Parse(title).size(), 1u);
  EXPECT_EQ(Markup::Escape("a[b]"), "a[[]b[]]");
}

TEST(UiMarkupTest, TruncateKeepsMarkupAndCountsLetters) {
  std::string text = "[ff0000]가나[-]다[[]";
  // Tags count for nothing, each Korean letter counts once whatever its byte length, and the
  // escaped bracket counts as one: 4.
  EXPECT_EQ(Markup::VisibleLength(text), 4);
  // Even a cut to zero letters keeps the tag that stands before the first letter.
  EXPECT_EQ(Markup::Truncate(text, 0), "[ff0000]");
  EXPECT_EQ(Markup::Strip(Markup::Truncate(text, 1)), "가");
  EXPECT_EQ(Markup::Truncate(text, 1), "[ff0000]가");
  EXPECT_EQ(Markup::Strip(Markup::Truncate(text, 3)), "가나다");
  EXPECT_EQ(Markup::Truncate(text, 4), text);
  // A negative limit means no limit.
  EXPECT_EQ(Markup::Truncate(text, -1), text);
}

TEST(UiFormatTest, NumbersLookTheSameInEveryLocale) {
  // A locale with other separators must not leak in.
  try {
    // The constructor throws where this locale is not installed; the test then goes on, and the
    // expected strings stay the same.
    std::locale::global(std::locale("de_DE.UTF-8"));
  } catch (const std::exception&) {
  }
  std::setlocale(LC_ALL, "de_DE.UTF-8");

  EXPECT_EQ(Format::N0(std::int64_t{0}), "0");
  EXPECT_EQ(Format::N0(std::int64_t{999}), "999");
  EXPECT_EQ(Format::N0(std::int64_t{1000}), "1,000");
  EXPECT_EQ(Format::N0(std::int64_t{1234567}), "1,234,567");
  EXPECT_EQ(Format::N0(std::int64_t{-1234}), "-1,234");
  // The lowest value has no positive counterpart in 64 bits, so the digits cannot come from simply
  // negating it.
  EXPECT_EQ(Format::N0(std::int64_t{INT64_MIN}), "-9,223,372,036,854,775,808");
  EXPECT_EQ(Format::N0(2.5), "3");
  // Ties round away from zero on both sides.
  EXPECT_EQ(Format::N0(-2.5), "-3");
  EXPECT_EQ(Format::N0(1234.4), "1,234");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(Format::N0(-0.4), "0");
  EXPECT_EQ(Format::Grouped(1234.5, 2), "1,234.50");
  EXPECT_EQ(Format::Fixed(2.25, 1), "2.3");
  EXPECT_EQ(Format::Fixed(0.125, 2), "0.13");
  EXPECT_EQ(Format::Fixed(1, 2), "1.00");
  EXPECT_EQ(Format::Fixed(9.96, 1), "10.0");
  EXPECT_EQ(Format::Fixed(12345.678, 1), "12345.7");
  EXPECT_EQ(Format::Fixed(-0.04, 1), "0.0");
  // Shown precision first: what the player reads as 1.005 or 0.35 rounds up.
  EXPECT_EQ(Format::Fixed(1.005, 2), "1.01");
  EXPECT_EQ(Format::Fixed(2.675, 2), "2.68");
  // Widened to double, 0.35f is about 0.34999999, so a float has to be rounded from its own short
  // decimal form.
  EXPECT_EQ(Format::Fixed(0.35f, 1), "0.4");
  EXPECT_EQ(Format::Fixed(0.35, 1), "0.4");
  EXPECT_EQ(Format::Fixed(123456.7f, 0), "123457");
  EXPECT_EQ(Format::Fixed(0.0, 2), "0.00");
  EXPECT_EQ(Format::Fixed(1e20, 1), "100000000000000000000.0");
  EXPECT_EQ(Format::Fixed(0.000123, 5), "0.00012");
  EXPECT_EQ(Format::Fixed(0.000125, 5), "0.00013");
  EXPECT_EQ(Format::Fixed(7, 1), "7.0");
  EXPECT_EQ(Format::N0(1234.5f), "1,235");
  // The carry runs through every digit and adds one, so the grouping must come after the rounding.
  EXPECT_EQ(Format::Grouped(-9999.995, 2), "-10,000.00");
  EXPECT_EQ(Format::Digits(7, 2), "07");
  EXPECT_EQ(Format::Digits(123, 2), "123");
  // The minus sign does not count towards the width.
  EXPECT_EQ(Format::Digits(-7, 2), "-07");
  EXPECT_EQ(Format::Digits(42, 6), "000042");
  EXPECT_EQ(Format::MinutesSeconds(0), "00:00");
  EXPECT_EQ(Format::MinutesSeconds(125), "02:05");
  // Minutes run on past 59 instead of turning into hours.
  EXPECT_EQ(Format::MinutesSeconds(6000), "100:00");
  // Negative durations show as zero.
  EXPECT_EQ(Format::MinutesSeconds(-5), "00:00");
  EXPECT_EQ(Format::HoursMinutesSeconds(3723), "01:02:03");

  // Both locale settings are process-wide, so they are put back for the tests that follow.
  std::setlocale(LC_ALL, "C");
  std::locale::global(std::locale::classic());
}
