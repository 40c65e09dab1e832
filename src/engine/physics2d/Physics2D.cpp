/*
 * Answers point and circle overlap queries by scanning the registered colliders one after another.
 * The public methods differ only in the shape test they pass to one shared routine, which filters,
 * tests and sorts. The single-result forms build the full list and take its front, so they cost as
 * much as the list forms and return null when nothing is hit.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {

template <class Test>
std::vector<Collider2D*> Query(int layerMask, Test test) {
    std::vector<std::pair<float, Collider2D*>> hits;
    for (Collider2D* c : Collider2D::AllColliders()) {
        if (!c->TakesPartInQueries()) continue;
        int layer = c->gameObject()->layer();
        // The range check must come first, since shifting a 32-bit value by a negative count or by
        // 32 or more is undefined. With mask ~(1 << 2), layer 2 gives bit 0 and is skipped.
        if (layer < 0 || layer > 31 || ((unsigned(layerMask) >> layer) & 1u) == 0) continue;
        // A collider without a transform sorts as if at z 0.
        if (test(*c)) hits.emplace_back(c->transform() ? c->transform()->position().z : 0.f, c);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, int layerMask) {
    return Query(layerMask, [&](const Collider2D& c) { return c.OverlapPoint(point); });
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 centre, float radius, int layerMask) {
    return Query(layerMask, [&](const Collider2D& c) { return c.OverlapCircle(centre, radius); });
}

Collider2D* Physics2D::OverlapCircle(Vec2 centre, float radius, int layerMask) {
    auto all = OverlapCircleAll(centre, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
