/*
 * Describes a sheet of label stock: page and label size, margins, gaps, the grid of labels across
 * and down, a name and format text, and three orientation variants (landscape, back side,
 * rotated). Name and format text together pick the shape through Derive, which also sets the
 * capabilities that decide which variants may stay on. The drawing methods hand the label and
 * sheet rectangles to that shape. Both readers fill a temporary stock, check it with ValidGeometry
 * and only then Assign it, so a bad read never leaves half-read values behind. The catalogue
 * functions build the built-in stocks and list the user stocks kept in the settings.
 */
#include "document/TEtikett.h"

#include "core/Errors.h"
#include "core/Rounding.h"
#include "core/TypedFields.h"
#include "document/CommaText.h"
#include "geometry/Surface.h"
#include "geometry/TScaleCanvas.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace {

// Current document blocks start with this string; older blocks start directly with the name, which
// is how LoadFromFiler tells them apart.
const QString kVersionMarker = QStringLiteral("<EtiVersion2>");
// Eight lengths, four integers, the name and the format text; FromSettingsText accepts a text only
// with exactly this many items.
constexpr int kSettingsItems = 14;

// The guard every reader of outside data goes through.
bool ValidGeometry(const std::array<float, 8> &lengths, int across, int down)
{
    // NaN or infinity in any length rejects the stock; margins and gaps are checked only for this,
    // so zero or negative values pass.
    for (float v : lengths)
        if (!std::isfinite(v))
            return false;
    // lengths: page width, page height, label width, label height, ...
    if (!(lengths[0] > 0.0f && lengths[1] > 0.0f && lengths[2] > 0.0f && lengths[3] > 0.0f))
        return false;
    if (across < 1 || down < 1)
        return false;
    // The product is taken in 64 bits: 65536 x 65536 would overflow int before the comparison with
    // kMaxLabels.
    return int64_t(across) * int64_t(down) <= TEtikett::kMaxLabels;
}

// The outline pen of the page rectangle in DrawSheet.
TPen BlackPen()
{
    TPen pen;
    pen.style = PenStyle::Solid;
    pen.width = 0;
    pen.color = TColor::FromRgb(0, 0, 0);
    return pen;
}

TBrush SolidBrush(TColor colour)
{
    TBrush brush;
    brush.style = BrushStyle::Solid;
    brush.color = colour;
    return brush;
}

// Base 10 only; text that is not a number gives no value, which the callers treat as a bad item or
// a non-numeric id.
std::optional<int> ParseInteger(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? std::optional<int>(v) : std::nullopt;
}

} // namespace

// SetDefaults has derived capabilities from the default name; they are zeroed again, so until a
// name or format text is set, landscape is allowed and back side and rotated are refused.
TEtikett::TEtikett()
{
    SetDefaults();
    // A new stock has no variants yet.
    m_capabilities = 0;
    m_rotated = false;
    m_backSide = false;
    SyncShape();
}

// The shape and capabilities are not copied: Derive rebuilds them from the copied name and format
// text and then clears any copied variant the stock does not allow.
void TEtikett::Assign(const TEtikett &source)
{
    m_name = source.m_name;
    m_formatText = source.m_formatText;
    m_labelWidth = source.m_labelWidth;
    m_labelHeight = source.m_labelHeight;
    m_marginLeft = source.m_marginLeft;
    m_marginTop = source.m_marginTop;
    m_gapX = source.m_gapX;
    m_gapY = source.m_gapY;
    m_across = source.m_across;
    m_down = source.m_down;
    m_landscape = source.m_landscape;
    m_extraFlag = source.m_extraFlag;
    m_backSide = source.m_backSide;
    m_rotated = source.m_rotated;
    m_pageWidth = source.m_pageWidth;
    m_pageHeight = source.m_pageHeight;
    Derive();
}

// Orientation, variants and the extra flag are not compared, so two stocks differing only in
// landscape count as the same; lengths are compared exactly as floats.
bool TEtikett::SameAs(const TEtikett &other) const
{
    return m_labelWidth == other.m_labelWidth && m_labelHeight == other.m_labelHeight &&
           m_marginLeft == other.m_marginLeft && m_marginTop == other.m_marginTop && m_gapX == other.m_gapX &&
           m_gapY == other.m_gapY && m_across == other.m_across && m_down == other.m_down &&
           m_pageWidth == other.m_pageWidth && m_pageHeight == other.m_pageHeight && m_name == other.m_name &&
           m_formatText == other.m_formatText;
}

// One label filling an A4 page; the variant flags are only cleared where Derive's capability check
// demands it.
void TEtikett::SetDefaults()
{
    m_extraFlag = false;
    m_landscape = false;
    m_name = QStringLiteral("Standard");
    m_formatText = QStringLiteral("DIN A4 Seite");
    m_pageWidth = 210.0f;
    m_pageHeight = 297.0f;
    m_labelWidth = 210.0f;
    m_labelHeight = 297.0f;
    m_marginLeft = m_marginTop = 0.0f;
    m_gapX = m_gapY = 0.0f;
    m_across = 1;
    m_down = 1;
    Derive();
}

// The name is part of what identifies the shape, so every change derives again.
void TEtikett::SetName(const QString &name)
{
    m_name = name;
    Derive();
}

void TEtikett::SetFormatText(const QString &text)
{
    m_formatText = text;
    Derive();
}

void TEtikett::SetLandscape(bool on)
{
    // A portrait-only stock drops the request; it is not remembered for a later stock.
    m_landscape = on && !(m_capabilities & StockCaps::PortraitOnly);
    SyncShape();
}

void TEtikett::SetBackSide(bool on)
{
    m_backSide = on && (m_capabilities & StockCaps::BackSide);
    SyncShape();
}

void TEtikett::SetRotated(bool on)
{
    m_rotated = on && (m_capabilities & StockCaps::RotatedVariant);
    SyncShape();
}

// The shape is identified from name and format text joined by one space, e.g. "QM-5103 CD
// Miniringetikett QM-5103EX" for the mini ring stock.
void TEtikett::Derive()
{
    m_shape.Identify(m_name + QLatin1Char(' ') + m_formatText);
    m_capabilities = StockCapabilities(m_shape.Key());
    // The orientation rules hold for the stock as it is now, whatever order
    // its fields came in.
    if (m_capabilities & StockCaps::PortraitOnly)
        m_landscape = false;
    if (!(m_capabilities & StockCaps::RotatedVariant))
        m_rotated = false;
    if (!(m_capabilities & StockCaps::BackSide))
        m_backSide = false;
    SyncShape();
}

void TEtikett::SyncShape()
{
    m_shape.SetOrientation(m_landscape, m_rotated, m_backSide);
}

// Width and height swap in landscape and are shown with two decimals in the locale's format, e.g.
// 70 x 50.8 turned gives "50.80 x 70.00" with the locale's separator.
QString TEtikett::DisplayName() const
{
    const float w = m_landscape ? m_labelHeight : m_labelWidth;
    const float h = m_landscape ? m_labelWidth : m_labelHeight;
    const TLocalizer &loc = Localizer();
    return m_name + QStringLiteral(" (") + loc.FormatDecimal(double(w), 2) + QStringLiteral(" x ") +
           loc.FormatDecimal(double(h), 2) + QStringLiteral("mm)");
}

bool TEtikett::GeometryValid() const
{
    return ValidGeometry(
        {m_pageWidth, m_pageHeight, m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop, m_gapX, m_gapY},
        m_across, m_down);
}

// --- drawing -------------------------------------------------------------

TRect TEtikett::LabelRect(const TScaleCanvas &canvas) const
{
    // The label sits at the canvas origin; landscape swaps its sides, as in DisplayName.
    const float w = m_landscape ? m_labelHeight : m_labelWidth;
    const float h = m_landscape ? m_labelWidth : m_labelHeight;
    return canvas.MMToPixelRect(0.0f, 0.0f, w, h);
}

// The shadow is offset by 2 pixels and drawn first, so the white label covers all of it but a band
// to the right and below.
void TEtikett::DrawLabel(TScaleCanvas &canvas, bool withShadow) const
{
    Surface &surface = *canvas.GetSurface();
    const TRect rect = LabelRect(canvas);
    if (withShadow)
        m_shape.DrawShadow(surface, TRect(rect.left + 2, rect.top + 2, rect.right + 2, rect.bottom + 2));
    surface.SetBrush(SolidBrush(TColor::FromRgb(255, 255, 255)));
    m_shape.DrawBackground(surface, rect);
    m_shape.DrawGuides(surface, rect);
}

void TEtikett::DrawLabelGuides(TScaleCanvas &canvas) const
{
    m_shape.DrawGuides(*canvas.GetSurface(), LabelRect(canvas));
}

std::optional<Region> TEtikett::LabelRegion(const TScaleCanvas &canvas) const
{
    return m_shape.OutlineRegion(LabelRect(canvas));
}

// The page outline is always drawn; the labels only when the geometry is valid, so a stock with
// absurd counts never runs the grid loop.
void TEtikett::DrawSheet(TScaleCanvas &canvas) const
{
    Surface &surface = *canvas.GetSurface();
    surface.SetPen(BlackPen());
    surface.SetBrush(SolidBrush(TColor::FromRgb(255, 255, 255)));
    const float pageW = m_landscape ? m_pageHeight : m_pageWidth;
    const float pageH = m_landscape ? m_pageWidth : m_pageHeight;
    canvas.Rectangle(0.0f, 0.0f, pageW, pageH);
    if (!GeometryValid())
        return;
    // Each label is at margin plus index times (size plus gap): for the mini ring stock, column 2
    // is at 10 + 2 * (40 + 10) = 110 mm and row 1 at 18.5 + 1 * (40 + 15) = 73.5 mm.
    for (int r = 0; r < m_down; ++r) {
        for (int c = 0; c < m_across; ++c) {
            const float x = m_marginLeft + float(c) * (m_labelWidth + m_gapX);
            const float y = m_marginTop + float(r) * (m_labelHeight + m_gapY);
            // Landscape: the sheet turned, every label transposed.
            const TRect rect = m_landscape ? canvas.MMToPixelRect(y, x, y + m_labelHeight, x + m_labelWidth)
                                           : canvas.MMToPixelRect(x, y, x + m_labelWidth, y + m_labelHeight);
            m_shape.DrawBackground(surface, rect);
            m_shape.DrawGuides(surface, rect);
        }
    }
}

// Each area comes from the stock key's area list, grown by 1 mm on every side and then by one
// pixel on the right and bottom.
void TEtikett::BuildSubLabelRegions(const TScaleCanvas &canvas, std::vector<Region> &regions) const
{
    regions.clear();
    // Only the ring sheet has a variant turned by 180 degrees; its areas
    // are mirrored left to right, which leaves right of left, so the edges
    // change places.
    const bool mirror = m_rotated && StockKey() == QLatin1String("QM-5101");
    for (const TSubLabelArea &a : SubLabelAreas(StockKey())) {
        float left = a.left, right = a.right;
        if (mirror) {
            left = m_pageWidth - a.right;
            right = m_pageWidth - a.left;
        }
        TRect rect = canvas.MMToPixelRect(left - 1.0f, a.top - 1.0f, right + 1.0f, a.bottom + 1.0f);
        // The right and bottom edge belong to the area (saturating: a page
        // width from a file can put the edge at the end of the int range).
        rect.right = Rounding::SaturateToInt(double(rect.right) + 1.0);
        rect.bottom = Rounding::SaturateToInt(double(rect.bottom) + 1.0);
        regions.push_back(a.ellipse ? Region::FromEllipse(rect) : Region::FromRect(rect));
    }
}

// --- document block ---------------------------------------------------------

void TEtikett::SaveToFiler(TTypedFieldWriter &out) const
{
    // LoadFromFiler reads these in the same order; landscape is kept as an integer, the other
    // flags as booleans.
    out.WriteString(kVersionMarker);
    out.WriteString(m_name);
    out.WriteString(m_formatText);
    for (float v : {m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop, m_gapX, m_gapY})
        out.WriteSingle(v);
    out.WriteInteger(m_across);
    out.WriteInteger(m_down);
    out.WriteInteger(m_landscape ? 1 : 0);
    out.WriteBoolean(m_extraFlag);
    out.WriteBoolean(m_backSide);
    out.WriteBoolean(m_rotated);
    out.WriteSingle(m_pageWidth);
    out.WriteSingle(m_pageHeight);
}

// A stock with bad geometry throws before Assign, so this stock keeps its previous values.
void TEtikett::LoadFromFiler(TTypedFieldReader &in)
{
    TEtikett read;
    QString first = in.ReadString();
    const bool current = first == kVersionMarker;
    read.m_name = current ? in.ReadString() : first;
    read.m_formatText = in.ReadString();
    read.m_labelWidth = in.ReadSingle();
    read.m_labelHeight = in.ReadSingle();
    read.m_marginLeft = in.ReadSingle();
    read.m_marginTop = in.ReadSingle();
    read.m_gapX = in.ReadSingle();
    read.m_gapY = in.ReadSingle();
    read.m_across = in.ReadInteger();
    read.m_down = in.ReadInteger();
    const bool landscape = in.ReadInteger() != 0;
    read.m_extraFlag = in.ReadBoolean();
    bool backSide = false;
    bool rotated = false;
    if (current) {
        backSide = in.ReadBoolean();
        rotated = in.ReadBoolean();
        read.m_pageWidth = in.ReadSingle();
        read.m_pageHeight = in.ReadSingle();
    } else {
        // Older blocks end here; they knew only A4 and kept the variants as
        // type codes in the format text.
        read.m_pageHeight = 297.0f;
        read.m_pageWidth = 210.0f;
        QString &code = read.m_formatText;
        if (code == QLatin1String("CDEINLEG"))
            code = QStringLiteral("QM-510X");
        else if (code == QLatin1String("CDEINLEG|S"))
            code = QStringLiteral("QM-510X|S");
        else if (code == QLatin1String("RINGETI"))
            code = QStringLiteral("QM-5101");
        else if (code == QLatin1String("RINGETI|S"))
            code = QStringLiteral("QM-5101|S");
        // A "|S" suffix marks the variant: "RINGETI|S" becomes "QM-5101|S", sets rotated and is
        // cut back to "QM-5101"; other codes with the suffix only lose it.
        const qsizetype bar = code.indexOf(QLatin1String("|S"));
        if (bar >= 0) {
            if (code == QLatin1String("QM-510X|S"))
                backSide = true;
            else if (code == QLatin1String("QM-5101|S"))
                rotated = true;
            code.truncate(bar);
        }
    }
    if (!read.GeometryValid())
        throw EReadError(QStringLiteral("Ungültige Maße des Etikettenbogens \"%1\"").arg(read.m_name));
    // Derive runs before the setters so the capabilities are known and a variant the stock lacks
    // is refused.
    read.Derive();
    read.SetLandscape(landscape);
    read.SetBackSide(backSide);
    read.SetRotated(rotated);
    Assign(read);
}

// --- settings -----------------------------------------------------------------

QString TEtikett::FormatLength(float v)
{
    // The shortest fixed text that reads back as the same float: 50.8f gives "50.8", 210 gives
    // "210"; a conversion failure writes "0".
    char buf[64];
    // Fixed notation, the fewest digits that read back as the same float.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, res.ptr - buf);
}

// Empty text, text not in Latin-1 and text over 64 bytes are rejected before parsing.
std::optional<float> TEtikett::ParseLength(const QString &text)
{
    // Stocks saved under a German locale carry ",".
    QByteArray s = text.toLatin1();
    if (s.isEmpty() || text.size() != s.size() || s.size() > 64)
        return std::nullopt;
    // "18,5" is read as 18.5.
    s.replace(',', '.');
    const char *begin = s.constData();
    const char *end = begin + s.size();
    // A leading "+" is skipped, since from_chars does not accept one.
    if (*begin == '+')
        ++begin;
    float v = 0.0f;
    const auto res = std::from_chars(begin, end, v);
    // The whole text must be a number: "12mm" fails, as do out-of-range and non-finite values.
    if (res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Unlike the document block, the page size comes first here, and the variants are not kept.
QString TEtikett::ToSettingsText() const
{
    QStringList items;
    for (float v :
         {m_pageWidth, m_pageHeight, m_labelWidth, m_labelHeight, m_marginLeft, m_marginTop, m_gapX, m_gapY})
        items << FormatLength(v);
    items << QString::number(m_across) << QString::number(m_down) << QString::number(m_landscape ? 1 : 0)
          << QString::number(m_extraFlag ? 1 : 0) << m_name << m_formatText;
    return CommaText::Join(items);
}

bool TEtikett::FromSettingsText(const QString &text)
{
    const auto items = CommaText::Split(text, kSettingsItems + 1);
    std::array<float, 8> lengths{};
    std::array<int, 4> counts{};
    bool ok = items && items->size() == kSettingsItems;
    // Both loops stop at the first item that does not parse.
    for (int i = 0; ok && i < 8; ++i) {
        const auto v = ParseLength(items->at(i));
        ok = v.has_value();
        lengths[size_t(i)] = v.value_or(0.0f);
    }
    for (int i = 0; ok && i < 4; ++i) {
        const auto v = ParseInteger(items->at(8 + i));
        ok = v.has_value();
        counts[size_t(i)] = v.value_or(0);
    }
    ok = ok && ValidGeometry(lengths, counts[0], counts[1]);
    // Any fault in the text resets this stock to the defaults and reports false.
    if (!ok) {
        SetDefaults();
        return false;
    }
    TEtikett read;
    read.m_pageWidth = lengths[0];
    read.m_pageHeight = lengths[1];
    read.m_labelWidth = lengths[2];
    read.m_labelHeight = lengths[3];
    read.m_marginLeft = lengths[4];
    read.m_marginTop = lengths[5];
    read.m_gapX = lengths[6];
    read.m_gapY = lengths[7];
    read.m_across = counts[0];
    read.m_down = counts[1];
    // counts[2] is the landscape flag; it goes through SetLandscape after Derive so portrait-only
    // stocks refuse it.
    read.m_extraFlag = counts[3] != 0;
    read.m_name = items->at(12);
    read.m_formatText = items->at(13);
    read.Derive();
    read.SetLandscape(counts[2] != 0);
    // The settings keep no variants.
    Assign(read);
    return true;
}

void TEtikett::WriteToSettings(TZKRegIniFile &settings, const QString &section, const QString &name) const
{
    settings.WriteString(section, name, ToSettingsText());
}

void TEtikett::WriteToSettings(const QString &section, const QString &name) const
{
    WriteToSettings(Settings(), section, name);
}

bool TEtikett::ReadFromSettings(const TZKRegIniFile &settings, const QString &section, const QString &name)
{
    return FromSettingsText(settings.ReadString(section, name, QString()));
}

bool TEtikett::ReadFromSettings(const QString &section, const QString &name)
{
    return ReadFromSettings(Settings(), section, name);
}

// A new document takes the stock stored under the default key of the standard section.
bool TEtikett::ReadNewDocumentStock(const TZKRegIniFile &settings)
{
    return ReadFromSettings(settings, RegSection::Standard, RegKey::Default);
}

bool TEtikett::ReadNewDocumentStock()
{
    return ReadNewDocumentStock(Settings());
}

// --- catalogue -------------------------------------------------------------------

namespace EtikettKatalog {

// Every row is a stock on an A4 page; SetBackSide and SetRotated come after the name and format
// text have derived the capabilities, so a variant is kept only where the stock allows it.
std::vector<TEtikettEntry> BuiltIn()
{
    struct Row {
        const char *id;
        const char *name;
        const char *format; // nullptr: the size
        float w, h;
        int across, down;
        float left, top, gapX, gapY;
        bool backSide, rotated;
    };
    static const Row kRows[] = {
        {"12", "QM-510X CD Einleger", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, false},
        {"12", "QM-510X CD Einleger Rückseite", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, true, false},
        {"12", "QM-5101 CD Ringetikett", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, false},
        {"12", "QM-5101 CD Ringetikett gedreht", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, true},
        {"12", "QM-5104 CD Kombiringetikett", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, false},
        {"12", "QM-5105 CD Fotoringetikett", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, false},
        {"12", "QM-5111 CD Tasche", "xxx", 210, 297, 1, 1, 0, 0, 0, 0, false, false},
        {"12", "QM-5103 CD Miniringetikett", "QM-5103EX", 40, 40, 4, 5, 10, 18.5f, 10, 15, false, false},
        {"5", "QM-5106 Quillmark Disketten Etiketten", nullptr, 70, 50.8f, 3, 5, 0, 20, 0, 0, false, false},
        {"14", "DIN A4 Blatt", nullptr, 210, 297, 1, 1, 0, 0, 0, 0, false, false},
    };
    std::vector<TEtikettEntry> out;
    for (const Row &r : kRows) {
        TEtikettEntry e;
        e.id = QString::fromLatin1(r.id);
        TEtikett &s = e.stock;
        s.SetName(QString::fromUtf8(r.name));
        // Stocks named by their size say it as the stock list does.
        s.SetFormatText(r.format ? QString::fromUtf8(r.format) : SizeText(r.w, r.h));
        s.SetLabelWidth(r.w);
        s.SetLabelHeight(r.h);
        s.SetAcross(r.across);
        s.SetDown(r.down);
        s.SetMarginLeft(r.left);
        s.SetMarginTop(r.top);
        s.SetGapX(r.gapX);
        s.SetGapY(r.gapY);
        s.SetPageWidth(210.0f);
        s.SetPageHeight(297.0f);
        s.SetBackSide(r.backSide);
        s.SetRotated(r.rotated);
        out.push_back(std::move(e));
    }
    return out;
}

// Numeric ids are listed in numeric order, the others after them in text order; ids whose text
// does not read as a stock are left out.
std::vector<TEtikettEntry> UserStocks(const TZKRegIniFile &settings)
{
    std::map<int, QString> numeric;
    QStringList others;
    for (const QString &id : settings.ReadSection(RegSection::Vorlagen)) {
        // Two ids with the same number, such as "7" and "07", keep only the first one found.
        if (const auto n = ParseInteger(id))
            numeric.emplace(*n, id);
        else
            others << id;
    }
    others.sort();
    QStringList ordered;
    for (const auto &[n, id] : numeric)
        ordered << id;
    ordered << others;
    std::vector<TEtikettEntry> out;
    for (const QString &id : ordered) {
        TEtikettEntry e;
        e.id = id;
        if (e.stock.ReadFromSettings(settings, RegSection::Vorlagen, id))
            out.push_back(std::move(e));
    }
    return out;
}

// One more than the largest numeric id, and never below kFirstUserId; taken in 64 bits so the
// largest int cannot overflow when 1 is added.
int NewUserId(const QStringList &ids)
{
    int64_t largest = kFirstUserId - 1;
    std::set<int> taken;
    for (const QString &id : ids)
        if (const auto n = ParseInteger(id)) {
            largest = std::max<int64_t>(largest, *n);
            taken.insert(*n);
        }
    if (largest < INT32_MAX)
        return int(largest + 1);
    // Someone wrote the largest id there is: take the first free one.
    int id = kFirstUserId;
    // When the largest int is taken, the first free number from kFirstUserId upward is used.
    while (taken.count(id))
        ++id;
    return id;
}

// Numeric ids from kFirstUserId on count as user stocks; other ids do not.
bool IsUserId(const QString &id)
{
    const auto n = ParseInteger(id);
    return n && *n >= kFirstUserId;
}

QString SizeText(float width, float height)
{
    const TLocalizer &loc = Localizer();
    return loc.FormatDecimal(double(width), 1) + QStringLiteral(" x ") +
           loc.FormatDecimal(double(height), 1) + QStringLiteral(" mm");
}

QString UserFormatText(float width, float height)
{
    return SizeText(width, height);
}

} // namespace EtikettKatalog
