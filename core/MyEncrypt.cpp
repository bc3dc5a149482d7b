/*
 * Turns save text into marked Base64 cipher text and back, fetching the key from the settings on
 * each call. Encrypt puts UniqueKey in front and Decrypt cuts the same length off before decoding,
 * so both depend on that one constant.
 */
#include "core/MyEncrypt.h"

#include "engine/codec/Aes.h"
#include "engine/codec/Base64.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

namespace qv {

std::string MyEncrypt::_Key() { return engine::Settings::SaveKey(); }

std::optional<std::string> MyEncrypt::Encrypt(std::string_view toEncrypt) {
  // Only a marker at the start means "already encrypted": a nickname holding the marker
  // somewhere else must still be enciphered.
  if (toEncrypt.starts_with(UniqueKey)) return std::string(toEncrypt);
  auto cipher = engine::Aes::EncryptEcb(toEncrypt, _Key());
  if (!cipher) {
    engine::Log::Error("MyEncrypt: the save key in the settings is not 32 bytes long");
    return std::nullopt;
  }
  return std::string(UniqueKey) + engine::Base64::Encode(*cipher);
}

std::optional<std::string> MyEncrypt::Decrypt(std::string_view toDecrypt, std::string* error) {
  auto fail = [&](const char* reason) -> std::optional<std::string> {
    if (error) *error = reason;
    return std::nullopt;
  };
  // The substr below throws when its start lies past the end, so shorter text is turned away
  // first; exactly 13 characters pass and leave an empty remainder.
  if (toDecrypt.size() < UniqueKey.size()) return fail("shorter than the marker");
  auto cipher = engine::Base64::Decode(toDecrypt.substr(UniqueKey.size()));
  if (!cipher) return fail("not Base64");
  std::string key = _Key();
  // Checked ahead of DecryptEcb so that a wrong key length gets its own reason.
  if (key.size() != engine::Aes::kKeySize) {
    return fail("the save key in the settings is not 32 bytes long");
  }
  auto plain = engine::Aes::DecryptEcb(*cipher, key);
  if (!plain) return fail("not whole cipher blocks or bad padding");
  return plain;
}

}  // namespace qv
