#pragma once
// A colour as the document files store it: 32 bits, red in the lowest byte,
// then green and blue; the top byte is kept as read, so a colour from a file
// is written back unchanged. "No colour" (1 or -1 from the colour buttons) is a
// state of its own, so a pen or fill can be switched off.
#include <QColor>
#include <cstdint>

class TColor {
public:
    constexpr TColor() = default;
    static constexpr TColor FromRef(uint32_t colorRef)
    {
        TColor c;
        c.m_ref = colorRef;
        return c;
    }
    static constexpr TColor FromRgb(int r, int g, int b)
    {
        return FromRef(static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
                       (static_cast<uint32_t>(b & 0xFF) << 16));
    }
    static constexpr TColor None()
    {
        TColor c;
        c.m_none = true;
        return c;
    }
    // The value a colour button hands over: 1 and -1 mean "no colour".
    static constexpr TColor FromButtonValue(int32_t value)
    {
        return (value == 1 || value == -1) ? None() : FromRef(static_cast<uint32_t>(value));
    }
    static TColor FromQColor(const QColor &c) { return FromRgb(c.red(), c.green(), c.blue()); }

    constexpr bool IsNone() const { return m_none; }
    // The stored 32-bit value; "no colour" is stored as -1.
    constexpr int32_t Stored() const { return m_none ? -1 : static_cast<int32_t>(m_ref); }
    constexpr uint32_t Ref() const { return m_ref; }
    constexpr int Red() const { return m_ref & 0xFF; }
    constexpr int Green() const { return (m_ref >> 8) & 0xFF; }
    constexpr int Blue() const { return (m_ref >> 16) & 0xFF; }
    // Transparent for "no colour".
    QColor ToQColor() const { return m_none ? QColor(Qt::transparent) : QColor(Red(), Green(), Blue()); }

    constexpr bool operator==(const TColor &o) const
    {
        return m_none == o.m_none && (m_none || m_ref == o.m_ref);
    }

private:
    uint32_t m_ref = 0;
    bool m_none = false;
};
