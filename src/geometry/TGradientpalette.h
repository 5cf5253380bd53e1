#pragma once
// The colour stops of a gradient and the colour table computed from them.
//
// A palette holds its stops sorted by position (percent, 0 ... 100) and a
// colour count ("Streifen"): the number of colours the table spreads the
// stops over. The table goes through an intermediate table of 255 entries,
// and between two stops the colours follow a smooth ease rather than a
// straight line. Every change sorts the stops, marks the table for
// rebuilding and calls the change notification unless notifications are
// suspended.
#include "core/TColor.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TByteReader;
class TByteWriter;
class TMyMemIniFile;
class TGradientpalette;

// One colour stop. Changing it tells its palette.
class TGradientEntry {
public:
    int Position() const { return m_position; }
    TColor Color() const { return m_color; }
    // Clamped to 0 ... 100.
    void SetPosition(int position);
    void SetColor(TColor color);

private:
    friend class TGradientpalette;
    TGradientEntry(TGradientpalette *owner, int position, TColor color)
        : m_owner(owner), m_position(position), m_color(color)
    {
    }

    TGradientpalette *m_owner;
    int m_position;
    TColor m_color;
};

class TGradientpalette {
public:
    static constexpr int kIntermediateSize = 255;
    static constexpr int kMaxColorCount = 256;
    static constexpr int kDefaultColorCount = 256;
    static constexpr double kMaxBorder = 0.49;

    // Black at 0, white at 100.
    TGradientpalette();
    TGradientpalette(int position0, TColor color0, int position1, TColor color1);
    // Copies stops, colour count and border; the change notification stays
    // with the original.
    TGradientpalette(const TGradientpalette &other);
    TGradientpalette &operator=(const TGradientpalette &other);
    ~TGradientpalette();

    // Appends a stop (position clamped to 0 ... 100), sorts, notifies.
    TGradientEntry *AddStop(int position, TColor color);
    // Removes and frees the entry if it belongs to this palette.
    void RemoveStop(TGradientEntry *entry);
    void ClearStops();
    TGradientEntry *Stop(int i) { return m_stops.at(static_cast<size_t>(i)).get(); }
    const TGradientEntry *Stop(int i) const { return m_stops.at(static_cast<size_t>(i)).get(); }
    int StopCount() const { return static_cast<int>(m_stops.size()); }

    // Entry i of the colour table (i clamped to 0 ... colour count - 1); the
    // table is built first when it is out of date.
    TColor ColorAt(int i) const;
    // The table for another colour count and border, leaving the palette as
    // it is (the gradient renderers use one band per colour).
    std::vector<TColor> ColorTable(int colorCount, double border) const;

    int ColorCount() const { return m_colorCount; }
    // Clamped to 1 ... 256; notifies only when the count changes.
    void SetColorCount(int n);
    double Border() const { return m_border; }
    // Clamped to 0 ... 0.49 (non-finite: 0); notifies only when it changes.
    void SetBorder(double border);

    // Colour count and stops; notifications are suspended while the stops
    // are added, and one notification follows.
    void Assign(const TGradientpalette &other);
    // Same stops, colour count and border.
    bool SameAs(const TGradientpalette &other) const;

    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // Nested suspension of the change notification; the last EndUpdate
    // notifies once.
    void BeginUpdate();
    void EndUpdate();
    bool Suspended() const { return m_suspended > 0; }

    // After reading: at least two stops (black ones at 0 are added), sorted,
    // the first at 0 and the last at 100.
    void EnforceEnds();

    // The stop list: count, then count x (position, colour), 32-bit each. A
    // count that the remaining bytes cannot hold is a read error.
    void ReadFromStream(TByteReader &in);
    void WriteToStream(TByteWriter &out) const;

    // The preset keys "Streifen", "PalNumColor", "PalPos%d", "PalColor%d".
    void ReadFromIni(const TMyMemIniFile &ini, const QString &section);
    void WriteToIni(TMyMemIniFile &ini, const QString &section) const;

    // Stop counts a preset may give; more are not read.
    static constexpr int kMaxIniStops = 1024;
    // An integer of a preset: decimal, or hexadecimal after "$" or "0x";
    // anything else gives def.
    static int ReadIniInteger(const TMyMemIniFile &ini, const QString &section, const QString &key, int def);

private:
    friend class TGradientEntry;
    void Changed();
    void SortStops();
    void BuildTable() const;

    mutable bool m_dirty = true;
    int m_suspended = 0;
    bool m_changedWhileSuspended = false;
    mutable std::vector<TColor> m_table;
    std::vector<std::unique_ptr<TGradientEntry>> m_stops;
    std::function<void()> m_onChange;
    int m_colorCount = kDefaultColorCount;
    double m_border = 0.0;
};
