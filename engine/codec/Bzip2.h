#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Whole bzip2 streams in memory ("BZh", 900 kB blocks by default, end marker and checksum).
class Bzip2 {
 public:
  struct Result {
    bool ok = false;
    std::string data;
    // The stream held more than the cap; data holds the first maxOutput bytes.
    bool truncated = false;
    std::string error;
  };

  static std::string Compress(std::string_view data, int blockSize100k = 9);
  // Never produces more than maxOutput bytes, whatever the stream claims. A damaged or cut
  // stream is an error. Bytes after the end of the first stream are ignored.
  static Result Decompress(std::string_view stream, std::size_t maxOutput);
};

}  // namespace engine
