/*
 * Turns the characters of a font into TKonturList contours through fontconfig and FreeType. Every
 * public conversion first opens a Session (library, face, size, charmap, synthetic bold and
 * slant), and it resets the session on every way out; LoadGlyph and ConvertGlyph need that open
 * session. ConvertGlyph places each unhinted outline at m_baseOffset plus the pen position and
 * records the glyph metrics. ConvertLines lays whole lines out this way with FontService advances,
 * then maps the block onto the unit square and keeps its device bounds in m_blockBounds.
 */
#include "text/TTTFConverter.h"

#include "core/Errors.h"
#include "core/Rounding.h"
#include "geometry/OutlineMessages.h"
#include "text/GlyphOutline.h"
#include "text/TKonturList.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_GLYPH_H
#include FT_TRUETYPE_TABLES_H

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

// ConvertLines works at 288 points on 96 pixels per inch.
constexpr int kLinesEm = 384;
// The size ConvertChar uses for a height of 0, and the construction size.
constexpr int kDefaultCellHeight = 288;
// Far beyond any sensible size, small enough that 26.6 coordinates of any
// glyph fit comfortably.
constexpr double kMaxEm = 100000.0;

// Weights of 600 and above count as bold for the layout font.
bool IsBold(const LogFont &font)
{
    return font.weight >= 600;
}

struct FontMatch {
    QByteArray file;
    int index = 0;
    bool embolden = false;
    bool hasMatrix = false;
    FcMatrix matrix{1, 0, 0, 1};
};

// Returns false when fontconfig cannot start, finds no match, or the match has no file. Index,
// synthetic bold and matrix keep their defaults when the match lacks them.
bool MatchFont(const LogFont &font, FontMatch &result)
{
    if (!FcInit())
        return false;
    FcPattern *pattern = FcPatternCreate();
    if (!pattern)
        return false;
    const QByteArray family = font.faceName.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        FcWeightFromOpenType(std::clamp(font.weight <= 0 ? 400 : font.weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Both substitution steps run before matching, so that configuration rules and defaults fill
    // in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult res = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &res);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8 *file = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        // The file string belongs to match, so it is copied before match is destroyed below.
        result.file = QByteArray(reinterpret_cast<const char *>(file));
        int index = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            result.index = index;
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            result.embolden = embolden;
        FcMatrix *matrix = nullptr;
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
            result.matrix = *matrix;
            result.hasMatrix = true;
        }
    }
    FcPatternDestroy(match);
    return ok;
}

FT_Fixed ToFixed(double v)
{
    // Clamping to ±32767 keeps the product within 16.16 range; 0.2 becomes lround(13107.2) =
    // 13107.
    return static_cast<FT_Fixed>(std::lround(std::clamp(v, -32767.0, 32767.0) * 65536.0));
}

} // namespace

// The open font of one conversion: FreeType and the face live exactly as long
// as the conversion and are released on every way out of it.
class TTTFConverter::Session {
public:
    ~Session()
    {
        // The face is released before the library it was created from.
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool embolden = false;
    bool transform = false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    bool symbolCmap = false;
};

TTTFConverter::TTTFConverter()
{
    m_font.faceName = QStringLiteral("Arial");
    // A positive height is a cell height, so the default face opens at a cell of 288 pixels.
    m_font.height = kDefaultCellHeight;
}

TTTFConverter::~TTTFConverter() = default;

void TTTFConverter::SetFont(const TFontDesc &font)
{
    m_font = LogFont();
    m_font.faceName = font.name;
    // A negative height is an em in pixels, with points scaled from 72 to 96 per inch, so 12
    // points give -16. Fields not set here are reset to LogFont's defaults.
    m_font.height = -Rounding::MulDiv(font.size, 96, 72);
    m_font.weight = font.bold ? 700 : 400;
    m_font.italic = font.italic;
    m_font.underline = font.underline;
    m_font.strikeOut = font.strikeOut;
}

void TTTFConverter::SetFontFile(const QString &path, int faceIndex)
{
    m_fontFile = path;
    m_faceIndex = faceIndex;
}

QString TTTFConverter::MatchedFontFile() const
{
    if (!m_fontFile.isEmpty())
        return m_fontFile;
    FontMatch match;
    return MatchFont(m_font, match) ? QString::fromUtf8(match.file) : QString();
}

// Opens the font at the font's own height, or at an em of emOverride units
// when that is positive.
void TTTFConverter::OpenSession(double emOverride)
{
    auto s = std::make_unique<Session>();
    const auto invalid = [] { return ERavelinError(OutlineMessages::InvalidDC()); };
    if (FT_Init_FreeType(&s->library) != 0) {
        // The pointer is cleared so that the Session destructor does not release a library that
        // failed to start; the face below is handled the same way.
        s->library = nullptr;
        throw invalid();
    }
    FontMatch match;
    if (!m_fontFile.isEmpty()) {
        match.file = QFile::encodeName(m_fontFile);
        match.index = m_faceIndex;
    } else if (!MatchFont(m_font, match)) {
        throw invalid();
    }
    if (FT_New_Face(s->library, match.file.constData(), match.index, &s->face) != 0) {
        s->face = nullptr;
        throw invalid();
    }
    FT_Face face = s->face;
    if (!FT_IS_SCALABLE(face))
        throw invalid();

    double em = emOverride;
    if (em <= 0.0) {
        const int height = m_font.height == 0 ? kDefaultCellHeight : m_font.height;
        if (height < 0) {
            em = -double(height);
        } else {
            // A cell height is ascent plus descent, as the OS/2 table's
            // Windows metrics give them.
            double cell = double(face->ascender) - face->descender;
            if (const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
                os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
                cell = double(os2->usWinAscent) + os2->usWinDescent;
            // Example: height 288, units_per_EM 2048 and a Windows ascent plus descent of 2288
            // give an em of 288 × 2048 / 2288 ≈ 257.8. The OS/2 figures are skipped when version
            // is 0xFFFF or they sum to zero, and with no usable cell the height itself is the em.
            em = cell > 0.0 ? double(height) * face->units_per_EM / cell : double(height);
        }
    }
    em = std::clamp(em, 1.0, kMaxEm);
    // At 72 dots per inch one point is one pixel, so the em goes in as 26.6: an em of 16 is passed
    // as 1024.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0)
        throw invalid();

    // Symbol fonts map their characters at 0xF000 and above.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        for (int i = 0; i < face->num_charmaps; ++i) {
            const FT_CharMap cm = face->charmaps[i];
            // This is tried only when there is no Unicode charmap. The first platform 3, encoding
            // 0 charmap is selected and flagged for LoadGlyph.
            if (cm->platform_id == 3 && cm->encoding_id == 0) {
                FT_Set_Charmap(face, cm);
                s->symbolCmap = true;
                break;
            }
        }
    }
    s->embolden = match.embolden;
    if (match.hasMatrix) {
        const FcMatrix &m = match.matrix;
        // An identity matrix from fontconfig is ignored, so transform stays off for ordinary
        // faces.
        if (m.xx != 1 || m.xy != 0 || m.yx != 0 || m.yy != 1) {
            s->transform = true;
            s->matrix = {ToFixed(m.xx), ToFixed(m.xy), ToFixed(m.yx), ToFixed(m.yy)};
        }
    }
    // m_session is set only after every step has succeeded. A throw above lets the local Session
    // release whatever was opened.
    m_session = std::move(s);
}

bool TTTFConverter::LoadGlyph(char32_t code)
{
    m_metrics = TGlyphMetrics();
    FT_Face face = m_session->face;
    FT_UInt index = 0;
    // With a symbol charmap, a code below 0x100 is tried first at 0xF000 + code (0x41 at 0xF041),
    // then as itself. Index 0 means the font has no glyph.
    if (m_session->symbolCmap && code < 0x100)
        index = FT_Get_Char_Index(face, 0xF000 + code);
    if (index == 0)
        index = FT_Get_Char_Index(face, code);
    if (index == 0)
        return false;
    // Only unhinted outlines are loaded, and bitmap strikes are refused, so the slot holds
    // scalable points or the load fails below.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    if (m_session->embolden) {
        // The strength FreeType's own synthetic bold uses.
        const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    return true;
}

namespace {

TGlyphOutline GlyphOutlineOf(const FT_Outline &outline)
{
    TGlyphOutline glyph;
    glyph.points.reserve(static_cast<size_t>(std::max<int>(outline.n_points, 0)));
    for (int i = 0; i < outline.n_points; ++i) {
        TGlyphOutline::Tag tag = TGlyphOutline::On;
        // FT_CURVE_TAG keeps only the low tag bits, and any tag other than conic or cubic is
        // treated as on-curve.
        switch (FT_CURVE_TAG(outline.tags[i])) {
        case FT_CURVE_TAG_CONIC:
            tag = TGlyphOutline::Conic;
            break;
        case FT_CURVE_TAG_CUBIC:
            tag = TGlyphOutline::Cubic;
            break;
        default:
            break;
        }
        glyph.points.push_back({outline.points[i].x, outline.points[i].y, tag});
    }
    for (int c = 0; c < outline.n_contours; ++c)
        glyph.contourEnds.push_back(outline.contours[c]);
    return glyph;
}

} // namespace

void TTTFConverter::ConvertGlyph(TKonturList &out, char32_t code)
{
    // A character the font lacks appends nothing and leaves the metrics as zeroed by LoadGlyph.
    if (!LoadGlyph(code))
        return;
    FT_GlyphSlot slot = m_session->face->glyph;
    FT_Outline &outline = slot->outline;
    // The synthetic slant is applied to the outline points only, so slot->metrics below stay those
    // of the untransformed glyph.
    if (m_session->transform)
        FT_Outline_Transform(&outline, &m_session->matrix);

    const FT_Glyph_Metrics &gm = slot->metrics;
    m_metrics.blackBoxX = Round26Dot6(gm.width);
    m_metrics.blackBoxY = Round26Dot6(gm.height);
    m_metrics.glyphOrigin = QPoint(Round26Dot6(gm.horiBearingX), Round26Dot6(gm.horiBearingY));
    m_metrics.cellIncX = Round26Dot6(slot->advance.x);
    m_metrics.cellIncY = Round26Dot6(slot->advance.y);

    AppendGlyphOutline(GlyphOutlineOf(outline), m_baseOffset + m_penPosition, out);
}

bool TTTFConverter::TransformedOutline(char32_t code, const TFixedMatrix &transform, TGlyphOutline &out)
{
    out = TGlyphOutline();
    // Opened outside the try: when opening fails no session exists, so there is nothing to reset.
    OpenSession(0.0);
    bool ok = false;
    try {
        FT_Matrix m{transform.xx, transform.xy, transform.yx, transform.yy};
        if (m_session->transform) {
            // The face's synthetic slant first, then the caller's transform.
            FT_Matrix slanted = m_session->matrix;
            FT_Matrix_Multiply(&m, &slanted);
            m = slanted;
        }
        // FreeType applies this matrix while loading, so the outline from LoadGlyph is already
        // turned before any synthetic bold is added.
        FT_Set_Transform(m_session->face, &m, nullptr);
        ok = LoadGlyph(code);
        if (ok)
            out = GlyphOutlineOf(m_session->face->glyph->outline);
    } catch (...) {
        m_session.reset();
        throw;
    }
    m_session.reset();
    return ok;
}

void TTTFConverter::ConvertChar(TKonturList &out, char32_t code)
{
    OpenSession(0.0);
    try {
        // Appends to out at the current base offset and pen position; out is not cleared.
        ConvertGlyph(out, code);
    } catch (...) {
        m_session.reset();
        throw;
    }
    m_session.reset();
}

namespace {

// The characters of a line as code points, each with its index in the
// string (where the font service puts its advance).
struct CodeAt {
    char32_t code;
    qsizetype index;
    qsizetype length;
};

std::vector<CodeAt> CodePoints(const QString &line)
{
    std::vector<CodeAt> out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // A valid surrogate pair becomes one code point of length 2 at the index of its high half.
        // A lone surrogate passes on as its own code unit.
        if (c.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate()) {
            out.push_back({QChar::surrogateToUcs4(c, line.at(i + 1)), i, 2});
            ++i;
        } else {
            out.push_back({c.unicode(), i, 1});
        }
    }
    return out;
}

} // namespace

void TTTFConverter::ConvertHorizontal(TKonturList &out, const QStringList &lines, const QFont &qfont)
{
    const FontService &fs = FontService::Instance();
    int widest = 0;
    int tallest = 0;
    QVector<int> widths;
    for (const QString &line : lines) {
        widths.push_back(fs.TextWidth(qfont, line));
        widest = std::max(widest, widths.back());
        // Every line uses the same font, so tallest is that font's text height, or 0 when there
        // are no lines.
        tallest = std::max(tallest, fs.TextHeight(qfont));
    }
    const int lineStep = Rounding::RoundHalfEven(double(tallest) * m_lineSpacing);
    long long penY = 0;
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        int offset = 0;
        // Example: with widest 300 and this line at 200, right alignment starts the line at 100
        // and centring starts it at 50.
        if (m_alignment == Right)
            offset = widest - widths[l];
        else if (m_alignment == Centered)
            offset = (widest - widths[l]) / 2;
        const QVector<int> advances = fs.Advances(qfont, line);
        long long x = offset;
        for (const CodeAt &c : CodePoints(line)) {
            m_penPosition = QPoint(Rounding::SaturateToInt(double(x)), Rounding::SaturateToInt(double(penY)));
            ConvertGlyph(out, c.code);
            // Advances are indexed by UTF-16 position, so the advance of a surrogate pair is read
            // at its first half.
            x += advances[c.index];
        }
        penY += lineStep;
    }
    // An auxiliary stroke across the full advance width, so the unit square
    // spans the whole block and not only its ink.
    TKontur &aux = out.AddKontur();
    aux.MoveTo(0.0f, 0.0f);
    // This stroke counts in the bounds and in the normalisation, and it is deleted afterwards, so
    // it affects only the unit square. m_blockBounds keeps the device extent from before
    // normalising.
    aux.LineTo(float(widest), 1.0f);
    m_blockBounds = out.Bounds();
    out.Normalize();
    out.DeleteLast();
}

void TTTFConverter::ConvertVertical(TKonturList &out, const QStringList &lines, const QFont &qfont)
{
    const FontService &fs = FontService::Instance();
    const int rowHeight = fs.TextHeight(qfont);
    for (qsizetype column = 0; column < lines.size(); ++column) {
        const std::vector<CodeAt> codes = CodePoints(lines[column]);
        std::vector<int> widths;
        int widest = 0;
        for (const CodeAt &c : codes) {
            widths.push_back(fs.TextWidth(qfont, lines[column].mid(c.index, c.length)));
            widest = std::max(widest, widths.back());
        }
        // Each line is a column placed one row height further right. Its characters step down by
        // the same row height and are aligned against the widest character of that column.
        const long long columnX = static_cast<long long>(column) * rowHeight;
        long long y = 0;
        for (size_t k = 0; k < codes.size(); ++k) {
            long long x = columnX;
            if (m_alignment == Right)
                x += widest - widths[k];
            else if (m_alignment == Centered)
                x += (widest - widths[k]) / 2;
            m_penPosition = QPoint(Rounding::SaturateToInt(double(x)), Rounding::SaturateToInt(double(y)));
            ConvertGlyph(out, codes[k].code);
            y += rowHeight;
        }
    }
    // There is no auxiliary stroke here, so the unit square covers the ink only.
    m_blockBounds = out.Bounds();
    out.Normalize();
}

void TTTFConverter::ConvertLines(TKonturList &out, const QStringList &lines)
{
    out.Clear();
    m_blockBounds = {};
    // The session em and the size of the layout font are both kLinesEm.
    OpenSession(kLinesEm);
    try {
        const QFont qfont = FontService::Instance().MakeFont(m_font.faceName, kLinesEm, IsBold(m_font),
                                                             m_font.italic, false, false);
        m_penPosition = QPoint();
        if (m_vertical)
            ConvertVertical(out, lines, qfont);
        else
            ConvertHorizontal(out, lines, qfont);
    } catch (...) {
        m_session.reset();
        throw;
    }
    m_session.reset();
}
