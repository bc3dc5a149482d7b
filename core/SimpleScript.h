#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/DateText.h"
#include "engine/object/Color.h"
#include "engine/object/Math.h"
#include "engine/random/Random.h"
#include "tables/TableCell.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace qv {

// The helpers every subsystem shares: objects from resource paths, the one real-to-integer
// conversion, percent rolls, range texts, list shuffles, the device id, time texts, action
// timestamps, server text encodings, typed-text checks, the support mail and coupon codes.
// Draws use the engine's shared random source, except coupon codes (secure source).
class SimpleScript {
 public:
  // ---- objects from resource paths ----
  // Path -> whether it holds a template; filled on first request, never emptied (one lookup
  // and one missing-path log line per path for the life of the process).
  static std::map<std::string, bool, std::less<>> _ObjList;

  // "Reset" = local position 0, local scale 1, local rotation 0. Null when the path holds no
  // template (logged on the first request of that path only).
  // Instantiate; reset; scene root.
  static engine::GameObject* MakeObjectWithParent(std::string_view path);
  // Instantiate; under parent (scene root when null); reset.
  static engine::GameObject* MakeObjectWithParent(std::string_view path, engine::GameObject* parent);
  // Instantiate at the world position with no rotation, scale 1; scene root.
  static engine::GameObject* MakeObjectWithParent(std::string_view path, engine::Vector3 worldPosition);
  // As with a parent; every descendant (not the new object itself) gets the layer first.
  static engine::GameObject* MakeObjectWithParent(std::string_view path, engine::GameObject* parent,
                                                  int layer);
  // Copies of a live template object (no cache, no log).
  static engine::GameObject* MakeObjectWithParent(const engine::GameObject& prefab,
                                                  engine::GameObject* parent);
  static engine::GameObject* MakeObjectWithParent(const engine::GameObject& prefab);
  static engine::GameObject* MakeObjectWithParent(const engine::GameObject& prefab,
                                                  engine::Vector3 worldPosition);

  // ---- numbers, chances, ranges ----
  // Nearest integer, halves to even (2.5 -> 2, -2.5 -> -2); beyond 32 bits the nearest limit;
  // NaN gives 0.
  static int ConvertInt(double value);

  // Whole percents: chance min(percent, 100) of 100; 0 or less never.
  static bool CheckProbability(int percent);
  // Fractional percents, limited to 0.01..100, from a pool of 10,000 slots.
  static bool CheckProbability(float percent);
  static bool CheckProbability(double percent) { return CheckProbability(static_cast<float>(percent)); }
  // True slots of the pools above: of 100 for a whole percent, of 10,000 for a real one
  // (percent x 100 in single precision, cut toward zero: 0.53 gives 52).
  static int PercentSlots(int percent);
  static int PercentSlots(float percent);

  // "a~b": a random value between a and b (both included), rounded to one decimal, halves to
  // even; one number gives itself (unrounded); "" and "0" give 0. A text that is not numbers gives 0 with a
  // log line.
  // One decimal, halves to even (range values and scores).
  static float RoundToTenth(float value);
  static float RangeConvertToValue(std::string_view text);
  // As above, at a fixed position between a and b instead of a random one.
  static float RangeConvertToValue(std::string_view text, float fraction);
  static int RangeConvertToInt(std::string_view text) { return ConvertInt(RangeConvertToValue(text)); }
  // Where value lies between min and max: 1 at or above max, not limited below.
  static float GetPointFromRangeStr(float min, float max, float value);

  // ---- weighted draw ----
  // `count` draws with replacement from the entries: each entry holds max(ConvertInt(weight x
  // 100), 1) tickets of a shuffled pool. Empty (with a log line) when the lists differ in
  // length, hold nothing, or would make a pool too big to build.
  static std::vector<std::string> MyGachaSystem(const std::vector<std::string>& codes,
                                                const std::vector<float>& weights, int count);
  // Tickets beyond this (weights adding up to 100,000) mean broken content, not a pool.
  static constexpr std::int64_t kMaxGachaTickets = 10000000;

  // ---- lists ----
  // n swaps of two independently drawn positions (n = the element count).
  template <class T>
  static void ShuffleList(std::vector<T>& list) {
    ShuffleInPlace(list);
  }
  // Fixed arrays (std::array) and vectors alike.
  template <class Array>
  static void ShuffleArray(Array& array) {
    ShuffleInPlace(array);
  }
  template <class T, class U>
  static bool FindList(const std::vector<T>& list, const U& value) {
    for (const T& item : list)
      if (item == value) return true;
    return false;
  }
  static bool FindString(std::string_view target, std::string_view find) {
    return target.find(find) != std::string_view::npos;
  }
  // Every occurrence of from, left to right; what is put in is not searched again.
  static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
  // First occurrences, in order.
  static std::vector<std::string> GetDistinctValues(const std::vector<std::string>& values);
  // Empty texts dropped, then padded with empty texts to four entries.
  static std::vector<std::string> RemoveBlankArrValue(const std::vector<std::string>& values);
  // The elements' texts joined by ",".
  template <class T>
  static std::string ListConvertToString(const std::vector<T>& list) {
    std::string joined;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) joined += ',';
      if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        joined += std::string_view(list[i]);
      } else if constexpr (std::is_same_v<T, bool>) {
        joined += list[i] ? "True" : "False";
      } else if constexpr (std::is_integral_v<T>) {
        joined += std::to_string(list[i]);
      } else {
        joined += TableCell::TextForm(static_cast<float>(list[i]));
      }
    }
    return joined;
  }

  // ---- identity and time ----
  // The preference "ID"; made, stored and saved at once on the first call.
  static std::string GetUniqueID();
  // 1900-01-01 00:00:00 plus the seconds, as "mm:ss" (hours and days dropped: 3725 -> "02:05").
  static std::string ConvertToTime(std::int64_t seconds);
  // The short date "MM/dd/yyyy" with "." for "/": "krw" as yyyy.MM.dd, others as MM.dd.yyyy.
  static std::string ConvertDateTimeToString(LocalDateTime date, std::string_view countryCode);
  // Protected preference entries keyed by the code, holding a date text of the device clock.
  static void SaveActionTime(std::string_view code);
  // Whole minutes left of `min` since the saved time; 0 when none is saved, the time has passed,
  // the clock went back or the text does not read.
  static int CheckActionTime(std::string_view code, int min);
  static void ResetActionTime(std::string_view code);
  // Seconds from 2017-01-01 00:00:00 (rounded down) and back.
  static double ConvertToUnixTimestamp(LocalDateTime date);
  static LocalDateTime ConvertFromUnixTimestamp(double seconds);

  // ---- texts ----
  // Base64 of the UTF-8 bytes, and back (a text that is not Base64 gives "" with a log line).
  static std::string EncodingUTF(std::string_view text);
  static std::string DecodingUTF(std::string_view text);
  // False when typed text holds a character that breaks server fields or markup: \ [ ] @ ( ) |
  // " { } ' and the field separator $, line breaks and other control characters.
  static bool CheckWebVertionString(std::string_view text);
  // Form-encoded UTF-8 with every "+" (the encoded spaces) as "%20".
  static std::string EscapeURL(std::string_view text);
  // Opens the support mail with the device, app and nick lines.
  static void SendEmail();
  // `count` different codes of `length` capital letters and digits from the secure random
  // source, the first characters replaced by the prefix. Empty (with a log line) when the
  // request cannot be met or the source fails.
  static std::vector<std::string> GetRandomCouponCode(int length, int count, std::string_view prefix);
  // "[rrggbb]", "#rrggbbaa", "0xrrggbb"...: alpha 255 unless eight hex digits remain. A text
  // that does not read gives white with a log line.
  static engine::Color hexToColor(std::string_view text);
  static std::string RemoveCloneString(std::string_view text);
  // Group separators, no decimals: 1234567 -> "1,234,567".
  static std::string GetNumberComma(std::int64_t value);
  static std::string GetNumberComma(std::string_view value);
  // Appends the text and a line break to a UTF-8 file of that name in the save folder; false
  // (logged) for a name that is not a plain file name or a failed write.
  static bool WriteData(std::string_view text, std::string_view fileName);

  // ---- random integers ----
  // Draws in [min, max) until odd (even); min with a log line when the range holds none.
  static int GetOddNum(int min, int max);
  static int GetEvenNum(int min, int max);
  // min + |v mod (max - min)| for a random 64-bit v; min with a log line when max <= min.
  static std::int64_t LongRandom(std::int64_t min, std::int64_t max);

  // ---- scenes and transforms ----
  // Switches to the scene at the end of this frame, without a loading screen.
  static void LoadScene(std::string_view sceneName);
  static void AllHideChildren(engine::Transform& transform);
  static void AllUnHideChildren(engine::Transform& transform);
  static float GetDistance(const engine::Transform& a, const engine::Transform& b);
  static float GetDistance(const engine::Transform& a, engine::Vector3 point);
  // On the ground plane (x and z); 0 when either is missing.
  static float GetXYDistance(const engine::Transform* a, const engine::Transform* b);
  static float GetYDistance(const engine::Transform& a, const engine::Transform& b);
  // Parent (root when null), local position 0, local scale 1.
  static void SetParent(engine::Transform& target, engine::Transform* parent);
  // Turns the object to face the point about the vertical axis only.
  static void LookAtTarget(engine::GameObject& object, const engine::Transform& target);
  static void LookAtTarget(engine::GameObject& object, engine::Vector3 point);

 private:
  template <class C>
  static void ShuffleInPlace(C& items) {
    const int n = static_cast<int>(items.size());
    for (int i = 0; i < n; ++i) {
      const int a = engine::Random::Range(0, n);
      const int b = engine::Random::Range(0, n);
      using std::swap;
      swap(items[static_cast<std::size_t>(a)], items[static_cast<std::size_t>(b)]);
    }
  }
  // The cache step of the forms by path: true when the path holds a template.
  static bool HasTemplate(std::string_view path);
  static bool RollPool(int poolSize, int trueSlots);
};

}  // namespace qv
