#pragma once
// JPEG encoding and decoding (libjpeg-turbo's TurboJPEG API behind this header).
//
// Encoding takes any PixelView (alpha is dropped; JPEG has none) and writes baseline JPEG with
// 4:2:0 chroma subsampling. Decoding is strict, because a damaged capture must fall back to the
// sketch instead of showing a half-grey picture: every libjpeg warning (a truncated file
// "decodes" with one) counts as a failure. Every failure is logged with the file's name and the
// reason and gives std::nullopt. Each call uses its own TurboJPEG handle (a handle that failed
// inside the header tables can fail the next valid file), so calls are independent and may run
// on different threads.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

class JpegCodec {
  public:
    static constexpr int kDefaultQuality = 75;

    // JPEG bytes of `pixels` at `quality` (1..100, asserted); std::nullopt (logged) for an
    // invalid view or an encoder failure.
    static std::optional<std::vector<uint8_t>> Encode(const PixelView& pixels,
                                                      int quality = kDefaultQuality);
    // Encodes and writes `path` atomically (FileSystem::WriteFileAtomic): when encoding or
    // writing fails, an earlier file at `path` is left as it was. The directory must exist.
    [[nodiscard]] static bool EncodeToFile(const std::string& path, const PixelView& pixels,
                                           int quality = kDefaultQuality);

    // Decodes to RGBA8 (alpha 255). `name` is only used in log lines (usually the path).
    // Refused: empty data, data that does not start with a JPEG marker, header sizes of zero
    // or above `limits` (checked before allocating), and any warning or error while decoding.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes,
                                       const std::string& name = "<memory>",
                                       ImageLimits limits = {});
    // Reads `path` through FileSystem::ReadFile and decodes it as above.
    static std::optional<Image> DecodeFile(const std::string& path, ImageLimits limits = {});
};

}  // namespace engine
