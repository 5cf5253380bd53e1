#pragma once
// The label stock (TEtikett): the sheet a document is laid out for. Paper
// size, how many single labels it carries across and down, their size,
// margins and gaps, the orientation, and for the special CD stocks which
// special layout applies (its Shape, identified from name and format text).
//
// All lengths are millimetres in single precision, origin at the top left
// corner of the sheet. The label in column c, row r (from 0) starts at
// MarginLeft + c * (LabelWidth + GapX), MarginTop + r * (LabelHeight + GapY).
//
// A stock read from a document or from the settings is checked before it
// is taken: finite lengths, label and page sizes above 0, at least one label
// across and down and no more than kMaxLabels on a sheet. Drawing and
// printing divide by these values and loop over the labels.
#include "document/uWasserzeichen.h"
#include "geometry/GdiTypes.h"
#include "geometry/Region.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class TScaleCanvas;
class TTypedFieldReader;
class TTypedFieldWriter;
class TZKRegIniFile;

class TEtikett {
public:
    // The most labels one sheet may carry.
    static constexpr int kMaxLabels = 1024;

    // Create: the defaults, capabilities 0 (no rotated or back-side variant).
    TEtikett();

    // Copies name, format text, lengths, counts, the four flags and the page
    // size, then derives key and capabilities again.
    void Assign(const TEtikett &source);
    // The lengths, counts, page size, name and format text equal (floats
    // exactly, strings case-sensitively); orientation and flags are not
    // compared. Finds a document's stock in the catalogue.
    bool SameAs(const TEtikett &other) const;
    // "Standard", "DIN A4 Seite", one 210 x 297 label on an A4 page.
    void SetDefaults();

    const QString &Name() const { return m_name; }
    const QString &FormatText() const { return m_formatText; }
    float LabelWidth() const { return m_labelWidth; }
    float LabelHeight() const { return m_labelHeight; }
    float MarginLeft() const { return m_marginLeft; }
    float MarginTop() const { return m_marginTop; }
    float GapX() const { return m_gapX; }
    float GapY() const { return m_gapY; }
    int Across() const { return m_across; }
    int Down() const { return m_down; }
    bool Landscape() const { return m_landscape; }
    bool ExtraFlag() const { return m_extraFlag; }
    bool BackSide() const { return m_backSide; }
    bool Rotated() const { return m_rotated; }
    float PageWidth() const { return m_pageWidth; }
    float PageHeight() const { return m_pageHeight; }
    uint8_t Capabilities() const { return m_capabilities; }

    // Name and format text derive key and capabilities again, and with them
    // the orientation rules below.
    void SetName(const QString &name);
    void SetFormatText(const QString &text);
    void SetLabelWidth(float v) { m_labelWidth = v; }
    void SetLabelHeight(float v) { m_labelHeight = v; }
    void SetMarginLeft(float v) { m_marginLeft = v; }
    void SetMarginTop(float v) { m_marginTop = v; }
    void SetGapX(float v) { m_gapX = v; }
    void SetGapY(float v) { m_gapY = v; }
    void SetAcross(int v) { m_across = v; }
    void SetDown(int v) { m_down = v; }
    void SetPageWidth(float v) { m_pageWidth = v; }
    void SetPageHeight(float v) { m_pageHeight = v; }
    // Stays 0 on a portrait-only stock.
    void SetLandscape(bool on);
    void SetExtraFlag(bool on) { m_extraFlag = on; }
    // Stay 0 unless the stock has the variant.
    void SetBackSide(bool on);
    void SetRotated(bool on);

    // The key of the special layout, "none" for an ordinary stock.
    const QString &StockKey() const { return m_shape.Key(); }
    const TWasserzeichen &Shape() const { return m_shape; }
    // "Name (w x hmm)" with the label size as seen on screen (two decimals).
    QString DisplayName() const;

    // Lengths finite, label and page sizes above 0, 1 <= Across, Down and
    // Across x Down <= kMaxLabels.
    bool GeometryValid() const;

    // --- drawing ---------------------------------------------------------
    // One label at the sheet origin, from the pixel of (0, 0) to the pixel
    // of (w, h); width and height swapped in landscape.
    TRect LabelRect(const TScaleCanvas &canvas) const;
    // The editor's page: shadow (2 pixels right and down) when asked, then
    // paper and guides of one label.
    void DrawLabel(TScaleCanvas &canvas, bool withShadow) const;
    // The guides alone, over the figures.
    void DrawLabelGuides(TScaleCanvas &canvas) const;
    // The outline of one label as a clip region; none when the stock's
    // shape has no outline.
    std::optional<Region> LabelRegion(const TScaleCanvas &canvas) const;
    // The whole sheet with all labels, as the previews show it. A stock
    // whose geometry is not valid draws only its page.
    void DrawSheet(TScaleCanvas &canvas) const;
    // The clip regions of the separately printed parts of the special
    // sheets (rings, strips), each enlarged by 1 mm on every side and one
    // pixel on the right and bottom; regions already in the list are
    // dropped first. Empty for every other stock.
    void BuildSubLabelRegions(const TScaleCanvas &canvas, std::vector<Region> &regions) const;

    // --- document block --------------------------------------------------
    // "<EtiVersion2>", then the fields.
    void SaveToFiler(TTypedFieldWriter &out) const;
    // Both block forms; the older one translates its format codes. Raises
    // EReadError (and leaves the stock as it was) when the geometry read is
    // not valid; the reader's own errors pass through.
    void LoadFromFiler(TTypedFieldReader &in);

    // --- settings ----------------------------------------------------------
    // The fourteen items as comma text: eight lengths, Across, Down,
    // Landscape, ExtraFlag, Name, FormatText.
    QString ToSettingsText() const;
    // false, and the defaults, when the text has not exactly fourteen items,
    // an item does not convert or the geometry is not valid.
    bool FromSettingsText(const QString &text);
    void WriteToSettings(TZKRegIniFile &settings, const QString &section, const QString &name) const;
    void WriteToSettings(const QString &section, const QString &name) const;
    bool ReadFromSettings(const TZKRegIniFile &settings, const QString &section, const QString &name);
    bool ReadFromSettings(const QString &section, const QString &name);
    // The stock of a new document: "Standard"/"Default", else the defaults.
    bool ReadNewDocumentStock(const TZKRegIniFile &settings);
    bool ReadNewDocumentStock();

    // A length as the settings keep it: "." and the shortest text that
    // reads back as the same float.
    static QString FormatLength(float v);
    // "." or "," as decimal separator; nothing for anything else or a
    // value that is not finite.
    static std::optional<float> ParseLength(const QString &text);

private:
    // Key and capabilities from name and format text, then the orientation
    // rules, then the shape's orientation.
    void Derive();
    void SyncShape();

    QString m_name;
    QString m_formatText;
    float m_labelWidth = 210.0f;
    float m_labelHeight = 297.0f;
    float m_marginLeft = 0.0f;
    float m_marginTop = 0.0f;
    float m_gapX = 0.0f;
    float m_gapY = 0.0f;
    int32_t m_across = 1;
    int32_t m_down = 1;
    bool m_landscape = false;
    bool m_extraFlag = false;
    bool m_backSide = false;
    bool m_rotated = false;
    float m_pageHeight = 297.0f;
    float m_pageWidth = 210.0f;
    TWasserzeichen m_shape;
    uint8_t m_capabilities = 0;
};

// One row of the stock catalogue: its id text (ids below 101 are built in
// and fixed) and the stock.
struct TEtikettEntry {
    QString id;
    TEtikett stock;
};

namespace EtikettKatalog {
// Lowest id of a user stock.
constexpr int kFirstUserId = 101;

// The built-in stocks, in the order the catalogue lists them.
std::vector<TEtikettEntry> BuiltIn();
// The user stocks of the settings section "Vorlagen": numeric ids in
// ascending order, then any other names in text order; values that do not
// read are left out.
std::vector<TEtikettEntry> UserStocks(const TZKRegIniFile &settings);
// The id for a new user stock: one more than the largest numeric id among
// ids, at least kFirstUserId. Ids that are not numbers are ignored.
int NewUserId(const QStringList &ids);
// Whether an entry with this id may be changed or deleted (a number of at
// least kFirstUserId).
bool IsUserId(const QString &id);
// The size of a label as the stock list shows it and as built-in and user
// stocks name their format: "70,0 x 50,8 mm", one decimal each, with the
// decimal separator of the active language.
QString SizeText(float width, float height);
// The format text of a user stock: SizeText.
QString UserFormatText(float width, float height);
} // namespace EtikettKatalog
