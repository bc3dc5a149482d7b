#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The save-text cipher: marker + Base64(AES-256-ECB-PKCS#7(UTF-8 text)), with the key from the
// settings. Keeps no state of its own.
class MyEncrypt {
 public:
  // Marks an encrypted text at its very start.
  static constexpr std::string_view UniqueKey = "41tRwK73hQz59";

  // The save key (32 decimal digits) from the settings; never logged.
  static std::string _Key();

  // A text that already begins with the marker is returned unchanged, so passing an encrypted
  // text again is harmless. Empty when the key in the settings is unusable (logged).
  static std::optional<std::string> Encrypt(std::string_view toEncrypt);
  // Drops the first 13 characters unchecked and deciphers the rest. Empty (with the reason in
  // *error) for a text too short, bad Base64, bad padding or an unusable key.
  static std::optional<std::string> Decrypt(std::string_view toDecrypt, std::string* error = nullptr);
};

}  // namespace qv
