/*
 * Records each drawing and path call as a SurfaceRecord that holds the call's arguments and a
 * snapshot of the state it ran under, and can later play the records onto another Surface. Every
 * recording method builds its record through Make. While a path is open, the method also repeats
 * the call on m_path. It then passes the record to Add, which in inverting mode can cancel an
 * earlier equal record instead of appending. Calls that move the current position change the
 * recorder's state only after Add. Replay sets each record's state, clip and position on the
 * target before Play issues the call.
 */
#include "geometry/RecordingSurface.h"

#include <algorithm>

namespace {

// Two absent clips are equal. Two present clips are compared by outline, not by pixels.
bool SameClip(const std::optional<Region> &a, const std::optional<Region> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->Path() == b->Path();
}

// This must compare every field that Replay sets, plus the position and the clip. A field left out
// would let inverting mode cancel a record that was drawn under different settings.
bool SameState(const SurfaceState &a, const SurfaceState &b)
{
    return a.pen == b.pen && a.brush == b.brush && a.font == b.font && a.textColor == b.textColor &&
           a.bkColor == b.bkColor && a.bkMode == b.bkMode && a.textAlign == b.textAlign &&
           a.justifyExtra == b.justifyExtra && a.justifyBreaks == b.justifyBreaks &&
           a.charExtra == b.charExtra && a.fillMode == b.fillMode && a.rop2 == b.rop2 &&
           a.copyMode == b.copyMode && a.stretchMode == b.stretchMode &&
           a.currentPosition == b.currentPosition && SameClip(a.clip, b.clip);
}

} // namespace

bool SurfaceRecord::SameAs(const SurfaceRecord &o) const
{
    // The image matches only by cacheKey, so an image equal in pixels but not sharing data counts
    // as different. Regions are compared by outline.
    return kind == o.kind && points == o.points && counts == o.counts && rect == o.rect &&
           hasRect == o.hasRect && brush == o.brush && region.Path() == o.region.Path() && width == o.width &&
           height == o.height && options == o.options && text == o.text && dx == o.dx &&
           image.cacheKey() == o.image.cacheKey() && source == o.source && SameState(state, o.state);
}

// Path building and path consuming kinds return false, so inverting mode never cancels them.
bool SurfaceRecord::Draws() const
{
    switch (kind) {
    case Kind::Line:
    case Kind::Polyline:
    case Kind::PolyPolygon:
    case Kind::PolyBezier:
    case Kind::PolyBezierTo:
    case Kind::Rectangle:
    case Kind::Ellipse:
    case Kind::FillRect:
    case Kind::FillRegion:
    case Kind::FrameRegion:
    case Kind::InvertRegion:
    case Kind::ExtTextOut:
    case Kind::StretchImage:
        return true;
    default:
        return false;
    }
}

RecordingSurface::RecordingSurface(double dpiX, double dpiY, QSize size)
{
    // A resolution of zero or below falls back to 96. The size is kept as given, and an empty size
    // means unbounded.
    m_caps.dpiX = dpiX > 0 ? dpiX : 96.0;
    m_caps.dpiY = dpiY > 0 ? dpiY : 96.0;
    m_caps.target = SurfaceTarget::Recorder;
    m_caps.vector = true;
    m_caps.size = size;
}

void RecordingSurface::SetResolution(double dpiX, double dpiY)
{
    m_caps.dpiX = dpiX > 0 ? dpiX : 96.0;
    m_caps.dpiY = dpiY > 0 ? dpiY : 96.0;
}

void RecordingSurface::SetSize(QSize size)
{
    m_caps.size = size;
}

SurfaceCaps RecordingSurface::Caps() const
{
    return m_caps;
}

void RecordingSurface::Clear()
{
    m_records.clear();
    // The path being built is dropped as well, so recording starts again with no open path.
    m_path.Abort();
}

SurfaceRecord RecordingSurface::Make(SurfaceRecord::Kind kind) const
{
    SurfaceRecord r;
    r.kind = kind;
    // The snapshot is taken before the calling method changes anything, such as the current
    // position.
    r.state = State();
    return r;
}

void RecordingSurface::Add(SurfaceRecord record)
{
    // Searches from the newest record and removes only the latest equal one. Example: the same
    // rectangle drawn twice leaves nothing. Records made while a path is open describe the path,
    // so they are always appended.
    if (m_inverting && record.Draws() && !m_path.Open()) {
        for (auto it = m_records.rbegin(); it != m_records.rend(); ++it) {
            if (it->SameAs(record)) {
                // std::next(it).base() is the forward iterator to the same element that it points
                // at.
                m_records.erase(std::next(it).base());
                return;
            }
        }
    }
    m_records.push_back(std::move(record));
}

// --- recording --------------------------------------------------------------

void RecordingSurface::MoveTo(int x, int y)
{
    // Outside a path a move is not recorded. The next record's state carries the position, and
    // Replay moves the target there.
    if (m_path.Open()) {
        SurfaceRecord r = Make(SurfaceRecord::Kind::MoveTo);
        r.points = {QPoint(x, y)};
        Add(std::move(r));
        m_path.MoveTo(QPoint(x, y));
    }
    Surface::MoveTo(x, y);
}

void RecordingSurface::LineTo(int x, int y)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::Line);
    // Both ends are kept, but Play uses only the end. The start is points[0], which Replay reaches
    // through the state's current position.
    r.points = {CurrentPosition(), QPoint(x, y)};
    if (m_path.Open())
        m_path.LineTo(CurrentPosition(), QPoint(x, y));
    Add(std::move(r));
    // Updated after Add, so the record's state keeps the start point.
    MutableState().currentPosition = QPoint(x, y);
}

void RecordingSurface::Polyline(std::span<const QPoint> points)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::Polyline);
    r.points.assign(points.begin(), points.end());
    if (m_path.Open())
        m_path.Polyline(points);
    Add(std::move(r));
}

void RecordingSurface::Polygon(std::span<const QPoint> points)
{
    const int count = static_cast<int>(points.size());
    // The record is stored as a PolyPolygon with a single count. The span points at a local that
    // is used only during this call.
    PolyPolygon(points, std::span<const int>(&count, 1));
}

void RecordingSurface::PolyPolygon(std::span<const QPoint> points, std::span<const int> counts)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::PolyPolygon);
    r.points.assign(points.begin(), points.end());
    r.counts.assign(counts.begin(), counts.end());
    if (m_path.Open())
        m_path.PolyPolygon(points, counts);
    Add(std::move(r));
}

void RecordingSurface::PolyBezier(std::span<const QPoint> points)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::PolyBezier);
    r.points.assign(points.begin(), points.end());
    if (m_path.Open())
        m_path.PolyBezier(points);
    Add(std::move(r));
}

void RecordingSurface::PolyBezierTo(std::span<const QPoint> points)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::PolyBezierTo);
    r.points.assign(points.begin(), points.end());
    if (m_path.Open())
        m_path.PolyBezierTo(CurrentPosition(), points);
    Add(std::move(r));
    // The position moves to the end of the last complete cubic. Seven points give (7/3)*3-1 = 5,
    // so points[5]. Six points also give points[5]. With fewer than three points the position
    // stays where it was.
    if (points.size() >= 3)
        MutableState().currentPosition = points[(points.size() / 3) * 3 - 1];
}

void RecordingSurface::Rectangle(const TRect &rect)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::Rectangle);
    r.rect = rect;
    if (m_path.Open())
        m_path.Rectangle(rect);
    Add(std::move(r));
}

void RecordingSurface::Ellipse(const TRect &rect)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::Ellipse);
    r.rect = rect;
    if (m_path.Open())
        m_path.Ellipse(rect);
    Add(std::move(r));
}

void RecordingSurface::FillRect(const TRect &rect, const TBrush &brush)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::FillRect);
    r.rect = rect;
    r.brush = brush;
    Add(std::move(r));
}

void RecordingSurface::BeginPath()
{
    m_path.Begin();
    Add(Make(SurfaceRecord::Kind::BeginPath));
}

void RecordingSurface::EndPath()
{
    m_path.End();
    Add(Make(SurfaceRecord::Kind::EndPath));
}

void RecordingSurface::AbortPath()
{
    m_path.Abort();
    Add(Make(SurfaceRecord::Kind::AbortPath));
}

void RecordingSurface::CloseFigure()
{
    if (m_path.Open())
        m_path.CloseFigure();
    Add(Make(SurfaceRecord::Kind::CloseFigure));
}

void RecordingSurface::FillPath()
{
    // Take uses up the built path with the current fill mode. Its result is not needed here,
    // because the record carries the fill for replay.
    m_path.Take(GetPolyFillMode());
    Add(Make(SurfaceRecord::Kind::FillPath));
}

void RecordingSurface::StrokePath()
{
    m_path.Take(GetPolyFillMode());
    Add(Make(SurfaceRecord::Kind::StrokePath));
}

void RecordingSurface::StrokeAndFillPath()
{
    m_path.Take(GetPolyFillMode());
    Add(Make(SurfaceRecord::Kind::StrokeAndFillPath));
}

Region RecordingSurface::PathToRegion()
{
    // Read before Take, because Take uses up the path. The record is added only when a path was
    // ready, but a region is returned either way.
    const bool ready = m_path.Ready();
    const Region region = Region::FromPath(m_path.Take(GetPolyFillMode()));
    if (ready)
        Add(Make(SurfaceRecord::Kind::PathToRegion));
    return region;
}

void RecordingSurface::FillRegion(const Region &region, const TBrush &brush)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::FillRegion);
    r.region = region;
    r.brush = brush;
    Add(std::move(r));
}

void RecordingSurface::FrameRegion(const Region &region, const TBrush &brush, int width, int height)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::FrameRegion);
    r.region = region;
    r.brush = brush;
    r.width = width;
    r.height = height;
    Add(std::move(r));
}

void RecordingSurface::InvertRegion(const Region &region)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::InvertRegion);
    r.region = region;
    Add(std::move(r));
}

void RecordingSurface::TextOut(int x, int y, const QString &text)
{
    // Plain text is recorded as ExtTextOut with no options, no rectangle and no dx.
    ExtTextOut(x, y, 0, nullptr, text, {});
}

void RecordingSurface::ExtTextOut(int x, int y, uint32_t options, const TRect *rect, const QString &text,
                                  std::span<const int> dx)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::ExtTextOut);
    r.points = {QPoint(x, y)};
    r.options = options;
    if (rect) {
        r.rect = *rect;
        r.hasRect = true;
    }
    r.text = text;
    r.dx.assign(dx.begin(), dx.end());
    // The layout is needed both for the path outline and to learn whether the text moves the
    // current position.
    const TextRun run = LayoutText(x, y, text, dx);
    if (m_path.Open())
        m_path.AddOutline(TextOutline(run, text));
    Add(std::move(r));
    if (run.updatesCurrentPosition)
        MutableState().currentPosition = run.newCurrentPosition;
}

void RecordingSurface::StretchImage(const TRect &dest, const QImage &image, const QRect &source)
{
    SurfaceRecord r = Make(SurfaceRecord::Kind::StretchImage);
    r.rect = dest;
    r.image = image;
    r.source = source;
    Add(std::move(r));
}

// --- replay -----------------------------------------------------------------

void RecordingSurface::Replay(Surface &target, std::optional<int> rop2) const
{
    // The saved level lets RestoreState give the target back its own settings. base is the clip
    // the target had at the start.
    const int level = target.SaveState();
    const std::optional<Region> base = target.Clip();
    // Points into the records, which stay in place for this const call. When null, it forces the
    // first record to select a clip. After that, a clip is selected again only when the next
    // record's clip differs.
    const std::optional<Region> *lastClip = nullptr;
    for (const SurfaceRecord &r : m_records) {
        const SurfaceState &s = r.state;
        target.SetPen(s.pen);
        target.SetBrush(s.brush);
        target.SetFont(s.font);
        target.SetTextColor(s.textColor);
        target.SetBkColor(s.bkColor);
        target.SetBkMode(s.bkMode);
        target.SetTextAlign(s.textAlign);
        target.SetTextJustification(s.justifyExtra, s.justifyBreaks);
        target.SetTextCharacterExtra(s.charExtra);
        target.SetPolyFillMode(s.fillMode);
        // When rop2 is set it replaces every record's own raster operation.
        target.SetRop2(rop2 ? *rop2 : s.rop2);
        target.SetCopyMode(s.copyMode);
        target.SetStretchMode(s.stretchMode);
        if (!lastClip || !SameClip(*lastClip, s.clip)) {
            // A record's clip is narrowed to the starting clip. A record with no clip gets the
            // starting clip back.
            if (s.clip)
                target.SelectClip(base ? base->And(*s.clip) : *s.clip);
            else
                target.SelectClip(base);
            lastClip = &s.clip;
        }
        // Only a real move: inside a path a move starts a new figure.
        if (target.CurrentPosition() != s.currentPosition)
            target.MoveTo(s.currentPosition.x(), s.currentPosition.y());
        Play(r, target);
    }
    target.RestoreState(level);
}

// Sends one record to the matching call on target. Malformed records are skipped: a Line without
// two points, or a MoveTo or ExtTextOut with no points.
void RecordingSurface::Play(const SurfaceRecord &r, Surface &target)
{
    using K = SurfaceRecord::Kind;
    switch (r.kind) {
    case K::MoveTo:
        if (!r.points.empty())
            target.MoveTo(r.points[0].x(), r.points[0].y());
        break;
    case K::Line:
        if (r.points.size() == 2)
            target.LineTo(r.points[1].x(), r.points[1].y());
        break;
    case K::Polyline:
        target.Polyline(r.points);
        break;
    case K::PolyPolygon:
        target.PolyPolygon(r.points, r.counts);
        break;
    case K::PolyBezier:
        target.PolyBezier(r.points);
        break;
    case K::PolyBezierTo:
        target.PolyBezierTo(r.points);
        break;
    case K::Rectangle:
        target.Rectangle(r.rect);
        break;
    case K::Ellipse:
        target.Ellipse(r.rect);
        break;
    case K::FillRect:
        target.FillRect(r.rect, r.brush);
        break;
    case K::BeginPath:
        target.BeginPath();
        break;
    case K::EndPath:
        target.EndPath();
        break;
    case K::AbortPath:
        target.AbortPath();
        break;
    case K::CloseFigure:
        target.CloseFigure();
        break;
    case K::FillPath:
        target.FillPath();
        break;
    case K::StrokePath:
        target.StrokePath();
        break;
    case K::StrokeAndFillPath:
        target.StrokeAndFillPath();
        break;
    case K::PathToRegion:
        target.PathToRegion();
        break;
    case K::FillRegion:
        target.FillRegion(r.region, r.brush);
        break;
    case K::FrameRegion:
        target.FrameRegion(r.region, r.brush, r.width, r.height);
        break;
    case K::InvertRegion:
        target.InvertRegion(r.region);
        break;
    case K::ExtTextOut:
        if (!r.points.empty())
            target.ExtTextOut(r.points[0].x(), r.points[0].y(), r.options, r.hasRect ? &r.rect : nullptr,
                              r.text, r.dx);
        break;
    case K::StretchImage:
        target.StretchImage(r.rect, r.image, r.source);
        break;
    }
}
