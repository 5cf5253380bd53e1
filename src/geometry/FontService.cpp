/*
 * Builds Qt fonts set up for GDI-like measuring and derives integer widths and metrics from them.
 * Advances rounds each character's advance on its own; TextWidth and FitCount sum those, so
 * extents are whole-unit sums rather than Qt's fractional layout. DesignMetrics reads the raw
 * head, OS/2 and hhea tables of a probe font. GdiMetrics and EmForCellHeight scale those values to
 * the em, and fall back to QFontMetricsF when the tables are missing or unusable. Both caches are
 * mutable, so const methods fill them, and each is cleared whole once it holds more than 256
 * entries.
 */
#include "geometry/FontService.h"

#include "core/Rounding.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtEndian>

#include <algorithm>
#include <cmath>

FontService &FontService::Instance()
{
    // The constructor is private, so this function-local static is the only instance.
    static FontService service;
    return service;
}

QFont FontService::MakeFont(const QString &face, int emUnits, bool bold, bool italic, bool underline,
                            bool strikeOut) const
{
    QFont f(face);
    // An em of zero or less gives a 1-pixel font.
    f.setPixelSize(emUnits < 1 ? 1 : emUnits);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
    // With kerning off a character's advance does not depend on its neighbours, so per-character
    // sums stay consistent.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoSubpixelAntialias));
    return f;
}

QFont FontService::MakeFont(const TFontDesc &desc, int emUnits) const
{
    return MakeFont(desc.name, emUnits, desc.bold, desc.italic, desc.underline, desc.strikeOut);
}

QVector<int> FontService::Advances(const QFont &font, const QString &text) const
{
    const QFontMetricsF fm(font);
    QVector<int> out(text.size(), 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate pair is measured as one two-unit string. Its width goes on the high half,
        // and ++i leaves the low half at the 0 it was initialised with.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Rounding each advance separately differs from rounding the total: three advances of
            // 5.5 give 6 + 6 + 6 = 18, not round(16.5) = 16.
            out[i] = Rounding::RoundHalfEven(fm.horizontalAdvance(text.mid(i, 2)));
            ++i;
            continue;
        }
        out[i] = Rounding::RoundHalfEven(fm.horizontalAdvance(c));
    }
    return out;
}

int FontService::TextWidth(const QFont &font, const QString &text) const
{
    // The sum is kept in long long and saturated, so a very long text cannot overflow int.
    long long sum = 0;
    for (int a : Advances(font, text))
        sum += a;
    return Rounding::SaturateToInt(static_cast<double>(sum));
}

int FontService::TextHeight(const QFont &font) const
{
    const QFontMetricsF fm(font);
    // Ascent and descent are rounded separately before they are added.
    return Rounding::RoundHalfEven(fm.ascent()) + Rounding::RoundHalfEven(fm.descent());
}

int FontService::FitCount(const QFont &font, const QString &text, int maxExtent, QVector<int> *partial) const
{
    const QVector<int> adv = Advances(font, text);
    long long extent = 0;
    int fit = 0;
    bool stillFits = true;
    if (partial)
        partial->resize(adv.size());
    for (qsizetype i = 0; i < adv.size(); ++i) {
        extent += adv[i];
        if (partial)
            (*partial)[i] = static_cast<int>(std::min<long long>(extent, INT_MAX));
        // Once a character overflows, stillFits stays false, so later zero-width entries cannot
        // raise fit again. The loop goes on only to fill partial. Example: advances 4, 4, 4 with
        // maxExtent 9 give extents 4, 8, 12 and fit 2.
        if (stillFits && extent <= maxExtent)
            fit = static_cast<int>(i + 1);
        else
            stillFits = false;
    }
    return fit;
}

QString FontService::ResolvedFamily(const QFont &font) const
{
    return QFontInfo(font).family();
}

namespace {

// Big-endian reads from a font table; 0 past its end.
int ReadU16(const QByteArray &table, int offset)
{
    // Out-of-range reads return 0, so a short table reads as zeros.
    if (offset < 0 || offset + 2 > table.size())
        return 0;
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(table.constData()) + offset);
}

int ReadS16(const QByteArray &table, int offset)
{
    if (offset < 0 || offset + 2 > table.size())
        return 0;
    return qFromBigEndian<qint16>(reinterpret_cast<const uchar *>(table.constData()) + offset);
}

int Round(double v)
{
    return Rounding::RoundHalfEven(v);
}

} // namespace

QString FontService::StyleKey(const QFont &font)
{
    // The key leaves out the pixel size, so design metrics are shared by all sizes; RawFont
    // appends the size itself.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(font.family())
        .arg(font.weight())
        .arg(int(font.style()))
        .arg(font.stretch());
}

QRawFont FontService::RawFont(const QFont &font) const
{
    const QString key = StyleKey(font) + QLatin1Char('|') + QString::number(font.pixelSize());
    auto it = m_raw.constFind(key);
    if (it != m_raw.constEnd())
        return *it;
    // A small bounded cache: drawing at many sizes (zooming) must not grow
    // it without end.
    if (m_raw.size() > 256)
        m_raw.clear();
    QRawFont raw = QRawFont::fromFont(font);
    m_raw.insert(key, raw);
    return raw;
}

FontDesignMetrics FontService::DesignMetrics(const QFont &font) const
{
    const QString key = StyleKey(font);
    auto it = m_design.constFind(key);
    if (it != m_design.constEnd())
        return *it;
    FontDesignMetrics m;
    QFont probe = font;
    // The tables hold design units, so the probe's size does not change the values read.
    probe.setPixelSize(100);
    const QRawFont raw = QRawFont::fromFont(probe);
    if (raw.isValid()) {
        const QByteArray head = raw.fontTable("head");
        const QByteArray os2 = raw.fontTable("OS/2");
        const QByteArray hhea = raw.fontTable("hhea");
        // head: unitsPerEm at 18; OS/2: xAvgCharWidth at 2, usWinAscent at
        // 74, usWinDescent at 76 (version 0 tables end at 78); hhea:
        // ascender 4, descender 6, lineGap 8, advanceWidthMax 10.
        const int upem = ReadU16(head, 18);
        // The size checks put every read below inside its table. Otherwise m stays invalid with
        // its defaults.
        if (upem > 0 && os2.size() >= 78 && hhea.size() >= 12) {
            m.valid = true;
            m.unitsPerEm = upem;
            m.xAvgCharWidth = ReadS16(os2, 2);
            m.winAscent = ReadU16(os2, 74);
            m.winDescent = ReadU16(os2, 76);
            m.hheaAscender = ReadS16(hhea, 4);
            m.hheaDescender = ReadS16(hhea, 6);
            m.hheaLineGap = ReadS16(hhea, 8);
            m.advanceWidthMax = ReadU16(hhea, 10);
            // A zero Windows cell would make EmForCellHeight divide by zero.
            if (m.winAscent + m.winDescent <= 0)
                m.valid = false;
        }
    }
    // Invalid results are cached too, so a face without the tables is not probed again.
    if (m_design.size() > 256)
        m_design.clear();
    m_design.insert(key, m);
    return m;
}

GdiFontMetrics FontService::GdiMetrics(const QFont &font) const
{
    GdiFontMetrics g;
    g.em = std::max(1, font.pixelSize());
    // A stretch of 0 counts as 100 percent.
    const double stretch = (font.stretch() > 0 ? font.stretch() : 100) / 100.0;
    const FontDesignMetrics d = DesignMetrics(font);
    if (d.valid) {
        // Example: em 20, unitsPerEm 2048, winAscent 1854, winDescent 434 gives ascent
        // round(18.11) = 18 and descent round(4.24) = 4. Height is then 22 and internal leading is
        // 2.
        const double scale = static_cast<double>(g.em) / d.unitsPerEm;
        g.ascent = Round(d.winAscent * scale);
        g.descent = Round(d.winDescent * scale);
        const int lineGap =
            std::max(0, d.hheaLineGap - ((d.winAscent + d.winDescent) - (d.hheaAscender - d.hheaDescender)));
        g.externalLeading = Round(lineGap * scale);
        g.aveCharWidth = Round(d.xAvgCharWidth * scale * stretch);
        g.maxCharWidth = Round(d.advanceWidthMax * scale * stretch);
    } else {
        const QFontMetricsF fm(font);
        g.ascent = Round(fm.ascent());
        g.descent = Round(fm.descent());
        // Qt's leading may be negative; it is clamped to 0.
        g.externalLeading = std::max(0, Round(fm.leading()));
        g.aveCharWidth = Round(fm.averageCharWidth());
        g.maxCharWidth = Round(fm.maxWidth());
    }
    g.height = g.ascent + g.descent;
    g.internalLeading = g.height - g.em;
    return g;
}

int FontService::EmForCellHeight(const QFont &font, int cellHeight) const
{
    const FontDesignMetrics d = DesignMetrics(font);
    double em = cellHeight;
    if (d.valid)
        em = static_cast<double>(cellHeight) * d.unitsPerEm / (d.winAscent + d.winDescent);
    else {
        QFont probe = font;
        // The ratio is measured at 1000 pixels; if the cell comes out 0, em stays cellHeight.
        probe.setPixelSize(1000);
        const QFontMetricsF fm(probe);
        const double cell = fm.ascent() + fm.descent();
        if (cell > 0)
            em = cellHeight * 1000.0 / cell;
    }
    return std::max(1, Round(em));
}
