#pragma once
// The pen widths offered to the user, in millimetres: the pen-width button of
// the tool bar, the buttons of the pen dialog ("Stiftdicke") and the range of
// its free entry.
#include <array>

namespace PenWidths {

inline constexpr std::array<double, 11> kToolbar = {0.1, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 1.5, 2.0, 3.5, 5.0};
inline constexpr std::array<double, 9> kDialogButtons = {0.1, 0.18, 0.25, 0.35, 0.5, 0.7, 1.0, 2.0, 5.0};
inline constexpr double kMinEntry = 0.01;
inline constexpr double kMaxEntry = 10.0;

} // namespace PenWidths
