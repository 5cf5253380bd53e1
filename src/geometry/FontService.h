#pragma once
// The one font service: every text width in the program comes from here.
// Fonts are Qt fonts with kerning off and no hinting; extents are sums of
// per-character advances rounded to whole device units, as GDI measures.
#include <QFont>
#include <QString>
#include <QVector>

// A font as the user picks it: face, size in points, style.
struct TFontDesc {
    QString name = QStringLiteral("Arial");
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const TFontDesc &o) const = default;
};

class FontService {
public:
    static FontService &Instance();

    // A font whose em (character height) is emUnits device units.
    QFont MakeFont(const TFontDesc &desc, int emUnits) const;
    QFont MakeFont(const QString &face, int emUnits, bool bold, bool italic, bool underline,
                   bool strikeOut) const;

    // Per-character advances in whole units (a surrogate pair counts once,
    // on its first half; the second gets 0).
    QVector<int> Advances(const QFont &font, const QString &text) const;
    int TextWidth(const QFont &font, const QString &text) const;
    // Ascent plus descent, the height GDI reports for a text extent.
    int TextHeight(const QFont &font) const;
    // How many leading characters fit into maxExtent; partial (if given)
    // receives the extent after each character of the whole text.
    int FitCount(const QFont &font, const QString &text, int maxExtent,
                 QVector<int> *partial = nullptr) const;
    // The family the font really resolves to ("Arial" -> "Liberation Sans").
    QString ResolvedFamily(const QFont &font) const;

private:
    FontService() = default;
};
