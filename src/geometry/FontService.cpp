#include "geometry/FontService.h"

#include "core/Rounding.h"

#include <QFontInfo>
#include <QFontMetricsF>

FontService &FontService::Instance()
{
    static FontService service;
    return service;
}

QFont FontService::MakeFont(const QString &face, int emUnits, bool bold, bool italic, bool underline,
                            bool strikeOut) const
{
    QFont f(face);
    f.setPixelSize(emUnits < 1 ? 1 : emUnits);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeOut);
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
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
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
    long long sum = 0;
    for (int a : Advances(font, text))
        sum += a;
    return Rounding::SaturateToInt(static_cast<double>(sum));
}

int FontService::TextHeight(const QFont &font) const
{
    const QFontMetricsF fm(font);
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
