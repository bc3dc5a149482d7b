#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

// The player's country; the member name is the countryCode sent to the game server.
enum class CountryCode : std::int32_t {
  krw = 0,
  jpy = 1,
  usd = 2,
};

// "krw", "jpy" or "usd"; a number outside the enumeration (a damaged record) reads as "usd",
// the country of every language but Korean and Japanese.
constexpr std::string_view CountryCodeName(CountryCode code) {
  switch (code) {
    case CountryCode::krw: return "krw";
    case CountryCode::jpy: return "jpy";
    case CountryCode::usd: return "usd";
  }
  return "usd";
}

}  // namespace qv
