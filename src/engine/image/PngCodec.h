#pragma once
// PNG loading and writing (Cairo's PNG support behind this header), for UI art and screenshots.
//
// Loading reads the bytes through FileSystem::ReadFile, checks the header size against
// ImageLimits before anything is allocated, and returns straight-alpha RGBA8. Failures are
// logged with the file's name and the reason and give std::nullopt. Writing keeps the alpha
// channel (BGRX8 and RGB8 views are written opaque) and replaces the file atomically.
//
// Alpha is stored premultiplied on the way through Cairo: colours of partly transparent
// pixels come back within 255 / (2 * alpha) of what was written, fully transparent pixels
// come back as (0, 0, 0, 0), opaque pixels exactly.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/Image.h"

namespace engine {

class PngCodec {
  public:
    static std::optional<Image> Decode(std::span<const uint8_t> bytes,
                                       const std::string& name = "<memory>",
                                       ImageLimits limits = {});
    static std::optional<Image> DecodeFile(const std::string& path, ImageLimits limits = {});
    // Why the bytes cannot be a PNG within `limits`, judged from the signature, the header and
    // the chunk lengths alone (nothing is allocated); "" when they are fine. Every PNG reader
    // checks this.
    static std::string HeaderProblem(std::span<const uint8_t> bytes, ImageLimits limits = {});

    // PNG bytes of `pixels`; std::nullopt (logged) for an invalid view or an encoder failure.
    static std::optional<std::vector<uint8_t>> Encode(const PixelView& pixels);
    // Encodes and writes `path` atomically; an earlier file survives a failure.
    [[nodiscard]] static bool EncodeToFile(const std::string& path, const PixelView& pixels);
};

}  // namespace engine
