#pragma once
// The four kinds of colour gradient. The fill dialog names them "Linear",
// "Radial", "Konisch" and "Quadratisch"; the number is what files store.
#include <cstdint>

enum class TGradienttyp : uint8_t {
    gtLinear = 0,
    gtRadial = 1,
    gtKegel = 2, // conical
    gtRect = 3,  // square
};

constexpr int kGradientTypeCount = 4;
