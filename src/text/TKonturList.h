#pragma once
// The contours of one glyph or of a whole text, in the order they were made.
// Character symbols store such a list in documents, so its stream format is
// fixed: contour count (32-bit), then each contour (see TKontur).
#include "text/TKontur.h"

#include <vector>

class TByteReader;
class TByteWriter;

class TKonturList {
public:
    void Clear() { m_konturen.clear(); }
    void Delete(int index);
    // Appends an empty contour and returns it (valid until the next append).
    TKontur &AddKontur();
    void DeleteLast();
    TKontur &Kontur(int index) { return m_konturen.at(static_cast<size_t>(index)); }
    const TKontur &Kontur(int index) const { return m_konturen.at(static_cast<size_t>(index)); }
    int KonturCount() const { return static_cast<int>(m_konturen.size()); }
    const std::vector<TKontur> &Konturen() const { return m_konturen; }
    std::vector<TKontur> &Konturen() { return m_konturen; }
    // Removes every contour without strokes.
    void RemoveEmpty();

    // Union of the contour bounds (control points included); all zeros when
    // the list is empty. Empty contours count as the point (0, 0).
    TFloatRect Bounds() const;
    // Maps the bounds onto the unit square; a zero extent divides by 1.
    void Normalize();
    void Assign(const TKonturList &other) { m_konturen = other.m_konturen; }

    void WriteTo(TByteWriter &out) const;
    // Clears the list, then reads it. Damaged data (counts the remaining
    // bytes cannot hold, kinds outside 0 ... 3, non-finite coordinates)
    // throws EReadError and leaves the list empty.
    void ReadFrom(TByteReader &in);

    bool operator==(const TKonturList &o) const = default;

private:
    std::vector<TKontur> m_konturen;
};
