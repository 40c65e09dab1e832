#pragma once
// FNV-1a over what decides a draw's pixels, so that a frame can tell which draws changed
// since the previous one. Engine-internal (the interface and the scene renderer).
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class DrawHasher {
  public:
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const cairo_matrix_t& m) {
        for (double d : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) Add(d);
    }
    void Add(const Affine& m) {
        for (float f : {m.a, m.b, m.c, m.d, m.tx, m.ty}) Add(f);
    }
    void Add(const Rect& r) {
        for (float f : {r.x, r.y, r.width, r.height}) Add(f);
    }
    void Add(const Color& c) {
        for (float f : {c.r, c.g, c.b, c.a}) Add(f);
    }
    uint64_t value() const { return h_; }

  private:
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    uint64_t h_ = 14695981039346656037ull;
};

}  // namespace engine
