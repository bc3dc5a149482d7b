/*
 * Encrypts and decrypts whole texts with OpenSSL's EVP interface. Both public methods go through
 * Run and differ only in the direction flag. Any failing step gives an empty optional, not partial
 * output.
 */
#include "engine/codec/Aes.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace engine {
namespace {

// Lets unique_ptr free the context on every return path of Run.
struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::optional<std::string> Run(std::string_view input, std::string_view key, bool encrypt) {
  // EVP gets only a pointer and reads 32 bytes from it, so a shorter key would be read past its
  // end.
  if (key.size() != Aes::kKeySize) return std::nullopt;
  if (!encrypt && input.size() % Aes::kBlockSize != 0) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
    return std::nullopt;
  EVP_CIPHER_CTX_set_padding(ctx.get(), 1);

  // Padding can add a whole block: 5 bytes become 16, but 16 become 32.
  std::string out(input.size() + Aes::kBlockSize, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  int written = 0;
  int total = 0;
  // EVP takes int lengths; our texts are far below 2 GB, but never let a cast wrap.
  if (input.size() > static_cast<std::size_t>(INT32_MAX) - Aes::kBlockSize) return std::nullopt;
  if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1)
    return std::nullopt;
  total = written;
  // Writes behind what the update produced. When decrypting, the padding is checked here, so a
  // failure also discards the blocks already decrypted.
  if (EVP_CipherFinal_ex(ctx.get(), outBytes + total, &written) != 1) return std::nullopt;
  total += written;
  out.resize(static_cast<std::size_t>(total));
  return out;
}

}  // namespace

std::optional<std::string> Aes::EncryptEcb(std::string_view plain, std::string_view key) {
  return Run(plain, key, true);
}

std::optional<std::string> Aes::DecryptEcb(std::string_view cipher, std::string_view key) {
  return Run(cipher, key, false);
}

}  // namespace engine
