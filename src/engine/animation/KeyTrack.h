#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Math.h"

#include <vector>

namespace kestrel::engine {

/// The shape of the way to a key. `Smooth` runs through its neighbours too, and never overshoots them.
enum class Ease { Smooth, Linear, Step, In, Out, InOut, InBack, OutBack, OutElastic, OutBounce };
BOOST_DESCRIBE_ENUM(Ease, Smooth, Linear, Step, In, Out, InOut, InBack, OutBack, OutElastic, OutBounce)

/// 0 at 0 and 1 at 1.
[[nodiscard]] float ApplyEase(Ease ease, float progress);
/// Takes "outBack" as well as "OutBack". Throws FormatException.
[[nodiscard]] Ease ParseEase(std::string_view name);

/// Up to four numbers over time.
class KeyTrack {
public:
    /// Reads "0: 0.6 | 0.25 outBack: 1". One number stands for all four. Throws FormatException.
    [[nodiscard]] static KeyTrack Parse(std::string_view text, Ease defaultEase = Ease::Smooth);

    /// Makes the last key run on to the first, `period` seconds after it.
    void Loop(float period);
    /// The same motion `delay` seconds later, with each member multiplied by `factors`.
    [[nodiscard]] KeyTrack Shifted(float delay, Vec4 factors) const;

    [[nodiscard]] Vec4 Evaluate(float time) const;
    [[nodiscard]] float EndTime() const { return _keys.back().Time; }

private:
    struct Key {
        float Time = 0;
        Vec4 Value;
        Vec4 Slope;
        Ease Arrival = Ease::Smooth;
    };

    void FitSlopes();

    std::vector<Key> _keys; ///< By rising time; never empty once parsed.
    float _period = 0;
    float _delay = 0;
};

} // namespace kestrel::engine
