/*
 * Implements the current picture figure, which holds a raster picture in m_bitmap or a vector
 * picture in m_metafile, chosen by m_isBitmap. Metafile bytes that would not decode are kept in
 * m_unreadableMetafile. Each setter clears the forms it does not use, and the raster setters other
 * than SetPictureField snap the angle to a quarter turn. The tracker callbacks and RotateBy keep
 * raster pictures on quarter turns, while metafiles turn freely. SaveFields writes the flag and
 * PictureBytes, and LoadFields reads them back through SetPictureField.
 */
#include "figures/TBild32.h"

#include "catalogue/PictureDecoder.h"
#include "core/Errors.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "core/Win1252.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/TZKMetaFile.h"
#include "services/TLocalizer.h"

#include <QFileInfo>
#include <cmath>

// GetCorners gives the turned box as five points for the outline polyline; p[0]–p[2] and p[1]–p[3]
// are the diagonals. Both pen and brush are restored afterwards.
void DrawCrossedBox(TScaleCanvas &canvas, const TRechteck &figure)
{
    TRect bounds;
    const std::array<QPoint, 5> p = figure.GetCorners(canvas, bounds);
    Surface *s = canvas.GetSurface();
    const TPen previousPen = s->Pen();
    const TBrush previousBrush = s->Brush();
    TPen pen;
    pen.width = 0;
    pen.color = TColor::FromRgb(0, 0, 0);
    s->SetPen(pen);
    s->Polyline(p);
    s->MoveTo(p[0].x(), p[0].y());
    s->LineTo(p[2].x(), p[2].y());
    s->MoveTo(p[1].x(), p[1].y());
    s->LineTo(p[3].x(), p[3].y());
    s->SetPen(previousPen);
    s->SetBrush(previousBrush);
}

TBild32::TBild32(ViewContext *owner) : TRechteck(owner), m_metafile(std::make_unique<TZKMetaFile>())
{
    SetTypeTag(kTypeTag);
}

TBild32::~TBild32() = default;

double TBild32::QuarterTurn(double angle)
{
    // std::round rounds halves away from zero: 44 gives 0, 45 gives 90, and -100 gives -90.
    return std::round(angle / 90.0) * 90.0;
}

bool TBild32::HasPicture() const
{
    // An unreadable metafile leaves m_metafile empty, so it reports no picture and therefore a 0 x
    // 0 size.
    return IsBitmap() ? m_bitmap.HasPicture() : !m_metafile->IsEmpty();
}

int TBild32::PictureWidth() const
{
    if (!HasPicture())
        return 0;
    return IsBitmap() ? m_bitmap.Width() : m_metafile->Width();
}

int TBild32::PictureHeight() const
{
    if (!HasPicture())
        return 0;
    return IsBitmap() ? m_bitmap.Height() : m_metafile->Height();
}

QByteArray TBild32::PictureBytes() const
{
    // The bitmap serialises itself. For a metafile, refused bytes take precedence over re-saving
    // the empty decoded one, so they round-trip unchanged.
    if (IsBitmap())
        return m_bitmap.StreamImage();
    if (!m_unreadableMetafile.isEmpty())
        return m_unreadableMetafile;
    return m_metafile->SaveToBytes();
}

// --- loading ------------------------------------------------------------------------------------

bool TBild32::LoadFromFile(const QString &fileName)
{
    QByteArray bytes;
    bool loaded = PictureDecoder::ReadFileBytes(fileName, bytes);
    if (loaded && PictureDecoder::IsMetafile(bytes)) {
        // The file is decoded into a local first, and the figure's fields change only on success,
        // so a failed load keeps the old picture. A metafile that decodes to nothing counts as a
        // failure.
        auto metafile = std::make_unique<TZKMetaFile>();
        try {
            metafile->LoadFromBytes(bytes);
            loaded = !metafile->IsEmpty();
        } catch (const ERavelinError &) {
            loaded = false;
        }
        if (loaded) {
            m_isBitmap = 0;
            m_metafile = std::move(metafile);
            m_unreadableMetafile.clear();
            m_bitmap.Clear();
        }
    } else if (loaded) {
        TCDVRotate90DIB bitmap;
        // For "logo.png" the extension is ".png", encoded as Windows-1252. With no suffix it stays
        // empty.
        const QString suffix = QFileInfo(fileName).suffix();
        const QByteArray extension =
            suffix.isEmpty() ? QByteArray() : Win1252::Encode(QLatin1Char('.') + suffix);
        loaded = bitmap.LoadFromBytes(extension, bytes);
        if (loaded) {
            m_isBitmap = 1;
            m_bitmap = bitmap;
            m_metafile = std::make_unique<TZKMetaFile>();
            m_unreadableMetafile.clear();
            SetAngle(QuarterTurn(Angle()));
        }
    }
    if (!loaded) {
        // Every failure path ends here: one error message and false.
        UiServices().Message(Localizer().GetText(QString::fromLatin1(kCannotReadKey)),
                             IUiServices::MessageKind::Error);
        return false;
    }
    // Success offers every handle, rotation included, whatever the figure had before.
    Tracker().SetHandles(HandleSet::All);
    Changed();
    return true;
}

void TBild32::SetBitmap(const QImage &image)
{
    m_isBitmap = 1;
    m_bitmap.SetDIB(image);
    m_metafile = std::make_unique<TZKMetaFile>();
    m_unreadableMetafile.clear();
    // A raster picture may only sit on quarter turns, so a figure at 100 degrees moves to 90.
    SetAngle(QuarterTurn(Angle()));
    Changed();
}

bool TBild32::SetBitmapFile(const QByteArray &extension, const QByteArray &bytes)
{
    TCDVRotate90DIB bitmap;
    if (!bitmap.LoadFromBytes(extension, bytes))
        return false;
    m_isBitmap = 1;
    m_bitmap = bitmap;
    m_metafile = std::make_unique<TZKMetaFile>();
    m_unreadableMetafile.clear();
    SetAngle(QuarterTurn(Angle()));
    Changed();
    return true;
}

void TBild32::SetMetafile(const TZKMetaFile &metafile)
{
    m_isBitmap = 0;
    // The caller's metafile is copied through Assign and stays the caller's.
    auto copy = std::make_unique<TZKMetaFile>();
    copy->Assign(metafile);
    m_metafile = std::move(copy);
    m_unreadableMetafile.clear();
    m_bitmap.Clear();
    Changed();
}

void TBild32::FitAspect()
{
    const double pw = PictureWidth();
    const double ph = PictureHeight();
    const double w = Width();
    const double h = Height();
    // A zero picture size (empty or unreadable) or a zero box leaves the box as it is, avoiding a
    // division by zero.
    if (ph == 0.0 || pw == 0.0 || w == 0.0 || h == 0.0)
        return;
    const double r = pw / ph;
    // For a 200 x 100 picture in a 50 x 50 box, 4 > 2 gives height 50 / 2 = 25. A 100 x 200
    // picture instead gives width 50 * 0.5 = 25.
    if (pw / w > ph / h)
        SetHeight(w / r);
    else
        SetWidth(h * r);
    Changed();
}

void TBild32::PlaceOnLabel(double shownWidth, double shownHeight)
{
    // Written with negation so that NaN sizes are rejected as well.
    if (!(shownWidth > 0) || !(shownHeight > 0) || !std::isfinite(shownWidth) || !std::isfinite(shownHeight))
        return;
    // For a 100 x 60 label: centre 50, 30, box 90 x 54, then shrunk to the picture's proportions.
    SetX(shownWidth / 2);
    SetY(shownHeight / 2);
    SetWidth(shownWidth * kLabelShare);
    SetHeight(shownHeight * kLabelShare);
    FitAspect();
    Changed();
}

// --- tracker ------------------------------------------------------------------------------------

void TBild32::CreateTracker()
{
    TRechteck::CreateTracker();
    Tracker().SetHandles(HandleSet::All);
}

void TBild32::UpdateTracker()
{
    TRechteck::UpdateTracker();
    Tracker().SetHandles(HandleSet::All);
}

void TBild32::TrackChanged(const TGeometryRecord &g)
{
    // Only raster pictures have the angle the drag reports snapped before it is applied; metafiles
    // take it as it is.
    if (!IsBitmap()) {
        TRechteck::TrackChanged(g);
        return;
    }
    TGeometryRecord turned = g;
    turned.angle = static_cast<float>(QuarterTurn(g.angle));
    TRechteck::TrackChanged(turned);
}

void TBild32::TrackFeedback(const TGeometryRecord &g, bool &handled)
{
    // Snaps the feedback only while the rotation handle of a raster picture is dragged.
    if (IsBitmap() && Tracker().Rotating()) {
        TGeometryRecord turned = g;
        turned.angle = static_cast<float>(QuarterTurn(g.angle));
        Tracker().SetGeometry(turned);
    }
    handled = false;
}

void TBild32::RotateBy(double delta)
{
    if (!IsBitmap()) {
        TFigure::RotateBy(delta);
        return;
    }
    if (!std::isfinite(delta))
        return;
    // The delta is brought into [0, 360): -90 gives 270, which is applied. 45 rounds to 45 and is
    // ignored.
    double d = std::fmod(delta, 360.0);
    if (d < 0)
        d += 360.0;
    const double turn = std::round(d);
    if (turn != 0.0 && turn != 90.0 && turn != 180.0 && turn != 270.0)
        return;
    // Invalidating before and after the change repaints both the old area and the new one.
    Invalidate();
    SetAngle(Angle() + turn);
    Changed();
    Invalidate();
}

TPositionDialogData TBild32::PositionDialogRequest() const
{
    TPositionDialogData d = TRechteck::PositionDialogRequest();
    d.angleEnabled = false;
    return d;
}

bool TBild32::EditProperties()
{
    return EditPositionAndSize();
}

// --- drawing ------------------------------------------------------------------------------------

void TBild32::PaintFigure(TScaleCanvas &canvas)
{
    Surface *s = canvas.GetSurface();
    // The cleared brush applies to every branch below.
    TBrush clear = s->Brush();
    clear.style = BrushStyle::Clear;
    s->SetBrush(clear);
    if (!HasPicture()) {
        DrawCrossedBox(canvas, *this);
        return;
    }
    if (IsBitmap()) {
        // The bitmap gets millimetre values and a rounded angle. The metafile gets its centre and
        // lengths converted to pixels, along with the exact angle.
        m_bitmap.Draw(canvas, std::round(Angle()), static_cast<float>(X()), static_cast<float>(Y()),
                      static_cast<float>(Width()), static_cast<float>(Height()));
        return;
    }
    m_metafile->PlayOn(*s, canvas.MMToPixelX(static_cast<float>(X())),
                       canvas.MMToPixelY(static_cast<float>(Y())),
                       canvas.MMToPixelLength(static_cast<float>(Width())),
                       canvas.MMToPixelLength(static_cast<float>(Height())), static_cast<float>(Angle()));
}

bool TBild32::HitTest(const QPoint &point)
{
    // The whole turned box, inside and out.
    QPoint p;
    TRect box;
    // The point is tested as UnturnedHitBox returns it in p against box, with every edge
    // inclusive.
    return UnturnedHitBox(point, p, box) && p.x() >= box.left && p.x() <= box.right && p.y() >= box.top &&
           p.y() <= box.bottom;
}

// --- copies and persistence ---------------------------------------------------------------------

std::unique_ptr<TFigure> TBild32::Clone() const
{
    auto c = std::make_unique<TBild32>(Owner());
    c->Assign(*this);
    return c;
}

void TBild32::Assign(const TFigure &other)
{
    TRechteck::Assign(other);
    if (const auto *picture = dynamic_cast<const TBild32 *>(&other)) {
        // Self-assignment returns after the base assign, leaving the picture untouched.
        if (picture == this)
            return;
        m_isBitmap = picture->m_isBitmap;
        m_bitmap.Assign(picture->m_bitmap);
        auto metafile = std::make_unique<TZKMetaFile>();
        // An empty metafile is not assigned, so the copy starts from a fresh empty one.
        if (!picture->m_metafile->IsEmpty())
            metafile->Assign(*picture->m_metafile);
        m_metafile = std::move(metafile);
        // Refused metafile bytes are copied too, so a clone saves them as the original does.
        m_unreadableMetafile = picture->m_unreadableMetafile;
    }
}

void TBild32::SaveFields(TTypedFieldWriter &out) const
{
    TRechteck::SaveFields(out);
    out.WriteInteger(m_isBitmap);
    // PictureBytes makes unreadable metafile bytes go out exactly as they were read.
    out.WriteSizedBlock(PictureBytes());
}

void TBild32::LoadFields(TTypedFieldReader &in)
{
    TRechteck::LoadFields(in);
    const int32_t isBitmap = in.ReadInteger();
    const QByteArray bytes = in.ReadSizedBlock();
    SetPictureField(isBitmap, bytes);
    Changed();
}

void TBild32::SetPictureField(int32_t isBitmap, const QByteArray &bytes)
{
    // The raw flag is stored, so any non-zero value is saved back unchanged. All three forms are
    // reset, so no picture from before survives.
    m_isBitmap = isBitmap;
    m_bitmap.Clear();
    m_metafile = std::make_unique<TZKMetaFile>();
    m_unreadableMetafile.clear();
    if (IsBitmap()) {
        // With the bitmap flag, the stream is loaded even when it is empty.
        m_bitmap.LoadFromStream(bytes);
    } else if (!bytes.isEmpty()) {
        try {
            m_metafile->LoadFromBytes(bytes);
        } catch (const ERavelinError &) {
            m_metafile = std::make_unique<TZKMetaFile>();
        }
        // Bytes the decoder refused are written back as read.
        if (m_metafile->IsEmpty()) {
            m_metafile = std::make_unique<TZKMetaFile>();
            m_unreadableMetafile = bytes;
        }
    }
}
