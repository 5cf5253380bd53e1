#pragma once
// The print selection without its widgets: the four pages and their
// navigation, the designs chosen, the count, the first sheet's missing
// positions (PositionMap) with the sheet preview's cells and hit test, and the
// printer's caption. TDlgDruckauswahl shows it; tests drive it directly.
#include "printing/TPrintRequest.h"

#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

// The stock in its portrait form, as the selection shows it.
struct TSheetGeometry {
    double labelWidth = 210.0;
    double labelHeight = 297.0;
    double marginLeft = 0.0;
    double marginTop = 0.0;
    double gapX = 0.0;
    double gapY = 0.0;
    int across = 1;
    int down = 1;
};

class TPrintSelectionModel {
public:
    enum Page { kDruckereinrichtung = 1, kVorlagenwahl = 2, kDruckanzahl = 3, kEtikettenwahl = 4 };
    static constexpr int kMapLength = 1024;
    // The preview's scale: 2/3 pixel per millimetre; its box.
    static constexpr double kPixelsPerMM = 2.0 / 3.0;
    static constexpr int kPreviewWidth = 141;
    static constexpr int kPreviewHeight = 198;

    // Every design selected, page 1, PositionMap all "1".
    TPrintSelectionModel(const QStringList &designNames, const TSheetGeometry &geometry,
                         bool landscapeOffered);

    const QStringList &DesignNames() const { return m_names; }
    const TSheetGeometry &Geometry() const { return m_geometry; }
    bool LandscapeOffered() const { return m_landscapeOffered; }

    // --- navigation ----------------------------------------------------------
    int CurrentPage() const { return m_page; }
    // "Weiter": to the next page (page 2 skipped with exactly one design).
    void Next();
    // "Zurück": back one page, page 2 skipped the same way.
    void Back();
    bool BackEnabled() const { return m_page > kDruckereinrichtung; }
    bool NextVisible() const { return m_page < kEtikettenwahl; }
    bool PrintVisible() const { return m_page == kEtikettenwahl; }
    // "Drucken" needs at least one design to print.
    bool PrintEnabled() const { return SelectedCount() > 0; }

    // --- designs ---------------------------------------------------------------
    bool IsSelected(int design) const;
    void SetSelected(int design, bool on);
    // "alle"
    void SelectAll();
    int SelectedCount() const;
    // Indexes of the selected designs in tab order.
    std::vector<int> SelectedDesigns() const;

    // --- count -----------------------------------------------------------------
    bool SheetsMode() const { return m_sheetsMode; }
    void SetSheetsMode(bool on) { m_sheetsMode = on; }
    int LabelCount() const { return m_labelCount; }
    int SheetCount() const { return m_sheetCount; }
    // Typing into a number field selects its mode. Counts below 1 become 1.
    void SetLabelCount(int n);
    void SetSheetCount(int n);
    bool KeepTogether() const { return m_keepTogether; }
    void SetKeepTogether(bool on) { m_keepTogether = on; }

    // --- options ---------------------------------------------------------------
    bool BitmapsZeilenweise() const { return m_bitmaps; }
    void SetBitmapsZeilenweise(bool on) { m_bitmaps = on; }
    bool LandscapeTurned() const { return m_landscapeTurned; }
    void SetLandscapeTurned(bool on) { m_landscapeTurned = on; }

    // --- first sheet -------------------------------------------------------------
    const QString &PositionMap() const { return m_positionMap; }
    int PositionCount() const;
    bool IsFree(int position) const;
    // The cell of position p (from 1) in preview pixels.
    QRect CellRect(int position) const;
    // The position whose column and row hold the point strictly inside
    // (left < x < right, top < y < bottom; the last match wins), or 0.
    int PositionAt(int x, int y) const;
    // A press in the preview: flips the position under the point; returns it
    // (0: nothing changed).
    int Click(int x, int y);
    // "Kein Etikett fehlt", "Alle  fehlen"
    void NoneMissing();
    void AllMissing();

    // --- printer ---------------------------------------------------------------
    // "Drucken: " and the device name.
    static QString CaptionFor(const QString &deviceName);

    // The request the selection stands for (designs, count, map, options).
    TPrintRequest ToRequest() const;

private:
    int Skip(int page, int step) const;

    QStringList m_names;
    TSheetGeometry m_geometry;
    bool m_landscapeOffered = false;
    int m_page = kDruckereinrichtung;
    std::vector<bool> m_selected;
    bool m_sheetsMode = false;
    int m_labelCount = 1;
    int m_sheetCount = 1;
    bool m_keepTogether = true;
    bool m_bitmaps = false;
    bool m_landscapeTurned = false;
    QString m_positionMap;
};
