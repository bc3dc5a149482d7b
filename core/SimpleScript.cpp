/*
 * Static helpers shared by the game: making and placing objects, chances and weighted draws, ids
 * and dates, text encoding and formatting, file appends and transform shortcuts. Most calls stand
 * alone; what lasts between them is the template cache _ObjList and the values kept in
 * engine::Prefs. Objects made by path pass the cache check first, then are instantiated, parented
 * and reset. Chances and ranges draw from the shared engine::Random, coupon codes from
 * engine::SecureRandom. Bad input is mostly logged and answered with a neutral value such as null,
 * 0 or an empty list, so callers must allow for those.
 */
#include "core/SimpleScript.h"

#include <sys/utsname.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

#include "core/UserMgr.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Url.h"
#include "engine/codec/Utf8.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/NetworkClock.h"
#include "engine/random/SecureRandom.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StaticReset.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/time/Time.h"
#include "tables/ContentReaders.h"

namespace qv {

// Maps a resource path to whether it exists. Misses are kept as well as hits, and std::less<> lets
// a string_view be looked up without building a string.
std::map<std::string, bool, std::less<>> SimpleScript::_ObjList;

namespace {

// Hooks the cache into the engine's static reset, so answers remembered before a reset are asked
// for again after it.
const bool kResetRegistered = engine::StaticReset::Register([] { SimpleScript::_ObjList.clear(); });

constexpr std::string_view kUniqueIdKey = "ID";
constexpr int kWholePercentPool = 100;
constexpr int kFractionalPercentPool = 10000;

void ResetLocal(engine::Transform& t) {
  t.SetLocalPosition(engine::Vector3::Zero());
  t.SetLocalScale(engine::Vector3::One());
  t.SetLocalEulerAngles(engine::Vector3::Zero());
}

// Position is written in world space, but scale and angles are local, so a parent's own scale and
// rotation would still apply.
void PlaceAtWorld(engine::GameObject& object, engine::Vector3 worldPosition) {
  engine::Transform& t = object.GetTransform();
  t.SetPosition(worldPosition);
  t.SetLocalScale(engine::Vector3::One());
  t.SetLocalEulerAngles(engine::Vector3::Zero());
}

void ParentAndReset(engine::GameObject& object, engine::GameObject* parent) {
  engine::Transform& t = object.GetTransform();
  // Whatever local pose the change of parent leaves is overwritten by ResetLocal, so the reset has
  // to come second.
  t.SetParent(parent ? &parent->GetTransform() : nullptr, false);
  ResetLocal(t);
}

// Drops the space character only; tabs and other blanks stay in the text.
std::string RemoveSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// Both parts of a range text; one part leaves `high` empty. False for a text that is not numbers.
bool ReadRange(std::string_view text, float& low, std::optional<float>& high) {
  // "1.5~2~9" gives low 1.5 and high 2. Without a "~" the cut is npos, so substr takes the whole
  // text as the low part. A false return may come after low was already written.
  const std::size_t cut = text.find('~');
  if (!TableCell::TryParseReal(text.substr(0, cut), low)) return false;
  if (cut == std::string_view::npos) return true;
  std::string_view rest = text.substr(cut + 1);
  rest = rest.substr(0, rest.find('~'));  // further parts are ignored
  float b = 0;
  if (!TableCell::TryParseReal(rest, b)) return false;
  high = b;
  return true;
}

void LogBadRange(std::string_view text) {
  engine::Log::Error("Range text \"" + std::string(text) +
                     "\" is not a number or two numbers joined by \"~\"; read as 0");
}

std::string UpperHex(std::uint64_t value) {
  // A 64-bit value needs at most 16 hex digits, so 24 characters always suffice and the error code
  // can be ignored. 255 becomes "FF".
  char buffer[24];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
  (void)ec;
  std::string text(buffer, end);
  for (char& c : text)
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The running platform's name (the device id's first field).
std::string PlatformName() {
  utsname info{};
  if (uname(&info) != 0 || info.sysname[0] == '\0') return "Unknown";
  return info.sysname;
}

// Rounds halves to even, 2.5 to 2 and 3.5 to 4. The limits sit just under 2^63 (about 9.223e18)
// because casting a double outside the integer's range is undefined; NaN becomes 0.
std::int64_t HalfEven64(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value);
  if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

// Timestamps here count from the start of 2017, not from 1970, so they can't be mixed with
// ordinary Unix times.
const LocalDateTime kUnixEpoch2017 = DateText::FromCivil(2017, 1, 1);

bool IsRefusedCodePoint(char32_t c) {
  switch (c) {
    case U'\\':
    case U'[':
    case U']':
    case U'@':
    case U'(':
    case U')':
    case U'|':
    case U'"':
    case U'{':
    case U'}':
    case U'\'':
    case U'$': return true;
    default: break;
  }
  // C0 and C1 controls (line breaks among them) and the Unicode line and paragraph separators.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The search resumes where the piece was cut, so text that joins up across the cut is not matched
// again: removing "(Clone)" from "((Clone)Clone)" leaves "(Clone)". The piece must not be empty,
// or the loop would never end.
std::string RemoveAll(std::string text, std::string_view piece) {
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
    text.erase(at, piece.size());
  return text;
}

}  // namespace

// ---- objects from resource paths ----

bool SimpleScript::HasTemplate(std::string_view path) {
  (void)kResetRegistered;
  auto it = _ObjList.find(path);
  if (it != _ObjList.end()) return it->second;
  const bool exists = engine::Resources::Exists(path);
  if (!exists) engine::Log::Error(std::string(path) + "오브젝트를 생성할수 없습니다.");
  // A missing path is remembered too, so its error is logged once until the cache is cleared, not
  // at each attempt to make the object.
  _ObjList.emplace(std::string(path), exists);
  return exists;
}

engine::GameObject* SimpleScript::MakeObjectWithParent(std::string_view path) {
  return MakeObjectWithParent(path, static_cast<engine::GameObject*>(nullptr));
}

// Returns null when the template is missing or instantiation fails; a null parent leaves the new
// object without one.
engine::GameObject* SimpleScript::MakeObjectWithParent(std::string_view path, engine::GameObject* parent) {
  if (!HasTemplate(path)) return nullptr;
  engine::GameObject* made = engine::Instantiate(path);
  if (!made) return nullptr;
  ParentAndReset(*made, parent);
  return made;
}

// The position is given at creation and written again by PlaceAtWorld, which also sets scale one
// and zero angles over the template's own.
engine::GameObject* SimpleScript::MakeObjectWithParent(std::string_view path, engine::Vector3 worldPosition) {
  if (!HasTemplate(path)) return nullptr;
  engine::GameObject* made = engine::Instantiate(path, worldPosition);
  if (made) PlaceAtWorld(*made, worldPosition);
  return made;
}

engine::GameObject* SimpleScript::MakeObjectWithParent(std::string_view path, engine::GameObject* parent,
                                                       int layer) {
  if (!HasTemplate(path)) return nullptr;
  engine::GameObject* made = engine::Instantiate(path);
  if (!made) return nullptr;
  // The layer goes to the descendants only; the root of the new object is skipped and keeps the
  // layer it was made with.
  for (engine::Transform* t : made->GetComponentsInChildren<engine::Transform>(true))
    if (&t->GetGameObject() != made) t->GetGameObject().SetLayer(layer);
  ParentAndReset(*made, parent);
  return made;
}

// The prefab overloads take an object already in hand, so they neither read nor fill _ObjList.
engine::GameObject* SimpleScript::MakeObjectWithParent(const engine::GameObject& prefab,
                                                       engine::GameObject* parent) {
  engine::GameObject* made = engine::Instantiate(prefab);
  if (made) ParentAndReset(*made, parent);
  return made;
}

engine::GameObject* SimpleScript::MakeObjectWithParent(const engine::GameObject& prefab) {
  return MakeObjectWithParent(prefab, static_cast<engine::GameObject*>(nullptr));
}

engine::GameObject* SimpleScript::MakeObjectWithParent(const engine::GameObject& prefab,
                                                       engine::Vector3 worldPosition) {
  engine::GameObject* made = engine::Instantiate(prefab);
  if (made) PlaceAtWorld(*made, worldPosition);
  return made;
}

// ---- numbers, chances, ranges ----

int SimpleScript::ConvertInt(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

int SimpleScript::PercentSlots(int percent) { return std::clamp(percent, 0, kWholePercentPool); }

int SimpleScript::PercentSlots(float percent) {
  // Written as a negated comparison so that NaN, for which every ordering test is false, also
  // gives no slots.
  if (!(percent > 0.0f)) return 0;
  // The lower limit gives any positive chance at least one slot: 0.001 is raised to 0.01, and
  // times 100 that is 1 slot of 10000.
  const float limited = std::clamp(percent, 0.01f, 100.0f);
  // Single precision on purpose: 0.53f * 100 is 52.99..., so 52 slots.
  const float slots = limited * 100.0f;
  return static_cast<int>(slots);
}

// A pool of poolSize flags, the first trueSlots set, shuffled, then one position drawn: since
// the position is uniform whatever the order, that is one draw against the count. Rolls happen
// on every hit, so the 10,000-flag pool is never built.
bool SimpleScript::RollPool(int poolSize, int trueSlots) {
  // The draw excludes poolSize, so 30 slots of 100 win on 0 to 29, 0 slots never win and 100 slots
  // always do.
  return engine::Random::Range(0, poolSize) < trueSlots;
}

bool SimpleScript::CheckProbability(int percent) {
  // Returns before drawing, so a chance of zero does not advance the shared random sequence.
  if (percent <= 0) return false;
  return RollPool(kWholePercentPool, PercentSlots(percent));
}

bool SimpleScript::CheckProbability(float percent) {
  if (!(percent > 0.0f)) return false;
  return RollPool(kFractionalPercentPool, PercentSlots(percent));
}

float SimpleScript::RoundToTenth(float value) {
  // Works in double and rounds halves to even, so 0.25 becomes 0.2 and 0.75 becomes 0.8.
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * 10.0) / 10.0);
}

float SimpleScript::RangeConvertToValue(std::string_view text) {
  const std::string t = RemoveSpaces(text);
  // A fixed range of one is answered directly, without parsing or spending a random draw.
  if (t == "1~1") return 1.0f;
  if (t == "0" || text.empty()) return 0.0f;
  float low = 0;
  std::optional<float> high;
  if (!ReadRange(t, low, high)) {
    LogBadRange(text);
    return 0.0f;
  }
  // A single number comes back as written, so "1.25" stays 1.25; only results taken from a range
  // are rounded to a tenth.
  if (!high) return low;
  return RoundToTenth(engine::Random::Range(low, *high));
}

float SimpleScript::RangeConvertToValue(std::string_view text, float fraction) {
  if (text == "0" || text.empty()) return 0.0f;
  const std::string t = RemoveSpaces(text);
  float low = 0;
  std::optional<float> high;
  if (!ReadRange(t, low, high)) {
    LogBadRange(text);
    return 0.0f;
  }
  if (!high) return low;
  // Linear step from low to high: "10~20" with fraction 0.25 gives 12.5. The fraction is not
  // clamped, so 1.5 would give 25.
  return RoundToTenth(low + (*high - low) * fraction);
}

float SimpleScript::GetPointFromRangeStr(float min, float max, float value) {
  // Values at or past max are capped at 1, but there is no lower cap: with 10 to 20, 15 gives 0.5
  // and 5 gives -0.5.
  if (value >= max) return 1.0f;
  return (value - min) / (max - min);
}

// ---- weighted draw ----

std::vector<std::string> SimpleScript::MyGachaSystem(const std::vector<std::string>& codes,
                                                     const std::vector<float>& weights, int count) {
  if (codes.size() != weights.size()) {
    engine::Log::Error("가차 리스트와, 확률 리스트의 갯수가 같지 않습니다.");
    return {};
  }
  // Asking for nothing is not an error: it returns an empty list without a log line, unlike the
  // refusals around it.
  if (count <= 0) return {};
  if (codes.empty()) {
    engine::Log::Error("Weighted draw: the pool has no entries; nothing drawn");
    return {};
  }
  std::vector<int> tickets;
  std::int64_t total = 0;
  // Tickets are summed in 64 bits before the pool is built, so oversized weights are refused
  // without allocating for them.
  for (float weight : weights) total += ContentReaders::GachaTicketCount(weight);
  if (total > kMaxGachaTickets) {
    engine::Log::Error("Weighted draw: the weights make " + std::to_string(total) + " tickets, more than " +
                       std::to_string(kMaxGachaTickets) + "; nothing drawn");
    return {};
  }
  // The pool holds entry numbers; shuffling them is shuffling the codes they stand for.
  tickets.reserve(static_cast<std::size_t>(total));
  // Each entry number is repeated once per ticket: counts of 3 and 1 make 0,0,0,1, so the second
  // code has one chance in four.
  for (std::size_t entry = 0; entry < weights.size(); ++entry)
    tickets.insert(tickets.end(), static_cast<std::size_t>(ContentReaders::GachaTicketCount(weights[entry])),
                   static_cast<int>(entry));
  ShuffleList(tickets);
  std::vector<std::string> drawn;
  drawn.reserve(static_cast<std::size_t>(count));
  const int size = static_cast<int>(tickets.size());
  // Tickets are not taken out after a draw, so one code can come up several times and count may
  // exceed the number of codes.
  for (int i = 0; i < count; ++i)
    drawn.push_back(
        codes[static_cast<std::size_t>(tickets[static_cast<std::size_t>(engine::Random::Range(0, size))])]);
  return drawn;
}

// ---- lists ----

void SimpleScript::ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty search text matches at every position, so the loop below would never finish.
  if (from.empty()) return;
  // Continues after the inserted text, so a replacement that contains the searched text, such as
  // "a" by "aa", is not replaced again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::vector<std::string> SimpleScript::GetDistinctValues(const std::vector<std::string>& values) {
  std::vector<std::string> distinct;
  // Holds views into the caller's strings, which outlive the set, so only the kept values are
  // copied. The first occurrence of each value wins and the order stays.
  std::set<std::string_view> seen;
  for (const std::string& v : values)
    if (seen.insert(v).second) distinct.push_back(v);
  return distinct;
}

std::vector<std::string> SimpleScript::RemoveBlankArrValue(const std::vector<std::string>& values) {
  std::vector<std::string> kept;
  // Kept values move forward and the list is then padded to at least four: {"a", "", "b"} becomes
  // {"a", "b", "", ""}. Callers can index 0 to 3 safely; longer lists are not cut.
  for (const std::string& v : values)
    if (!v.empty()) kept.push_back(v);
  while (kept.size() < 4) kept.emplace_back();
  return kept;
}

// ---- identity and time ----

std::string SimpleScript::GetUniqueID() {
  // Once stored, the id is returned as it is, so the clocks and the random number below matter
  // only on the first call.
  if (engine::Prefs::HasKey(kUniqueIdKey)) return engine::Prefs::GetString(kUniqueIdKey);
  using namespace std::chrono;
  // Seconds are counted from 08:00 UTC on 1 January 1970, so this field is 28800 lower than a
  // plain Unix time.
  const auto origin = sys_days{1970y / January / 1} + hours(8);
  const double sinceOrigin = duration<double>(engine::NetworkClock::UtcNow() - origin).count();
  // A float holds whole numbers exactly up to 16777216, so after about 17 seconds of game time
  // this field moves in steps coarser than a microsecond.
  const float gameMicros = engine::Time::time * 1000000.0f;
  const int noise = engine::Random::RangeInclusive(0, 999999999);
  // Negative values cannot arise from these clocks; they are written as their magnitude.
  auto hex = [](std::int64_t v) {
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
    // not fit the signed type.
    return UpperHex(v < 0 ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
  };
  const std::string id = PlatformName() + "-" + hex(HalfEven64(sinceOrigin)) + "-" +
                         hex(HalfEven64(gameMicros)) + "-" + hex(noise);
  // Stored and saved before it is returned, so later calls and later runs give the same id.
  engine::Prefs::SetString(kUniqueIdKey, id);
  engine::Prefs::Save();
  return id;
}

std::string SimpleScript::ConvertToTime(std::int64_t seconds) {
  // 1900-01-01 starts at a whole hour, so the minute and second depend on the seconds alone.
  std::int64_t inHour = seconds % 3600;
  // The remainder takes the sign of the dividend, so -1 becomes 3599 and shows as "59:59". Whole
  // hours are dropped: 3725 leaves 125 and shows as "02:05".
  if (inHour < 0) inHour += 3600;
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", static_cast<int>(inHour / 60),
                static_cast<int>(inHour % 60));
  return buffer;
}

std::string SimpleScript::ConvertDateTimeToString(LocalDateTime date, std::string_view countryCode) {
  const std::string shortDate = DateText::FormatShortDate(date);  // MM/dd/yyyy
  // Cuts the fixed-width date by position: 03/05/2024 becomes 2024.03.05 for exactly "krw" and
  // 03.05.2024 for any other code.
  if (countryCode == "krw") {
    return shortDate.substr(6) + "." + shortDate.substr(0, 2) + "." + shortDate.substr(3, 2);
  }
  std::string dotted = shortDate;
  std::replace(dotted.begin(), dotted.end(), '/', '.');
  return dotted;
}

void SimpleScript::SaveActionTime(std::string_view code) {
  // Stores the device's time as text under the action's code; CheckActionTime parses the same
  // format back, so the two must change together.
  engine::Prefs::Protected().SetString(code, DateText::Format(DateText::DeviceNow()));
  engine::Prefs::Save();
}

int SimpleScript::CheckActionTime(std::string_view code, int min) {
  const std::string stored = engine::Prefs::Protected().GetString(code);
  if (stored.empty()) return 0;
  const std::optional<LocalDateTime> then = DateText::Parse(stored);
  if (!then) return 0;  // the earliest possible time: long past
  // "Now" goes through the same text as the stored time, so both have whole seconds.
  const LocalDateTime now = *DateText::Parse(DateText::Format(DateText::DeviceNow()));
  const double elapsed = std::chrono::duration<double, std::ratio<60>>(now - *then).count();
  // A negative elapsed time means the device clock now reads earlier than the stored time; the
  // wait is then treated as over.
  if (elapsed >= min || elapsed < 0) return 0;
  return std::max(static_cast<int>(min - elapsed), 0);
}

void SimpleScript::ResetActionTime(std::string_view code) {
  // Writes an empty text instead of removing the key; CheckActionTime reads an empty text as no
  // wait.
  engine::Prefs::Protected().SetString(code, "");
  engine::Prefs::Save();
}

double SimpleScript::ConvertToUnixTimestamp(LocalDateTime date) {
  // Floors to whole seconds, so one day after the epoch is 86400 and any fraction is dropped
  // towards the past.
  return std::floor(std::chrono::duration<double>(date - kUnixEpoch2017).count());
}

LocalDateTime SimpleScript::ConvertFromUnixTimestamp(double seconds) {
  // Flooring first makes -0.5 the last second of 2016. HalfEven64 then turns NaN into 0, which is
  // the epoch itself.
  return kUnixEpoch2017 + std::chrono::seconds(HalfEven64(std::floor(seconds)));
}

// ---- texts ----

std::string SimpleScript::EncodingUTF(std::string_view text) {
  // Invalid sequences are repaired before encoding, so the Base64 text always carries well-formed
  // UTF-8.
  return engine::Base64::Encode(engine::Utf8::Repair(text));
}

std::string SimpleScript::DecodingUTF(std::string_view text) {
  const std::optional<std::string> bytes = engine::Base64::Decode(text);
  // Failure returns an empty text, which looks like a decoded empty message; only the log tells
  // them apart, and it gives the length, not the content.
  if (!bytes) {
    engine::Log::Error("DecodingUTF: the text is not Base64 (" + std::to_string(text.size()) +
                       " characters)");
    return {};
  }
  return engine::Utf8::Repair(*bytes);
}

bool SimpleScript::CheckWebVertionString(std::string_view text) {
  // Checked by code point, not by byte: bytes 0x80 to 0x9F also occur inside ordinary multi-byte
  // letters, so a byte test for the C1 controls would refuse valid text.
  const std::optional<std::u32string> points = engine::Utf8::Decode(text);
  if (!points) return false;
  for (char32_t c : *points)
    if (IsRefusedCodePoint(c)) return false;
  return true;
}

std::string SimpleScript::EscapeURL(std::string_view text) {
  std::string encoded = engine::Url::FormEncode(text);
  std::string out;
  out.reserve(encoded.size());
  for (char c : encoded) {
    // Form encoding writes a space as "+", which mail links show literally. A real plus is already
    // "%2B" by now, so "a b+c" ends as "a%20b%2Bc".
    if (c == '+') out += "%20";
    else out += c;
  }
  return out;
}

void SimpleScript::SendEmail() {
  std::string nick;
  // Without a user manager the nick stays empty and the mail still opens.
  if (UserMgr::Singleton) nick = UserMgr::Singleton->_QVUserData._Nick;
  // Subject and body are escaped separately before they are joined, so "&", "?" or line breaks in
  // them can't be taken for parts of the link.
  const std::string subject = EscapeURL(engine::Settings::GameTitle() + "/개발자에게");
  const std::string body =
      EscapeURL("\n\n________Device Model : " + engine::Device::Model() +
                "\n\nDevice OS : " + engine::Device::OperatingSystem() +
                "\n\nApp Ver : " + engine::Device::AppVersion() + "\n\nNick : " + nick + "\n________");
  engine::Device::OpenUrl("mailto:" + engine::Settings::SupportMail() + "?subject=" + subject +
                          "&body=" + body);
}

std::vector<std::string> SimpleScript::GetRandomCouponCode(int length, int count, std::string_view prefix) {
  if (count <= 0) return {};
  // The length covers the prefix too, so a prefix as long as the code leaves no free place.
  if (length <= 0 || prefix.size() > static_cast<std::size_t>(length)) {
    engine::Log::Error("Coupon codes: length " + std::to_string(length) + " cannot hold the prefix \"" +
                       std::string(prefix) + "\"");
    return {};
  }
  // Distinct codes possible: 36 characters in each free place. Ask for at most half of them, so
  // a batch without duplicates turns up within a few tries.
  const int freePlaces = length - static_cast<int>(prefix.size());
  double possible = 1;
  // Stops multiplying past 1e18, far more than twice any int count, so a long code does not keep
  // the loop going.
  for (int i = 0; i < freePlaces && possible < 1e18; ++i) possible *= 36;
  // With length 6 and a two-letter prefix, 36^4 = 1679616 codes are possible, so up to 839808 may
  // be asked for.
  if (static_cast<double>(count) * 2 > possible) {
    engine::Log::Error("Coupon codes: " + std::to_string(count) + " codes of " + std::to_string(freePlaces) +
                       " free characters would repeat; none made");
    return {};
  }
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr std::string_view kDigits = "0123456789";
  constexpr int kMaxBatches = 1000;
  for (int batch = 0; batch < kMaxBatches; ++batch) {
    std::vector<std::string> codes;
    codes.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n) {
      std::string code;
      for (int i = 0; i < length; ++i) {
        // Letter or digit is decided first, half and half, so a given digit comes up with chance
        // 1/20 and a given letter with 1/52.
        const std::optional<std::uint32_t> kind = engine::SecureRandom::Below(2);
        const std::string_view set = kind && *kind == 0 ? kLetters : kDigits;
        const std::optional<std::uint32_t> pick =
            engine::SecureRandom::Below(static_cast<std::uint32_t>(set.size()));
        // Either failed draw gives up the whole request. It is tested before the character is
        // used, since an empty kind would otherwise pass as digits.
        if (!kind || !pick) return {};  // the source logged its failure
        code += set[*pick];
      }
      // The prefix overwrites the first characters drawn, so the length stays as asked: "ABCD"
      // with prefix "XY" becomes "XYCD".
      code.replace(0, prefix.size(), prefix);
      codes.push_back(std::move(code));
    }
    std::vector<std::string> distinct = GetDistinctValues(codes);
    // One duplicate discards the whole batch and a new one is drawn; a batch is never topped up.
    if (distinct.size() == codes.size()) return distinct;
  }
  engine::Log::Error("Coupon codes: every batch held a duplicate; none made");
  return {};
}

engine::Color SimpleScript::hexToColor(std::string_view text) {
  std::string hex = RemoveAll(RemoveAll(RemoveAll(RemoveAll(std::string(text), "["), "]"), "0x"), "#");
  // Alpha starts opaque and is replaced only when exactly eight digits are given. Other lengths
  // from six up use the first six digits.
  int bytes[4] = {0, 0, 0, 255};
  const int parts = hex.size() == 8 ? 4 : 3;
  bool ok = hex.size() >= 6;
  for (int i = 0; ok && i < parts; ++i) {
    // Two digits make one channel, so "80" is 8 * 16 + 0 = 128, or about 0.502. The length test
    // before the loop keeps these indexes inside the text.
    const int hi = HexDigit(hex[static_cast<std::size_t>(2 * i)]);
    const int lo = HexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
    ok = hi >= 0 && lo >= 0;
    bytes[i] = hi * 16 + lo;
  }
  if (!ok) {
    engine::Log::Error("hexToColor: \"" + std::string(text) + "\" is not a hex colour; white used");
    return engine::Color::White();
  }
  const auto channel = [&](int i) { return static_cast<float>(bytes[i]) / 255.0f; };
  return {channel(0), channel(1), channel(2), channel(3)};
}

std::string SimpleScript::RemoveCloneString(std::string_view text) {
  return RemoveAll(std::string(text), "(Clone)");
}

std::string SimpleScript::GetNumberComma(std::int64_t value) {
  // Written from the right into one buffer: labels format a number at every hit.
  std::uint64_t rest =
      value < 0 ? 0ull - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Room for the longest case: 19 digits, 6 commas and a sign make 26 characters.
  char buffer[32];
  char* at = buffer + sizeof buffer;
  int digits = 0;
  do {
    // A comma goes in before every fourth digit counted from the right, so 1234567 becomes
    // "1,234,567". The do loop runs once for 0, which gives "0".
    if (digits > 0 && digits % 3 == 0) *--at = ',';
    *--at = static_cast<char>('0' + rest % 10);
    rest /= 10;
    ++digits;
  } while (rest != 0);
  if (value < 0) *--at = '-';
  return std::string(at, static_cast<std::size_t>(buffer + sizeof buffer - at));
}

std::string SimpleScript::GetNumberComma(std::string_view value) {
  std::int64_t number = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole text must be one number: "12a", " 12" and an already grouped "1,234" are refused, as
  // is a value beyond 64 bits.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
    engine::Log::Error("GetNumberComma: \"" + std::string(value) + "\" is not a whole number; shown as 0");
    return "0";
  }
  return GetNumberComma(number);
}

bool SimpleScript::WriteData(std::string_view text, std::string_view fileName) {
  // Only a plain name: the file stays inside the save folder.
  if (fileName.empty() || fileName == "." || fileName == ".." ||
      fileName.find_first_of("/\\") != std::string_view::npos ||
      fileName.find('\0') != std::string_view::npos) {
    engine::Log::Error("WriteData: \"" + std::string(fileName) + "\" is not a plain file name");
    return false;
  }
  std::error_code error;
  // The error is not looked at here: if the folder can't be made, opening the file fails and the
  // stream check below reports it.
  std::filesystem::create_directories(engine::Settings::SaveDir(), error);
  const std::filesystem::path file = engine::Settings::SaveDir() / std::string(fileName);
  // Appends, so each call adds one line to what the file already holds; binary mode keeps the line
  // end as a single "\n".
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text << '\n';
  // Closed before the check, because buffered text may reach the disk only now and a failed flush
  // must show in the stream's state.
  out.close();
  if (!out) {
    engine::Log::Error("WriteData: could not write " + file.string());
    return false;
  }
  return true;
}

// ---- random integers ----

int SimpleScript::GetOddNum(int min, int max) {
  // [min, max) holds an odd number unless it is empty or holds one even number only.
  if (max <= min || (max - min == 1 && min % 2 == 0)) {
    engine::Log::Error("GetOddNum: no odd number in [" + std::to_string(min) + ", " + std::to_string(max) +
                       ")");
    // The fallback need not be odd: [4, 5) is logged and returns 4.
    return min;
  }
  for (;;) {
    const int v = engine::Random::Range(min, max);
    // Compared with 0 and not with 1, because the remainder of a negative odd number is -1. Other
    // draws are thrown away, which keeps the odd numbers equally likely.
    if (v % 2 != 0) return v;
  }
}

int SimpleScript::GetEvenNum(int min, int max) {
  // The mirror case of GetOddNum: a range of one odd number, such as [3, 4), holds no even one and
  // returns 3.
  if (max <= min || (max - min == 1 && min % 2 != 0)) {
    engine::Log::Error("GetEvenNum: no even number in [" + std::to_string(min) + ", " + std::to_string(max) +
                       ")");
    return min;
  }
  for (;;) {
    const int v = engine::Random::Range(min, max);
    if (v % 2 == 0) return v;
  }
}

std::int64_t SimpleScript::LongRandom(std::int64_t min, std::int64_t max) {
  if (max <= min) {
    engine::Log::Error("LongRandom: empty range [" + std::to_string(min) + ", " + std::to_string(max) + ")");
    return min;
  }
  // A local generator is seeded from the shared one, so each call takes one shared draw and the
  // result depends on that seed alone.
  engine::RandomGenerator generator(
      static_cast<std::uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max())));
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | (generator.NextUInt() & 0xFFu);
  const auto v = static_cast<std::int64_t>(bits);
  // Subtracted as unsigned because the width of a range across zero can exceed the signed maximum.
  const std::uint64_t span = static_cast<std::uint64_t>(max) - static_cast<std::uint64_t>(min);
  // With min 10, max 15 and bits that read as -7, the magnitude 7 mod 5 is 2 and the result is 12.
  // Max itself is never returned.
  const std::uint64_t magnitude =
      v < 0 ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  // |v mod span| equals |v| mod span for a positive span.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(min) + magnitude % span);
}

// ---- scenes and transforms ----

void SimpleScript::LoadScene(std::string_view sceneName) {
  engine::SceneManager::LoadScene(std::string(sceneName));
}

void SimpleScript::AllHideChildren(engine::Transform& transform) {
  // Walks its own copy of the list, so children added or moved while one is being switched don't
  // disturb the loop. Only direct children are switched.
  const std::vector<engine::Transform*> children = transform.Children();
  for (engine::Transform* child : children) child->GetGameObject().SetActive(false);
}

void SimpleScript::AllUnHideChildren(engine::Transform& transform) {
  const std::vector<engine::Transform*> children = transform.Children();
  for (engine::Transform* child : children) child->GetGameObject().SetActive(true);
}

float SimpleScript::GetDistance(const engine::Transform& a, const engine::Transform& b) {
  return engine::Vector3::Distance(a.Position(), b.Position());
}

float SimpleScript::GetDistance(const engine::Transform& a, engine::Vector3 point) {
  return engine::Vector3::Distance(a.Position(), point);
}

float SimpleScript::GetXYDistance(const engine::Transform* a, const engine::Transform* b) {
  if (!a || !b) return 0.0f;
  const engine::Vector3 p = a->Position();
  const engine::Vector3 q = b->Position();
  // Measured over x and z with height left out, despite the name: (0, 5, 0) and (3, 9, 4) are 5
  // apart. A null transform gives 0, the same as two objects at one spot.
  return engine::Vector3::Distance({p.x, 0, p.z}, {q.x, 0, q.z});
}

float SimpleScript::GetYDistance(const engine::Transform& a, const engine::Transform& b) {
  return std::fabs(a.Position().y - b.Position().y);
}

void SimpleScript::SetParent(engine::Transform& target, engine::Transform* parent) {
  target.SetParent(parent);
  // Position and scale are reset but rotation is not, unlike the objects made by
  // MakeObjectWithParent.
  target.SetLocalPosition(engine::Vector3::Zero());
  target.SetLocalScale(engine::Vector3::One());
}

void SimpleScript::LookAtTarget(engine::GameObject& object, const engine::Transform& target) {
  // Takes the target's position at this moment; the object does not keep turning if the target
  // moves.
  LookAtTarget(object, target.Position());
}

void SimpleScript::LookAtTarget(engine::GameObject& object, engine::Vector3 point) {
  engine::Transform& t = object.GetTransform();
  t.LookAt(point);
  // Keeps only the turn about the vertical axis that LookAt just produced, so the object stays
  // upright when the point is higher or lower. It must follow LookAt, whose result it reads.
  t.SetEulerAngles({0, t.EulerAngles().y, 0});
}

}  // namespace qv
