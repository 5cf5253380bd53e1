#pragma once
// Stand-ins for the text figure tests: a document window whose view records
// what is drawn and which shows a label with a real field list and
// placeholder table, and a print job that prints another label.
#include "figures/TCustomTracker.h"
#include "figures/TFeldListe.h"
#include "figures/TFigurePrintContext.h"
#include "figures/TSuchTabelle.h"
#include "figures/ViewContext.h"
#include "geometry/RecordingSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QStringList>
#include <memory>

// A tracker that keeps its records and does nothing.
class TTextTestTracker : public TCustomTracker {
public:
    void MouseDown(int, int, int) override {}
    void MouseMove(int, int, int) override {}
    void MouseUp(int, int, int) override {}
    bool TrackAt(int, int) override { return false; }
    int CursorAt(int, int) override { return 0; }
    void ShowHandles() override {}
    void HideHandles() override {}
    void RecalcHandles() override {}
    void InvalidateHandles() override {}
    void DrawHandles() override {}
};

class TTextTestView : public ViewContext {
public:
    TTextTestView() : surface(96.0, 96.0, QSize(800, 600)), canvas(&surface), table(QDate(2026, 12, 13))
    {
        canvas.InitForDevice(TCustomScaler::kScreenDevice);
        fields.Clear();
    }

    TScaleCanvas *ViewCanvas() override { return &canvas; }
    const std::vector<Region> &RingRegions() const override { return regions; }
    bool RingClipApplies() const override { return false; }
    void InvalidateRect(const TRect &) override {}
    TScaleCanvas *OverlayCanvas() override { return &canvas; }
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind kind) override
    {
        lastKind = kind;
        return std::make_unique<TTextTestTracker>();
    }
    void RecordUndo(const QString &) override {}
    TFeldListe *FieldList() override { return &fields; }
    TSuchTabelle *Placeholders() override { return &table; }
    void RefreshFieldTexts(const QString &key) override { refreshed << key; }
    bool ShowFieldNames() const override { return showNames; }

    RecordingSurface surface;
    TScaleCanvas canvas;
    TFeldListe fields;
    TSuchTabelle table;
    std::vector<Region> regions;
    bool showNames = false;
    QStringList refreshed;
    TrackerKind lastKind = TrackerKind::Line;
};

// The print job of another label.
class TTestLabelPrint : public TFigurePrintContext {
public:
    TTestLabelPrint() : table(QDate(2027, 1, 31)) { fields.Clear(); }
    TFeldListe *PrintedFieldList() const override { return &fields; }
    TSuchTabelle *PrintedPlaceholders() const override { return &table; }

    mutable TFeldListe fields;
    mutable TSuchTabelle table;
};

// A recording canvas at 300 ppi (a printer page or an export picture).
struct TRecordingCanvas {
    TRecordingCanvas() : surface(300.0, 300.0, QSize(3000, 3000)), canvas(&surface)
    {
        canvas.InitForDevice(TCustomScaler::kUnitDevice);
        canvas.SetPixelsPerMMX(300.0f / 25.4f);
        canvas.SetPixelsPerMMY(300.0f / 25.4f);
    }
    RecordingSurface surface;
    TScaleCanvas canvas;
};

// The texts a surface was given, in order.
inline QStringList DrawnTexts(const RecordingSurface &surface)
{
    QStringList out;
    for (const SurfaceRecord &r : surface.Records())
        if (r.kind == SurfaceRecord::Kind::ExtTextOut)
            out << r.text;
    return out;
}

// The records of text outputs.
inline std::vector<SurfaceRecord> TextRecords(const RecordingSurface &surface)
{
    std::vector<SurfaceRecord> out;
    for (const SurfaceRecord &r : surface.Records())
        if (r.kind == SurfaceRecord::Kind::ExtTextOut)
            out.push_back(r);
    return out;
}
