#pragma once
#include <QString>

namespace Version {
constexpr int Major = RAVELIN_VERSION_MAJOR;
constexpr int Minor = RAVELIN_VERSION_MINOR;
// "Version 1.00": the form written to the settings at every start.
inline QString Text()
{
    return QString::asprintf("Version %d.%.2d", Major, Minor);
}
} // namespace Version
