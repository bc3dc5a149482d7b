/*
 * Turns the text of a ranking reply into records for the podium and the ranking screen. Parse cuts
 * the body into lines and fields as views into the caller's text, and copies out only what a
 * record keeps.
 */
#include "online/LeagueRankReply.h"

#include <charconv>

#include "core/MyUtil.h"
#include "engine/log/Log.h"

namespace qv {

namespace {

std::string_view Trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Empty parts are kept: "a@@b" gives "a", "" and "b", and an empty text gives one empty part, so a
// caller can index fields by position.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::optional<std::vector<LeagueRankReply::Record>> LeagueRankReply::Parse(std::string_view body,
                                                                           std::size_t most, bool readPoint,
                                                                           std::string_view who) {
  std::vector<Record> records;
  body = Trimmed(body);
  if (body.empty()) return records;
  const auto refuse = [&](std::size_t index, std::string_view why) -> std::optional<std::vector<Record>> {
    engine::Log::Warning(std::string(who) + ": the ranking reply is not shown: record " +
                         std::to_string(index + 1) + " " + std::string(why));
    return std::nullopt;
  };
  const std::vector<std::string_view> lines = Split(body, '@');
  // Records beyond `most` are not looked at, so a damaged one there does not refuse the reply.
  for (std::size_t i = 0; i < lines.size() && records.size() < most; ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '$');
    if (fields.size() < (readPoint ? 3u : 2u)) return refuse(i, "has too few fields");
    Record record;
    record.uniqueId = std::string(Trimmed(fields[0]));
    record.player = MyUtil::UnpackServerPlayer(Trimmed(fields[1]), who);
    if (!record.player) return refuse(i, "has no profile that reads");
    if (readPoint) {
      const std::string_view point = Trimmed(fields[2]);
      const auto [end, error] = std::from_chars(point.data(), point.data() + point.size(), record.rankPoint);
      // from_chars stops at the first character it cannot use, so "12a" would pass as 12 without
      // the comparison of end.
      if (point.empty() || error != std::errc() || end != point.data() + point.size())
        return refuse(i, "has a rank point that is not a number");
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace qv
