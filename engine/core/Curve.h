#pragma once
#include <vector>

namespace engine {

template <class V> class ValueFields;

// A keyframed float curve: cubic Hermite between keys, constant outside the first and last key.
// Content writes a key as [time, value] or [time, value, inTangent, outTangent].
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const CurveKey&) const = default;
    static void fields(ValueFields<CurveKey>& f);
};

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    // Keys given as (time, value) pairs get tangents that follow the neighbouring keys.
    static Curve fromPoints(const std::vector<std::pair<float, float>>& points);

    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }
    bool operator==(const Curve&) const = default;

  private:
    std::vector<CurveKey> keys_; // sorted by time
};

} // namespace engine
