#pragma once
// Small value types in GDI's conventions: an integer rectangle whose right
// and bottom edges lie outside it, and a single-precision point in
// millimetres.
#include <QPoint>
#include <QRect>

struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    static TRect FromQRect(const QRect &r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    // Pixel centres inside, right and bottom edges excluded.
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    constexpr bool operator==(const TRect &o) const = default;
};

struct TSinglePoint {
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const TSinglePoint &o) const = default;
};
