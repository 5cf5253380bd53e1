/*
 * Finds where the rings of a ring stock lie, moves, copies or centres a single label's selection
 * onto them, and decides which of these commands the context menu offers. CentresOf reads the ring
 * centres in millimetres from the stock's shape table, and the other functions build on it:
 * SelectionRing finds the ring nearest the selection, RingOffset turns two ring numbers into a
 * shift, and EntriesFor joins that with the label's capabilities.
 */
#include "document/RingOperations.h"

#include "document/StockShapes.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"
#include "figures/TFigure.h"
#include "geometry/TScaleCanvas.h"

#include <QLatin1String>

namespace RingOperations {

namespace {

bool KeyIs(const TEtikett &stock, const char *key)
{
    return stock.StockKey() == QLatin1String(key);
}

} // namespace

RingCentres CentresOf(const TEtikett &stock)
{
    RingCentres centres;
    const TStockShape *shape = FindStockShape(stock.StockKey());
    if (!shape)
        return centres;
    // Parts without a ring number in 1 to kRings are not rings; a later part with the same number
    // overwrites an earlier one.
    for (const TStockPart &part : shape->parts) {
        if (part.ring < 1 || part.ring > kRings)
            continue;
        // The first point of a ring part is taken as its centre.
        QPointF centre = part.points.front();
        // The sheet turned by 180 degrees has its rings mirrored left to right.
        if (stock.Rotated())
            centre.setX(shape->width - centre.x());
        centres[static_cast<std::size_t>(part.ring - 1)] = centre;
    }
    return centres;
}

bool IsRingStock(const TEtikett &stock)
{
    // A stock counts as a ring stock only when ring 1 exists.
    const RingCentres c = CentresOf(stock);
    return c[0].has_value();
}

bool IsMiniRingStock(const TEtikett &stock)
{
    return KeyIs(stock, "QM-5103EX");
}

int SelectionRing(const TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas)
{
    const RingCentres centres = CentresOf(stock);
    const TRect b = label.Selection().DeviceBounds(canvas);
    // Twice the centre, so that halves stay exact.
    const long long cx2 = static_cast<long long>(b.left) + b.right;
    const long long cy2 = static_cast<long long>(b.top) + b.bottom;
    int best = 0;
    long long bestDistance = 0;
    for (int r = 0; r < kRings; ++r) {
        if (!centres[static_cast<std::size_t>(r)])
            continue;
        const QPointF &c = *centres[static_cast<std::size_t>(r)];
        const long long dx = 2LL * canvas.MMToPixelX(static_cast<float>(c.x())) - cx2;
        const long long dy = 2LL * canvas.MMToPixelY(static_cast<float>(c.y())) - cy2;
        // Squared distances are compared directly, since only their order matters.
        const long long d = dx * dx + dy * dy;
        // The higher ring wins on equal distances.
        if (best == 0 || d <= bestDistance) {
            best = r + 1;
            bestDistance = d;
        }
    }
    return best;
}

void CenterOnRing(TEinzelEtikett &label, const TEtikett &stock, int ring)
{
    // Ring numbers out of range and rings the stock lacks are ignored.
    if (ring < 1 || ring > kRings)
        return;
    const std::optional<QPointF> c = CentresOf(stock)[static_cast<std::size_t>(ring - 1)];
    if (c)
        label.CenterSelectionAt(c->x(), c->y());
}

namespace {

// The distance from the selection's ring to the target ring, if the move is
// defined.
std::optional<QPointF> RingOffset(const TEinzelEtikett &label, const TEtikett &stock,
                                  const TScaleCanvas &canvas, int ring)
{
    // No shift with an empty selection, when the selection lies on no ring, or when it is already
    // on the target ring.
    if (ring < 1 || ring > kRings || label.SelectionCount() == 0)
        return std::nullopt;
    const int from = SelectionRing(label, stock, canvas);
    if (from == 0 || from == ring)
        return std::nullopt;
    const RingCentres centres = CentresOf(stock);
    const auto &s = centres[static_cast<std::size_t>(from - 1)];
    const auto &t = centres[static_cast<std::size_t>(ring - 1)];
    if (!s || !t)
        return std::nullopt;
    // The shift in millimetres from the source ring's centre to the target's.
    return *t - *s;
}

} // namespace

void MoveToRing(TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas, int ring)
{
    if (const auto d = RingOffset(label, stock, canvas, ring))
        label.MoveSelectionBy(d->x(), d->y());
}

void CopyToRing(TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas, int ring)
{
    const auto d = RingOffset(label, stock, canvas, ring);
    if (!d)
        return;
    label.DuplicateSelection();
    // The duplicate's item already takes the copies away again.
    const TUndoRecorder::Suspension suspended(label.UndoRecorder());
    label.MoveSelectionBy(d->x(), d->y());
}

void CenterOnLabel(TEinzelEtikett &label, const TEtikett &stock)
{
    // The label's size as shown, swapped in landscape as ShownLabelSize does.
    double w = stock.LabelWidth(), h = stock.LabelHeight();
    if (stock.Landscape())
        std::swap(w, h);
    label.CenterSelectionAt(w / 2.0, h / 2.0);
}

bool MenuEntries::AnyRingCommand() const
{
    // True when any ring has any of its three commands switched on.
    for (int r = 0; r < kRings; ++r)
        if (centerOn[static_cast<std::size_t>(r)] || moveTo[static_cast<std::size_t>(r)] ||
            copyTo[static_cast<std::size_t>(r)])
            return true;
    return false;
}

int SelectForContextMenu(TEinzelEtikett &label, const QPoint &point)
{
    // Results: 2 a hit on the current selection, which stays; 1 another figure hit, which becomes
    // the only selection with handles; 0 nothing hit.
    if (label.Selection().Hit(point) >= 0)
        return 2;
    const int hit = label.HitAny(point);
    if (hit < 0)
        return 0;
    label.ClearSelection();
    label.SelectIndex(hit);
    label.SetHandles(true);
    return 1;
}

MenuEntries EntriesFor(const TEinzelEtikett &label, const TEtikett &stock, const TScaleCanvas &canvas,
                       int mode)
{
    MenuEntries m;
    m.mode = mode;
    // Only modes 1 and 2 fill the entries; any other mode returns them as constructed apart from
    // mode.
    if (mode != 1 && mode != 2)
        return m;
    const bool one = label.Selection().State() == 1;
    m.sizeAndPosition = one;
    m.penWidth = m.penColor = label.CanPen();
    m.fill = label.CanFill();
    m.text = one && label.CanEditText();
    m.font = label.CanFont();
    m.textAlign = label.CanTextAlign();
    m.properties = label.CanProperties();
    // Field commands only when the single selected figure is a field text; the field type names
    // are read just then.
    const bool field = one && label.Selection().Figure(0).TypeTag() == TFieldText::kTypeTag;
    m.field = m.switchFieldType = field;
    if (field)
        m.fieldTypes = label.Fields().Names();
    m.rotations = one;
    if (IsRingStock(stock)) {
        const RingCentres centres = CentresOf(stock);
        m.selectionRing = SelectionRing(label, stock, canvas);
        for (int r = 0; r < kRings; ++r) {
            const bool exists = centres[static_cast<std::size_t>(r)].has_value();
            // Centring on the ring the selection is on still centres it
            // exactly; moving or copying there would do nothing.
            m.centerOn[static_cast<std::size_t>(r)] = exists;
            m.moveTo[static_cast<std::size_t>(r)] = m.copyTo[static_cast<std::size_t>(r)] =
                exists && r + 1 != m.selectionRing;
        }
    }
    // Centring on the label is offered only on the mini ring stock, in either mode.
    m.center = IsMiniRingStock(stock);
    return m;
}

} // namespace RingOperations
