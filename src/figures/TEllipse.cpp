/*
 * Draws an ellipse figure through an auto shape that the shape factory creates by name. The figure
 * keeps its geometry in millimetres. SyncTo copies it into the shape in the given canvas's pixels
 * before every draw, outline or hit test. After drawing on any other canvas, SyncBack syncs again
 * to the view canvas, so the shape's pixel geometry matches the view between calls.
 */
#include "figures/TEllipse.h"

#include "geometry/TScaleCanvas.h"
#include "shapes/TAbstractAutoShape.h"
#include "shapes/TAutoShapeFactory.h"

#include <algorithm>

TEllipse::TEllipse(ViewContext *owner)
    : TRechteck(owner), m_shape(AutoShapeFactory().CreateShape(QString::fromLatin1(kShapeName)))
{
    SetTypeTag(kTypeTag);
}

TEllipse::~TEllipse() = default;

void TEllipse::SyncTo(const TCustomScaler &scaler)
{
    m_shape->SetCenterX(scaler.MMToPixelX(static_cast<float>(X())));
    m_shape->SetCenterY(scaler.MMToPixelY(static_cast<float>(Y())));
    m_shape->SetShapeWidth(scaler.MMToPixelLength(static_cast<float>(Width())));
    m_shape->SetShapeHeight(scaler.MMToPixelLength(static_cast<float>(Height())));
    m_shape->SetShapeAngle(static_cast<float>(Angle()));
}

void TEllipse::SyncBack()
{
    if (const TScaleCanvas *c = ViewCanvas())
        SyncTo(*c);
}

TAbstractAutoShape &TEllipse::ShapeOn(const TCustomScaler &scaler)
{
    SyncTo(scaler);
    return *m_shape;
}

void TEllipse::PaintShape(TScaleCanvas &canvas)
{
    ApplyPen(canvas);
    m_shape->DrawShape(canvas, Fill());
    // The pen width set by ApplyPen is reset once the shape is drawn.
    ResetPenWidth(canvas);
}

void TEllipse::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    SyncTo(*c);
    // The shape's pixel bounds are tested before clipping, so an ellipse outside the repaint area
    // costs no drawing.
    if (!c->MeetsPaintRect(m_shape->GetBounds()))
        return;
    EditorRingClip();
    PaintShape(*c);
}

void TEllipse::DrawExport(TScaleCanvas &target)
{
    if (!RectsMeet(GetDeviceRect(target), target.ClipRect()))
        return;
    SyncTo(target);
    PaintShape(target);
    SyncBack();
}

void TEllipse::Print(TScaleCanvas &canvas)
{
    if (!PrintAllowed(canvas))
        return;
    SyncTo(canvas);
    PaintShape(canvas);
    SyncBack();
}

void TEllipse::PrintClipped(TScaleCanvas &canvas)
{
    SyncTo(canvas);
    PaintShape(canvas);
    SyncBack();
}

void TEllipse::DrawOutline(TScaleCanvas &canvas)
{
    SyncTo(canvas);
    TPen pen = canvas.Pen();
    // The outline is always drawn with a solid one-pixel pen, whatever the figure's own pen is.
    pen.width = 1;
    pen.style = PenStyle::Solid;
    canvas.SetPen(pen);
    m_shape->DrawShapeOutline(canvas);
    SyncBack();
}

bool TEllipse::HitTest(const QPoint &point)
{
    const TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    SyncTo(*c);
    // A 14-pixel pen gives a tolerance of 7; thinner pens keep the minimum of 5.
    const int tolerance = std::max(5, PenPixels() / 2);
    // With fill on, the flag is tried false and then true; with fill off, a single call with true.
    if (m_shape->HitTest(point.x(), point.y(), !FillOn(), tolerance))
        return true;
    return FillOn() && m_shape->HitTest(point.x(), point.y(), true, tolerance);
}

void TEllipse::TrackFeedback(const TGeometryRecord &g, bool &handled)
{
    // The feedback is taken over: the geometry goes to the figure itself during the drag.
    handled = true;
    ApplyGeometry(g);
    Changed();
    TScaleCanvas *overlay = Owner() ? Owner()->OverlayCanvas() : nullptr;
    if (!overlay)
        return;
    Surface *s = overlay->GetSurface();
    TPen pen = overlay->Pen();
    pen.color = kFeedbackColor;
    overlay->SetPen(pen);
    // XOR drawing lets the same outline drawn again restore the pixels beneath it, and copy mode
    // is restored afterwards.
    s->SetRop2(Rop2::XorPen);
    DrawOutline(*overlay);
    s->SetRop2(Rop2::CopyPen);
}

std::unique_ptr<TFigure> TEllipse::Clone() const
{
    auto c = std::make_unique<TEllipse>(Owner());
    c->Assign(*this);
    return c;
}
