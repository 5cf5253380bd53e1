#pragma once
// Helpers of the single-label tests: labels of plain rectangles at known
// places, figures of any type code, a window and a document stand-in, and
// the label's figures as the bytes SaveFigures writes.
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "figures/TEllipse.h"
#include "figures/TLinie.h"
#include "figures/TRechteck.h"
#include "figures/ViewContext.h"

#include <QByteArray>
#include <memory>
#include <vector>

// A rectangle whose type code is any of 1 ... 18, for the tables over type
// codes; it takes the rectangle's setters.
class TKindFigure : public TRechteck {
public:
    explicit TKindFigure(int typeCode) : TRechteck(nullptr) { SetTypeTag(typeCode); }
    std::unique_ptr<TFigure> Clone() const override
    {
        auto c = std::make_unique<TKindFigure>(TypeTag());
        c->Assign(*this);
        return c;
    }
};

inline std::unique_ptr<TRechteck> MakeBox(double left, double top, double width, double height)
{
    auto r = std::make_unique<TRechteck>(nullptr);
    r->SetWidth(width);
    r->SetHeight(height);
    r->SetX(left + width / 2.0);
    r->SetY(top + height / 2.0);
    return r;
}

// n rectangles 10 x 5 mm, figure i at (10 i, 10 i); the undo list empty,
// the label unmodified.
inline void FillBoxes(TEinzelEtikett &label, int n)
{
    for (int i = 0; i < n; ++i)
        label.AddFigure(MakeBox(10.0 * i, 10.0 * i, 10.0, 5.0), false);
    label.ClearUndo();
    label.SetModified(false);
}

inline QByteArray SavedFigures(const TEinzelEtikett &label)
{
    TByteWriter raw;
    TTypedFieldWriter out(raw);
    label.SaveFigures(out);
    return raw.TakeData();
}

// The order of the label's figures as indices into a list taken before.
inline std::vector<int> OrderOf(const TEinzelEtikett &label, const std::vector<const TFigure *> &before)
{
    std::vector<int> out;
    for (int i = 0; i < label.FigureCount(); ++i)
        for (int k = 0; k < static_cast<int>(before.size()); ++k)
            if (&label.Figure(i) == before[static_cast<std::size_t>(k)])
                out.push_back(k);
    return out;
}

inline std::vector<const TFigure *> FiguresOf(const TEinzelEtikett &label)
{
    std::vector<const TFigure *> out;
    for (int i = 0; i < label.FigureCount(); ++i)
        out.push_back(&label.Figure(i));
    return out;
}

// A document that holds a stock and counts the modified notices.
class TTestDocument : public TLabelDocument {
public:
    void LabelModified(TEinzelEtikett &) override { ++modified; }
    const TEtikett &Stock() const override { return stock; }
    TEtikett stock;
    int modified = 0;
};

// A window that counts the label's requests; its view canvas is the one
// given (none: the label falls back to the measuring canvas).
class TCountingView : public ViewContext {
public:
    TScaleCanvas *ViewCanvas() override { return canvas; }
    const std::vector<Region> &RingRegions() const override { return regions; }
    bool RingClipApplies() const override { return false; }
    void InvalidateRect(const TRect &) override {}
    TScaleCanvas *OverlayCanvas() override { return nullptr; }
    std::unique_ptr<TCustomTracker> CreateTracker(TrackerKind) override { return nullptr; }
    void PostToolStateRefresh() override { ++toolStateRequests; }
    void SelectArrowTool() override { ++arrowTool; }

    TScaleCanvas *canvas = nullptr;
    std::vector<Region> regions;
    int toolStateRequests = 0;
    int arrowTool = 0;
};
