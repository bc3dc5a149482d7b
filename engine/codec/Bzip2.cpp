/*
 * Compresses and decompresses whole strings by driving libbz2's streaming calls in a loop. Input
 * goes in by chunks of at most kChunk bytes, and output passes through a 64 KiB stack buffer into
 * the result. Compress throws on failure, while Decompress reports it in its Result. Both release
 * the library's stream state before they leave by these paths.
 */
#include "engine/codec/Bzip2.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace engine {
namespace {

// bzip2 takes unsigned int lengths; feed and drain in chunks that always fit.
constexpr std::size_t kChunk = 1 << 20;

std::string ErrorText(int code) {
  switch (code) {
    case BZ_DATA_ERROR: return "damaged bzip2 data";
    case BZ_DATA_ERROR_MAGIC: return "not a bzip2 stream";
    case BZ_MEM_ERROR: return "out of memory";
    case BZ_PARAM_ERROR: return "bad bzip2 parameter";
    default: return "bzip2 error " + std::to_string(code);
  }
}

}  // namespace

std::string Bzip2::Compress(std::string_view data, int blockSize100k) {
  bz_stream stream{};
  // The library accepts only 1 to 9 and would refuse to start otherwise.
  blockSize100k = std::clamp(blockSize100k, 1, 9);
  if (BZ2_bzCompressInit(&stream, blockSize100k, 0, 0) != BZ_OK)
    throw std::runtime_error("bzip2: cannot start compression");
  std::string out;
  char buffer[64 * 1024];
  std::size_t fed = 0;
  int rc = BZ_RUN_OK;
  for (;;) {
    // Refills only once the last chunk is used up, since next_in is overwritten.
    if (stream.avail_in == 0 && fed < data.size()) {
      std::size_t n = std::min(kChunk, data.size() - fed);
      stream.next_in = const_cast<char*>(data.data() + fed);
      stream.avail_in = static_cast<unsigned>(n);
      fed += n;
    }
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    // BZ_FINISH must wait until all input is consumed, as no more may follow it. Empty data goes
    // straight to it and still gives a valid stream.
    int action = fed < data.size() || stream.avail_in > 0 ? BZ_RUN : BZ_FINISH;
    rc = BZ2_bzCompress(&stream, action);
    out.append(buffer, sizeof buffer - stream.avail_out);
    if (rc == BZ_STREAM_END) break;
    if (rc != BZ_RUN_OK && rc != BZ_FINISH_OK) {
      // bz_stream has no destructor, so its memory must be released before the throw.
      BZ2_bzCompressEnd(&stream);
      throw std::runtime_error("bzip2: " + ErrorText(rc));
    }
  }
  BZ2_bzCompressEnd(&stream);
  return out;
}

Bzip2::Result Bzip2::Decompress(std::string_view input, std::size_t maxOutput) {
  Result result;
  bz_stream stream{};
  if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK) {
    result.error = "cannot start bzip2 decompression";
    return result;
  }
  char buffer[64 * 1024];
  std::size_t fed = 0;
  for (;;) {
    if (stream.avail_in == 0 && fed < input.size()) {
      std::size_t n = std::min(kChunk, input.size() - fed);
      stream.next_in = const_cast<char*>(input.data() + fed);
      stream.avail_in = static_cast<unsigned>(n);
      fed += n;
    }
    // Cannot wrap below zero, because a round that produces more than room leaves the loop. With a
    // cap of 10 and 4 bytes held, room is 6 and want is 7; a seventh byte proves that the stream
    // is longer.
    std::size_t room = maxOutput - result.data.size();
    // One byte beyond the cap tells a stream that ends exactly at the cap from a longer one.
    std::size_t want = std::min(sizeof buffer, room + 1);
    stream.next_out = buffer;
    stream.avail_out = static_cast<unsigned>(want);
    int rc = BZ2_bzDecompress(&stream);
    std::size_t produced = want - stream.avail_out;
    // Comes before the look at rc: once the cap is passed the result is ok and truncated, whatever
    // the library returned.
    if (produced > room) {
      result.data.append(buffer, room);
      result.truncated = true;
      result.ok = true;
      break;
    }
    result.data.append(buffer, produced);
    if (rc == BZ_STREAM_END) {
      result.ok = true;
      break;
    }
    if (rc != BZ_OK) {
      result.error = ErrorText(rc);
      break;
    }
    // The library may still hold output after its input is gone, so only a round that also
    // produces nothing means a cut stream. Without this exit the loop would not end.
    if (stream.avail_in == 0 && fed >= input.size() && produced == 0) {
      result.error = "bzip2 stream is cut short";
      break;
    }
  }
  BZ2_bzDecompressEnd(&stream);
  // Drops what was unpacked before the error.
  if (!result.ok) result.data.clear();
  return result;
}

}  // namespace engine
