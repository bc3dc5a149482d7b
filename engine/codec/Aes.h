#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// AES-256 in ECB mode with PKCS#7 padding (1 to 16 bytes, always present). Bytes in, bytes out.
class Aes {
 public:
  static constexpr std::size_t kKeySize = 32;
  static constexpr std::size_t kBlockSize = 16;

  // Empty when the key is not 32 bytes long.
  static std::optional<std::string> EncryptEcb(std::string_view plain, std::string_view key);
  // Empty when the key is not 32 bytes long, the input is not whole blocks, or the padding is bad.
  static std::optional<std::string> DecryptEcb(std::string_view cipher, std::string_view key);
};

}  // namespace engine
