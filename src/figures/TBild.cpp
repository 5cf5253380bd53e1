/*
 * Registers the picture figure kinds, converts the older picture figure into a TBild32, and
 * implements that older figure. A TBild keeps the stored flag and bytes in m_bytes and decodes
 * them either into a QImage or into a TZKMetaFile. SetPictureBytes is the one place where both
 * decoded forms are rebuilt, and LoadFields and Assign both go through it. Draw, DrawExport, Print
 * and PrintClipped all end in PaintPicture on the box from Box, which applies no angle.
 */
#include "figures/TBild.h"

#include "catalogue/PictureDecoder.h"
#include "catalogue/uLoadGraphics.h"
#include "core/Errors.h"
#include "core/TByteWriter.h"
#include "core/TypedFields.h"
#include "figures/FigureKinds.h"
#include "figures/TBild32.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/TZKMetaFile.h"

#include <cmath>

// Each kind is registered only when the table does not already hold it, so a repeated call leaves
// the earlier registration in place.
void RegisterPictureFigureKinds()
{
    if (!FigureKinds::IsBuilt(8))
        FigureKinds::Register(8, [](ViewContext *o) { return std::make_unique<TBild>(o); });
    if (!FigureKinds::IsBuilt(16))
        FigureKinds::Register(16, [](ViewContext *o) { return std::make_unique<TBild32>(o); });
}

namespace {
// Runs the registration during static initialisation of this file; the value itself is never read.
[[maybe_unused]] const bool kRegistered = (RegisterPictureFigureKinds(), true);
} // namespace

// A figure that is not a TBild comes back as passed. For a TBild, the passed figure is released
// when the function returns the new TBild32.
std::unique_ptr<TFigure> ConvertBildToBild32(std::unique_ptr<TFigure> figure)
{
    const auto *old = dynamic_cast<const TBild *>(figure.get());
    if (!old)
        return figure;
    auto picture = std::make_unique<TBild32>(figure->Owner());
    picture->SetX(old->X());
    picture->SetY(old->Y());
    picture->SetWidth(old->Width());
    picture->SetHeight(old->Height());
    picture->SetAngle(old->Angle());
    // Metafile bytes go through SetPictureField with flag 0, which also keeps bytes it cannot
    // decode. A decoded bitmap is converted to RGB32. Undecodable bitmap bytes become a raster
    // stream field. A bitmap flag with empty bytes sets nothing, so the new figure keeps its
    // default empty picture.
    if (!old->IsBitmap()) {
        picture->SetPictureField(0, old->PictureBytes());
    } else if (!old->Bitmap().isNull()) {
        picture->SetBitmap(old->Bitmap().convertToFormat(QImage::Format_RGB32));
    } else if (!old->PictureBytes().isEmpty()) {
        // Kept as a bitmap file of its own, byte for byte.
        TByteWriter image;
        // The 4 written first matches the four bytes of the extension that follows it, and the old
        // bytes come after that; the field is then loaded with flag 1.
        image.WriteI32(4);
        image.WriteBytes(QByteArrayLiteral(".bmp"));
        image.WriteBytes(old->PictureBytes());
        picture->SetPictureField(1, image.TakeData());
    }
    picture->Changed();
    return picture;
}

TBild::TBild(ViewContext *owner) : TRechteck(owner), m_metafile(std::make_unique<TZKMetaFile>())
{
    SetTypeTag(kTypeTag);
}

TBild::~TBild() = default;

bool TBild::HasPicture() const
{
    // A bitmap counts when decoding gave a non-null image, and a metafile when it is non-empty.
    // Unreadable bytes give false either way, and PaintPicture then draws the crossed box.
    return IsBitmap() ? !m_bitmap.isNull() : !m_metafile->IsEmpty();
}

void TBild::SetPictureBytes(bool isBitmap, const QByteArray &bytes)
{
    // The flag is reduced to 0 or 1 here, and callers that must keep a stored value restore it
    // afterwards. Both decoded forms are reset first, so an earlier picture never survives new
    // bytes, even empty or unreadable ones.
    m_isBitmap = isBitmap ? 1 : 0;
    m_bytes = bytes;
    m_bitmap = QImage();
    m_metafile = std::make_unique<TZKMetaFile>();
    if (bytes.isEmpty())
        return;
    if (isBitmap) {
        m_bitmap = PictureDecoder::DecodeRaster(bytes);
        return;
    }
    // A metafile that throws while loading is replaced by an empty one. m_bytes still holds the
    // original bytes, so SaveFields writes them back unchanged.
    try {
        m_metafile->LoadFromBytes(bytes);
    } catch (const ERavelinError &) {
        m_metafile = std::make_unique<TZKMetaFile>();
    }
}

void TBild::CreateTracker()
{
    TRechteck::CreateTracker();
    // Set after the base call so that only corner and edge handles are offered; the rotation
    // handle is left out.
    Tracker().SetHandles(HandleSet::Corners | HandleSet::Edges);
}

void TBild::UpdateTracker()
{
    TRechteck::UpdateTracker();
    Tracker().SetHandles(HandleSet::Corners | HandleSet::Edges);
}

// Rotation requests are ignored.
void TBild::RotateBy(double) {}

void TBild::TrackFeedback(const TGeometryRecord &g, bool &handled)
{
    if (Tracker().Rotating()) {
        TGeometryRecord turned = g;
        // During a rotation drag the feedback angle snaps to the nearest quarter turn: 130 gives
        // round(1.44) = 1, so 90. handled is reported false in every case.
        turned.angle = static_cast<float>(std::round(g.angle / 90.0) * 90.0);
        Tracker().SetGeometry(turned);
    }
    handled = false;
}

TPositionDialogData TBild::PositionDialogRequest() const
{
    TPositionDialogData d = TRechteck::PositionDialogRequest();
    d.angleEnabled = false;
    return d;
}

bool TBild::EditProperties()
{
    return EditPositionAndSize();
}

TRect TBild::Box(const TScaleCanvas &canvas) const
{
    // Each millimetre edge is converted to canvas pixels on its own, so the box takes no account
    // of the figure's angle.
    return {canvas.MMToPixelX(static_cast<float>(GetLeft())), canvas.MMToPixelY(static_cast<float>(GetTop())),
            canvas.MMToPixelX(static_cast<float>(GetRight())),
            canvas.MMToPixelY(static_cast<float>(GetBottom()))};
}

void TBild::PaintPicture(TScaleCanvas &canvas, bool printing)
{
    Surface *s = canvas.GetSurface();
    const TRect box = Box(canvas);
    // Printing and export draw with a cleared brush.
    if (printing) {
        TBrush clear = s->Brush();
        clear.style = BrushStyle::Clear;
        s->SetBrush(clear);
    }
    if (!HasPicture()) {
        // The box unrotated, with both diagonals.
        const TPen previous = s->Pen();
        TPen pen;
        pen.width = 0;
        pen.color = TColor::FromRgb(0, 0, 0);
        s->SetPen(pen);
        const std::array<QPoint, 5> p = {QPoint(box.left, box.top), QPoint(box.right, box.top),
                                         QPoint(box.right, box.bottom), QPoint(box.left, box.bottom),
                                         QPoint(box.left, box.top)};
        s->Polyline(p);
        s->MoveTo(box.left, box.top);
        s->LineTo(box.right, box.bottom);
        s->MoveTo(box.right, box.top);
        s->LineTo(box.left, box.bottom);
        s->SetPen(previous);
        return;
    }
    if (!IsBitmap()) {
        // The metafile is played into the box at angle 0.
        m_metafile->PlayOn(*s, box, 0.0f);
        return;
    }
    // Printing goes through StretchBitmapDIB. On screen the stretch mode is set to ColorOnColor
    // for the stretch, and the previous mode is restored.
    if (printing) {
        uLoadGraphics::StretchBitmapDIB(*s, m_bitmap, box.left, box.top, box.right, box.bottom);
        return;
    }
    const int previous = s->GetStretchMode();
    s->SetStretchMode(StretchMode::ColorOnColor);
    s->StretchImage(box, m_bitmap, m_bitmap.rect());
    s->SetStretchMode(previous);
}

void TBild::Draw()
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return;
    // The ring clip is set before the repaint test, and nothing is drawn when the box lies outside
    // the repaint area.
    EditorRingClip();
    if (!c->MeetsPaintRect(Box(*c)))
        return;
    PaintPicture(*c, false);
}

void TBild::DrawExport(TScaleCanvas &target)
{
    // Export skips the figure when its box misses the target's clip rectangle.
    if (!RectsMeet(Box(target), target.ClipRect()))
        return;
    PaintPicture(target, true);
}

void TBild::Print(TScaleCanvas &canvas)
{
    if (!PrintAllowed(canvas))
        return;
    PaintPicture(canvas, true);
}

void TBild::PrintClipped(TScaleCanvas &canvas)
{
    if (!RectsMeet(Box(canvas), canvas.ClipRect()))
        return;
    SelectRingClip(canvas);
    PaintPicture(canvas, true);
}

bool TBild::HitTest(const QPoint &point)
{
    TScaleCanvas *c = ViewCanvas();
    if (!c)
        return false;
    const TRect b = Box(*c);
    // The left and top edges are widened by one pixel; for a box spanning 10 to 20, x from 9 to 20
    // hits.
    return point.x() >= b.left - 1 && point.x() <= b.right && point.y() >= b.top - 1 && point.y() <= b.bottom;
}

std::unique_ptr<TFigure> TBild::Clone() const
{
    auto c = std::make_unique<TBild>(Owner());
    c->Assign(*this);
    return c;
}

void TBild::Assign(const TFigure &other)
{
    TRechteck::Assign(other);
    // Self-assignment is skipped. Picture data is copied only from another TBild; for other
    // figures only the base part is assigned.
    if (const auto *picture = dynamic_cast<const TBild *>(&other); picture && picture != this) {
        SetPictureBytes(picture->IsBitmap(), picture->m_bytes);
        // Restores the source's raw flag, which SetPictureBytes reduced to 0 or 1, so the copy
        // saves the same integer.
        m_isBitmap = picture->m_isBitmap;
    }
}

void TBild::SaveFields(TTypedFieldWriter &out) const
{
    TRechteck::SaveFields(out);
    out.WriteInteger(m_isBitmap);
    out.WriteSizedBlock(m_bytes);
}

void TBild::LoadFields(TTypedFieldReader &in)
{
    TRechteck::LoadFields(in);
    const int32_t isBitmap = in.ReadInteger();
    const QByteArray bytes = in.ReadSizedBlock();
    SetPictureBytes(isBitmap != 0, bytes);
    // Keeps the integer as read; a stored 2 stays 2 for SaveFields, while IsBitmap treats it as a
    // bitmap.
    m_isBitmap = isBitmap;
    Changed();
}
