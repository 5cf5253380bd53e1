/*
 * Setters for the millimetre and pixel rectangles, which raise the owner's change flag only when a
 * value actually differs.
 */
#include "geometry/TMMPos.h"

namespace {
template <typename T> void Assign(T &field, T value, bool &changed)
{
    // The flag is only ever set here, never cleared; a NaN float compares unequal to itself, so
    // setting NaN marks a change each time.
    if (field != value) {
        field = value;
        changed = true;
    }
}
} // namespace

void TMMPos::SetCenterX(float v)
{
    Assign(m_centerX, v, m_changed);
}
void TMMPos::SetCenterY(float v)
{
    Assign(m_centerY, v, m_changed);
}
void TMMPos::SetHeight(float v)
{
    Assign(m_height, v, m_changed);
}
void TMMPos::SetWidth(float v)
{
    Assign(m_width, v, m_changed);
}

void TPixPos::SetCenterX(int v)
{
    Assign(m_centerX, v, m_changed);
}
void TPixPos::SetCenterY(int v)
{
    Assign(m_centerY, v, m_changed);
}
void TPixPos::SetHeight(int v)
{
    Assign(m_height, v, m_changed);
}
void TPixPos::SetWidth(int v)
{
    Assign(m_width, v, m_changed);
}
void TPixPos::SetAngle(float v)
{
    Assign(m_angle, v, m_changed);
}
