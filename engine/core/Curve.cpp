/*
 * Evaluates a curve by finding the two keys around a time and blending their values and tangents
 * as a cubic Hermite segment. Evaluation relies on sorted keys, which the constructor ensures;
 * fromPoints builds through it before deriving tangents from neighbours.
 */
#include "engine/core/Curve.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace engine {

void CurveKey::fields(ValueFields<CurveKey>& f) {
    f.add("time", &CurveKey::time)
        .add("value", &CurveKey::value)
        .add("inTangent", &CurveKey::inTangent)
        .add("outTangent", &CurveKey::outTangent)
        .asList({2, 4});
}

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a step: between the curve's
    // ends, the last of them gives the value at that time.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::fromPoints(const std::vector<std::pair<float, float>>& points) {
    std::vector<CurveKey> keys;
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    Curve c(std::move(keys));
    auto& k = c.keys_;
    for (size_t i = 0; i < k.size(); ++i) {
        if (k.size() < 2) break;
        // An end key stands in for its own missing neighbour. For (0, 0), (1, 2), (3, 3) the
        // slopes are 2, 1 and 0.5.
        size_t a = i == 0 ? 0 : i - 1, b = i + 1 == k.size() ? i : i + 1;
        float dt = k[b].time - k[a].time;
        float slope = dt > 0 ? (k[b].value - k[a].value) / dt : 0;
        k[i].inTangent = k[i].outTangent = slope;
    }
    return c;
}

float Curve::evaluate(float t) const {
    if (keys_.empty()) return 0;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The early returns leave t strictly between the end keys, so `next` is a real key with
    // another before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                 [](float x, const CurveKey& k) { return x < k.time; });
    const CurveKey& k1 = *next;
    const CurveKey& k0 = *(next - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are in value per unit of time, so dt scales them to the 0 to 1 range of s.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

} // namespace engine
