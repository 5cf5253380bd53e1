/*
 * Keeps one label's figures in a list whose order is the layer order: PaintAll and SaveFigures
 * walk it from index 0 up, so later figures lie on top, and HitAny and IndexOf search from the top
 * down. Nearly every editing command follows the same steps: open a ToolStateBatch so that all
 * tool-state refreshes collapse into one post, record an undo item while the figures are still
 * unchanged, change the figures, then call SetModified, which tells the owning document through
 * LabelModified. The selection, the undo recorder and the figure list are shared by all these
 * steps, and one clipboard pointer is shared by every label. Undo takes the newest item and
 * reverts it with recording suspended. The revert works back on the label through the
 * UndoFigureAt, UndoTakeFigure, UndoInsertFigure and UndoReorder methods.
 */
#include "document/TEinzelEtikett.h"

#include "core/DialogRegistry.h"
#include "core/TypedFields.h"
#include "core/UiServices.h"
#include "document/LabelDialogRequests.h"
#include "document/TEtikett.h"
#include "figures/TFeldListe.h"
#include "figures/TFieldText.h"
#include "figures/TFigure.h"
#include "figures/TFigureGroup.h"
#include "figures/TLinie.h"
#include "figures/TRechteck.h"
#include "figures/TRotateText.h"
#include "figures/TSuchTabelle.h"
#include "figures/TText.h"
#include "figures/ViewContext.h"
#include "geometry/TFillData.h"
#include "geometry/TScaleCanvas.h"
#include "geometry/uMMCalcScaleCanvas.h"
#include "services/TLocalizer.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace {

// The clipboard used by every label in the program. It stays null until SetClipboard is called,
// and while it is null, Copy, Cut and Paste only beep.
TLabelClipboard *g_clipboard = nullptr;

// Undo items carry their caption already translated, looked up by its key through the localizer.
QString Caption(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

// The smallest rectangle that holds both a and b. This needs each rectangle to have left <= right
// and top <= bottom.
TRect Unite(const TRect &a, const TRect &b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// True when the selection holds at least one figure of any of the listed kinds. An empty list
// gives false.
bool HasKind(const TLabelSelection &selection, std::initializer_list<int> kinds)
{
    return std::any_of(kinds.begin(), kinds.end(), [&](int k) { return selection.KindCount(k) > 0; });
}

// The horizontal (or vertical) extent of a measured box.
struct Span {
    double lo;
    double hi;
    // The midpoint of the span; for example, lo 10 and hi 30 give 20.
    double Centre() const { return (lo + hi) / 2.0; }
};

} // namespace

// --- construction ------------------------------------------------------------------------------------

TEinzelEtikett::TEinzelEtikett(ViewContext *view, TLabelDocument *document)
    : m_view(view), m_document(document), m_selection(m_figures, [this] { RefreshToolStates(); }),
      m_undo(m_figures, m_selection), m_fields(std::make_unique<TFeldListe>()),
      m_searchTable(std::make_unique<TSuchTabelle>())
{
}

// The undo items go before the figures (members are destroyed in reverse
// order); no item touches a figure it does not own when it is released.
TEinzelEtikett::~TEinzelEtikett() = default;

// Replaces the clipboard for all labels at once. Passing null turns Copy, Cut and Paste back into
// a beep.
void TEinzelEtikett::SetClipboard(TLabelClipboard *clipboard)
{
    g_clipboard = clipboard;
}

// --- fields --------------------------------------------------------------------------------------------

void TEinzelEtikett::SetModified(bool on)
{
    // Only a real change of the flag does anything. Setting true while it is already true does not
    // call LabelModified again, and setting false never notifies the document.
    if (m_modified == on)
        return;
    m_modified = on;
    if (on && m_document)
        m_document->LabelModified(*this);
}

// Returns -1 for a figure that is no longer in the list, for example one moved into a group or
// into an undo item.
int TEinzelEtikett::IndexOf(const TFigure *figure) const
{
    for (int i = FigureCount() - 1; i >= 0; --i)
        if (m_figures[static_cast<std::size_t>(i)].get() == figure)
            return i;
    return -1;
}

// --- tool states
// --------------------------------------------------------------------------------------------

TEinzelEtikett::ToolStateBatch::ToolStateBatch(TEinzelEtikett &label) : m_label(label)
{
    // Batches can nest: only the depth counter rises, and nothing is posted here.
    ++m_label.m_toolStateDepth;
}

TEinzelEtikett::ToolStateBatch::~ToolStateBatch()
{
    // Only the outermost batch posts, and only if a refresh was asked for while it was open. For
    // example, SelectAll calls ClearSelection, SelectIndex and SetHandles inside its batch, and
    // they still cause a single post.
    if (--m_label.m_toolStateDepth == 0 && m_label.m_toolStateDue) {
        m_label.m_toolStateDue = false;
        if (m_label.m_view)
            m_label.m_view->PostToolStateRefresh();
    }
}

void TEinzelEtikett::RefreshToolStates()
{
    // Inside a batch the refresh is only noted. The outermost ToolStateBatch destructor posts it.
    if (m_toolStateDepth > 0) {
        m_toolStateDue = true;
        return;
    }
    if (m_view)
        m_view->PostToolStateRefresh();
}

// --- selection
// -------------------------------------------------------------------------------------------------

void TEinzelEtikett::ClearSelection()
{
    // The selection's change callback calls RefreshToolStates, and this batch gathers those calls.
    ToolStateBatch batch(*this);
    m_selection.Clear();
}

void TEinzelEtikett::SelectInRect(const TRect &rect)
{
    ToolStateBatch batch(*this);
    // Normalises a rubber band dragged in any direction. For example, a drag from (50,40) to
    // (10,20) gives the band (10,20,50,40).
    const TRect band{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                     std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    const TScaleCanvas &canvas = ViewCanvas();
    for (int i = 0; i < FigureCount(); ++i) {
        const TRect r = m_figures[static_cast<std::size_t>(i)]->GetDeviceRect(canvas);
        // Only figures lying wholly inside the band are handed to ToggleIndex; figures that merely
        // cross its edge are left alone.
        if (r.left >= band.left && r.right <= band.right && r.top >= band.top && r.bottom <= band.bottom)
            ToggleIndex(i);
    }
}

void TEinzelEtikett::SelectAll()
{
    ToolStateBatch batch(*this);
    // Switches to the arrow tool first, so the selected figures can be edited right away.
    if (m_view)
        m_view->SelectArrowTool();
    ClearSelection();
    for (int i = 0; i < FigureCount(); ++i)
        SelectIndex(i);
    SetHandles(true);
}

void TEinzelEtikett::SelectNext()
{
    const int n = FigureCount();
    if (n == 0)
        return;
    ToolStateBatch batch(*this);
    int next = 0;
    if (!m_selection.IsEmpty())
        next = (IndexOf(&m_selection.Figure(0)) + 1) % n;
    ClearSelection();
    SelectIndex(next);
    SetHandles(true);
}

void TEinzelEtikett::SelectPrevious()
{
    const int n = FigureCount();
    if (n == 0)
        return;
    ToolStateBatch batch(*this);
    int previous = n - 1;
    // Adding n before taking the modulo avoids a negative remainder. Index 0 with n = 3 gives 2,
    // and with nothing selected the walk starts at the top figure.
    if (!m_selection.IsEmpty())
        previous = (IndexOf(&m_selection.Figure(0)) + n - 1) % n;
    ClearSelection();
    SelectIndex(previous);
    SetHandles(true);
}

int TEinzelEtikett::HitAny(const QPoint &point) const
{
    // Searches from the top down, so where figures overlap the topmost one under the point wins.
    for (int i = FigureCount() - 1; i >= 0; --i)
        if (m_figures[static_cast<std::size_t>(i)]->HitTest(point))
            return i;
    return -1;
}

TMMRect TEinzelEtikett::MeasuredBox(const TFigure &figure)
{
    // Measures on the millimetre calculation canvas, not the view's canvas, so the result does not
    // depend on the zoom.
    const TScaleCanvas &m = MMCalcScaleCanvas();
    const TRect r = figure.GetDeviceRect(m);
    return {m.PixelToMMX(r.left), m.PixelToMMY(r.top), m.PixelToMMX(r.right), m.PixelToMMY(r.bottom)};
}

TMMRect TEinzelEtikett::AllBounds() const
{
    // A label with no figures gives a default rectangle. Otherwise the union starts from the first
    // figure, which is then united with itself at no cost.
    if (m_figures.empty())
        return {};
    const TScaleCanvas &m = MMCalcScaleCanvas();
    TRect u = m_figures.front()->GetDeviceRect(m);
    for (const auto &f : m_figures)
        u = Unite(u, f->GetDeviceRect(m));
    return {m.PixelToMMX(u.left), m.PixelToMMY(u.top), m.PixelToMMX(u.right), m.PixelToMMY(u.bottom)};
}

TScaleCanvas &TEinzelEtikett::ViewCanvas() const
{
    // Falls back to the millimetre calculation canvas when there is no view, or when the view has
    // no canvas.
    TScaleCanvas *c = m_view ? m_view->ViewCanvas() : nullptr;
    return c ? *c : MMCalcScaleCanvas();
}

// --- availability -----------------------------------------------------------------------------------------

bool TEinzelEtikett::CanTextAlign() const
{
    // Each availability check is true as soon as one selected figure has a listed kind, so a mixed
    // selection enables the command.
    return HasKind(m_selection, {4, 9, 10});
}

bool TEinzelEtikett::CanProperties() const
{
    // Besides a listed kind, this check also needs the selection's State() to be 1.
    return m_selection.State() == 1 && HasKind(m_selection, {14, 15, 8, 16, 18});
}

bool TEinzelEtikett::CanFill() const
{
    return HasKind(m_selection, {2, 3, 10, 13, 14, 17, 18});
}

bool TEinzelEtikett::CanPen() const
{
    return HasKind(m_selection, {1, 2, 3, 8, 10, 13, 14, 16, 17, 18});
}

bool TEinzelEtikett::CanEditText() const
{
    return HasKind(m_selection, {4, 7, 10, 11});
}

bool TEinzelEtikett::CanFont() const
{
    return HasKind(m_selection, {4, 7, 8, 9, 10, 11, 16, 18});
}

// --- the style setters
// -----------------------------------------------------------------------------------------

template <class Setter> void TEinzelEtikett::ApplyStyle(const char *key, Setter setter)
{
    // With nothing selected this returns at once: no undo item and no beep.
    if (m_selection.IsEmpty())
        return;
    ToolStateBatch batch(*this);
    // RecordProperty may add no item, for example while recording is suspended. Comparing the
    // counts tells whether DropLast may remove the newest item later.
    const int before = m_undo.Count();
    m_undo.RecordProperty(QString::fromLatin1(key));
    const bool recorded = m_undo.Count() > before;
    bool taken = false;
    // The setter reports whether the figure took the value. Only figures that took it are
    // repainted.
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        if (setter(*e.figure)) {
            taken = true;
            e.figure->Invalidate();
        }
    if (taken) {
        SetModified(true);
    } else {
        UiServices().Beep();
        if (recorded)
            m_undo.DropLast();
    }
    // This runs inside the batch, so the refresh is posted only when the batch ends.
    RefreshToolStates();
}

void TEinzelEtikett::SetPenColor(TColor color)
{
    ApplyStyle("IDS_UNDOPENCOLOR", [&](TFigure &f) { return f.SetPenColor(color); });
}

void TEinzelEtikett::SetPenWidth(float mm)
{
    ApplyStyle("IDS_UNDOPENWIDTH", [&](TFigure &f) { return f.SetPenWidth(mm); });
}

void TEinzelEtikett::SetFillColor(TColor color)
{
    ApplyStyle("IDS_UNDOFILLCOLOR", [&](TFigure &f) { return f.SetBrushColor(color); });
}

void TEinzelEtikett::SetFillStyle(int style)
{
    ApplyStyle("IDS_UNDOFILLSTYLE", [&](TFigure &f) { return f.SetBrushStyle(style); });
}

void TEinzelEtikett::SetFill(const TFillData &fill)
{
    ApplyStyle("IDS_UNDOFILL", [&](TFigure &f) { return f.SetFill(fill); });
}

void TEinzelEtikett::SetFontName(const QString &name)
{
    ApplyStyle("IDS_UNDOFONTNAME", [&](TFigure &f) { return f.SetFontName(name); });
}

void TEinzelEtikett::SetFontSize(int size)
{
    ApplyStyle("IDS_UNDOFONTSIZE", [&](TFigure &f) { return f.SetFontSize(size); });
}

void TEinzelEtikett::SetFontStyle(uint8_t style, uint8_t mask)
{
    ApplyStyle("IDS_UNDOFONTSTYLE", [&](TFigure &f) {
        // Figures that tell their styles keep the bits outside the mask.
        uint8_t current = 0;
        // Only a TText reports its current styles. Any other figure starts from 0 and gets just
        // style & mask.
        if (const auto *t = dynamic_cast<const TText *>(&f))
            current = t->FontStyles();
        // Only the masked bits change. For example, current 0110, mask 0011 and style 0001 give
        // (0110 & 1100) | 0001 = 0101.
        return f.SetFontStyle(static_cast<uint8_t>((current & ~mask) | (style & mask)));
    });
}

void TEinzelEtikett::SetFontColor(TColor color)
{
    ApplyStyle("IDS_UNDOFONTCOLOR", [&](TFigure &f) { return f.SetFontColor(color); });
}

void TEinzelEtikett::SetTextAlign(int horizontal, int vertical)
{
    ApplyStyle("IDS_UNDOTEXTALIGN", [&](TFigure &f) { return f.SetTextAlignment(horizontal, vertical); });
}

// --- position, angle, size
// ----------------------------------------------------------------------------------

template <class Change> void TEinzelEtikett::ApplyGeometry(const char *key, Change change)
{
    // Unlike ApplyStyle, this always keeps its undo item and marks the label modified, and it
    // never beeps.
    if (m_selection.IsEmpty())
        return;
    ToolStateBatch batch(*this);
    // The handles are hidden before the figures move and shown again afterwards, so they are
    // redrawn at the new place.
    SetHandles(false);
    m_undo.RecordProperty(QString::fromLatin1(key));
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        change(*e.figure);
    SetModified(true);
    SetHandles(true);
    RefreshToolStates();
}

void TEinzelEtikett::MoveSelectionBy(double dx, double dy)
{
    ApplyGeometry("IDS_UNDOPOSITION", [&](TFigure &f) { f.MoveBy(dx, dy); });
}

void TEinzelEtikett::DragSelectionBy(const QPoint &from, const QPoint &to)
{
    ToolStateBatch batch(*this);
    // A drag records its item even when nothing is selected: the editor
    // pairs every drag with one item.
    m_undo.RecordProperty(QStringLiteral("IDS_UNDOPOSITION"));
    if (m_selection.IsEmpty())
        return;
    const TScaleCanvas &c = ViewCanvas();
    // The screen distance becomes millimetres on the view's canvas. At 4 pixels per millimetre,
    // for example, a drag of 40 pixels moves the figures 10 mm.
    const double dx = c.PixelToMMLength(static_cast<float>(to.x() - from.x()));
    const double dy = c.PixelToMMLength(static_cast<float>(to.y() - from.y()));
    SetHandles(false);
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->MoveBy(dx, dy);
    SetModified(true);
    SetHandles(true);
    RefreshToolStates();
}

void TEinzelEtikett::CenterSelectionAt(double x, double y)
{
    // Moves each figure so that its X and Y land on (x, y). For example, X = 12 and x = 20 give a
    // move of 8. Each figure moves on its own, so several selected figures all end up on the same
    // point.
    ApplyGeometry("IDS_UNDOPOSITION", [&](TFigure &f) { f.MoveBy(x - f.X(), y - f.Y()); });
}

void TEinzelEtikett::RotateSelection(double degrees)
{
    ApplyGeometry("IDS_UNDOANGLE", [&](TFigure &f) { f.RotateBy(degrees); });
}

void TEinzelEtikett::GrowSelection(double dw, double dh)
{
    ApplyGeometry("IDS_UNDOSIZE", [&](TFigure &f) { f.ResizeBy(dw, dh); });
}

void TEinzelEtikett::LabelSize(double &w, double &h) const
{
    // Without a document, a default-constructed stock gives the size.
    const TEtikett fallback;
    const TEtikett &stock = m_document ? m_document->Stock() : fallback;
    w = stock.LabelWidth();
    h = stock.LabelHeight();
    // Landscape swaps the two values, so w is always the shown horizontal extent. For example, a
    // stock 70 wide and 37 high gives w = 37 and h = 70.
    if (stock.Landscape())
        std::swap(w, h);
}

void TEinzelEtikett::AlignSelection(uint32_t flags)
{
    if (m_selection.IsEmpty())
        return;
    ToolStateBatch batch(*this);
    double W = 0.0, H = 0.0;
    LabelSize(W, H);
    SetHandles(false);
    m_undo.RecordProperty(QStringLiteral("IDS_UNDOPOSITION"));
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->Invalidate();

    const std::size_t n = static_cast<std::size_t>(m_selection.Count());
    // The boxes are measured once. Each shift then moves its box along with the figure, so later
    // steps and the second axis see the moved positions without measuring again.
    std::vector<TMMRect> boxes(n);
    for (std::size_t j = 0; j < n; ++j)
        boxes[j] = MeasuredBox(*m_selection.Entries()[j].figure);

    // One axis at a time: spans of the boxes along it and a move along it.
    auto axis = [&](bool horizontal, uint32_t alignBits, uint32_t distBits, double extent) {
        auto span = [&](std::size_t j) {
            const TMMRect &b = boxes[j];
            return horizontal ? Span{b.left, b.right} : Span{b.top, b.bottom};
        };
        auto shift = [&](std::size_t j, double d) {
            // A zero shift does not call MoveBy at all.
            if (d == 0.0)
                return;
            TMMRect &b = boxes[j];
            if (horizontal) {
                m_selection.Entries()[j].figure->MoveBy(d, 0.0);
                b.left += d;
                b.right += d;
            } else {
                m_selection.Entries()[j].figure->MoveBy(0.0, d);
                b.top += d;
                b.bottom += d;
            }
        };
        // 0 low edge, 1 centre, 2 high edge.
        auto value = [&](std::size_t j, int which) {
            const Span s = span(j);
            return which == 0 ? s.lo : (which == 1 ? s.Centre() : s.hi);
        };

        // Alignment: the first of the three bits.
        int which = -1;
        // The lowest set bit wins. If both bit 0 and bit 2 are set, the low edge is used.
        for (int k = 0; k < 3; ++k)
            if (alignBits & (1u << k)) {
                which = k;
                break;
            }
        if (which >= 0) {
            // Without a Rel flag, the reference is 0 for bits 0 and 1 and the extent for bit 2.
            // The checks that follow override each other in order, so RelSelection beats
            // RelLastSelected, which beats RelLabel.
            double ref = which == 2 ? extent : 0.0;
            if (flags & AlignFlag::RelLabel)
                ref = which * extent / 2.0;
            if (flags & AlignFlag::RelLastSelected)
                ref = value(n - 1, which);
            if (flags & AlignFlag::RelSelection) {
                // The reference comes from the union of all the spans. For example, boxes at 10–20
                // and 40–60 give 60 for the high edge and 35 for the centre.
                double lo = span(0).lo, hi = span(0).hi;
                for (std::size_t j = 1; j < n; ++j) {
                    lo = std::min(lo, span(j).lo);
                    hi = std::max(hi, span(j).hi);
                }
                ref = which == 0 ? lo : (which == 1 ? (lo + hi) / 2.0 : hi);
            }
            // Every box moves by the reference minus its own value. The box that set the reference
            // moves by 0.
            for (std::size_t j = 0; j < n; ++j)
                shift(j, ref - value(j, which));
        }

        // Distribution: the first of the four bits; 3 stands for equal gaps.
        int dist = -1;
        for (int k = 0; k < 4; ++k)
            if (distBits & (1u << k)) {
                dist = k;
                break;
            }
        // One figure has nothing to distribute (and n - 1 would divide by 0).
        if (dist < 0 || n < 2)
            return;
        // Equal gaps (dist 3) are sorted by centre; the other modes are sorted by the edge or
        // centre they space out. stable_sort keeps the selection order where values tie.
        const int sortBy = dist == 3 ? 1 : dist;
        std::vector<std::size_t> order(n);
        for (std::size_t j = 0; j < n; ++j)
            order[j] = j;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return value(a, sortBy) < value(b, sortBy); });
        // The first and the last box in sorted order are the anchors: they stay where they are
        // unless DistWholeLabel moves them.
        const std::size_t first = order.front(), last = order.back();
        // DistWholeLabel first pushes the first box's low edge to 0 and the last box's high edge
        // to the extent, then spaces the rest between them.
        if (flags & AlignFlag::DistWholeLabel) {
            shift(first, 0.0 - span(first).lo);
            shift(last, extent - span(last).hi);
        }
        const double steps = static_cast<double>(n - 1);
        if (dist < 3) {
            const double v0 = value(first, dist);
            // For example, left edges 0, 5 and 30 give a step of 15, so the middle box moves to
            // 15.
            const double step = (value(last, dist) - v0) / steps;
            for (std::size_t i = 1; i + 1 < n; ++i)
                shift(order[i], v0 + static_cast<double>(i) * step - value(order[i], dist));
        } else {
            double total = 0.0;
            for (std::size_t j = 0; j < n; ++j)
                total += span(j).hi - span(j).lo;
            // The gap is the outer span minus the sum of the widths, split over n - 1 gaps. For
            // example, boxes at 0–10, 12–20 and 40–50 give (50 − 28) / 2 = 11, so the middle box
            // moves to 21–29.
            const double gap = (span(last).hi - span(first).lo - total) / steps;
            for (std::size_t i = 1; i + 1 < n; ++i)
                shift(order[i], span(order[i - 1]).hi + gap - span(order[i]).lo);
        }
    };
    // The horizontal alignment bits are passed as they stand. The other groups are divided by
    // their lowest flag and masked, which brings each group down to the lowest bits that the axis
    // lambda tests.
    axis(true, flags & (AlignFlag::Left | AlignFlag::HCenter | AlignFlag::Right),
         (flags / AlignFlag::DistLeft) & 15u, W);
    // The vertical axis runs after the horizontal one. The two axes change different coordinates
    // of the same boxes.
    axis(false, (flags / AlignFlag::Top) & 7u, (flags / AlignFlag::DistTop) & 15u, H);

    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->Invalidate();
    SetHandles(true);
    SetModified(true);
    RefreshToolStates();
}

// --- layer order
// -------------------------------------------------------------------------------------------------

namespace {

// Runs one of the four layer moves over the selected flags.
enum class Layer { OneUp, ToFront, OneDown, ToBack };

// The list order is the layer order, so moving up means moving toward the end of the list. Every
// swap invalidates both figures involved.
void MoveLayers(std::vector<std::unique_ptr<TFigure>> &list, Layer how)
{
    const int n = static_cast<int>(list.size());
    auto sel = [&](int i) { return list[static_cast<std::size_t>(i)]->Selected(); };
    auto swap = [&](int a, int b) {
        std::swap(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)]);
        list[static_cast<std::size_t>(a)]->Invalidate();
        list[static_cast<std::size_t>(b)]->Invalidate();
    };
    switch (how) {
    case Layer::OneUp: {
        // The ceiling is the highest slot a selected figure cannot rise past. Selected figures
        // already stacked at the top stay put and do not swap among themselves. With n = 4,
        // selection {2,3} moves nothing, and selection {1,3} becomes {2,3}.
        int ceiling = n - 1;
        for (int i = n - 1; i >= 0; --i) {
            if (!sel(i))
                continue;
            if (i == ceiling)
                --ceiling;
            else
                swap(i, i + 1);
        }
        break;
    }
    case Layer::OneDown: {
        // This mirrors OneUp, using a floor at the bottom of the list.
        int floor = 0;
        for (int i = 0; i < n; ++i) {
            if (!sel(i))
                continue;
            if (i == floor)
                ++floor;
            else
                swap(i, i - 1);
        }
        break;
    }
    // Moving each selected figure to the top (bottom) in the order met keeps
    // their relative order: a stable partition, linear in the list.
    case Layer::ToFront:
    case Layer::ToBack: {
        const bool front = how == Layer::ToFront;
        // Figures for which the predicate holds come first. ToFront therefore puts the unselected
        // figures first and the selected ones last, on top; ToBack does the reverse.
        std::stable_partition(list.begin(), list.end(),
                              [&](const std::unique_ptr<TFigure> &f) { return f->Selected() != front; });
        for (auto &f : list)
            if (f->Selected())
                f->Invalidate();
        break;
    }
    }
}

} // namespace

// The undo item is recorded before the empty check, as in DragSelectionBy, and it captures the
// order before MoveLayers. Rekey runs after the list has been reordered.
#define RAVELIN_LAYER_OP(Name, Key)                                                                          \
    void TEinzelEtikett::Name()                                                                              \
    {                                                                                                        \
        ToolStateBatch batch(*this);                                                                         \
        m_undo.RecordLayers(QStringLiteral(Key));                                                            \
        if (m_selection.IsEmpty())                                                                           \
            return;                                                                                          \
        SetModified(true);                                                                                   \
        MoveLayers(m_figures, Layer::Name);                                                                  \
        m_selection.Rekey();                                                                                 \
        RefreshToolStates();                                                                                 \
    }

// Each operation name here must also be the name of a Layer value, because the macro uses it as
// Layer::Name.
RAVELIN_LAYER_OP(OneUp, "IDS_UNDOONEUP")
RAVELIN_LAYER_OP(ToFront, "IDS_UNDOTOFRONT")
RAVELIN_LAYER_OP(OneDown, "IDS_UNDOONEDOWN")
RAVELIN_LAYER_OP(ToBack, "IDS_UNDOTOBACK")
#undef RAVELIN_LAYER_OP

// --- delete, duplicate, group
// ---------------------------------------------------------------------------------------

void TEinzelEtikett::DeleteSelection()
{
    // With nothing to delete, the user hears a beep.
    if (m_selection.IsEmpty()) {
        UiServices().Beep();
        return;
    }
    ToolStateBatch batch(*this);
    // This builds its own item rather than using a Record call, because the removed figures move
    // into the item.
    auto item = std::make_unique<TZKUndoDeleteItem>();
    item->Caption = Caption("IDS_UNDODELETE");
    SetModified(true);
    SetHandles(false);
    for (const TLabelSelection::Entry &e : m_selection.Entries()) {
        // The index is looked up afresh for each figure, so the stored Index is the figure's
        // position after the earlier entries have been taken out.
        const int index = IndexOf(e.figure);
        // A figure that is not in the list is skipped.
        if (index < 0)
            continue;
        e.figure->Invalidate();
        // Deselected now, so undo can select it again.
        e.figure->Deselect();
        TZKUndoFigureData &d = item->Entries.Add();
        d.Figure = e.figure;
        d.Index = index;
        // Ownership moves from the list into the item, and the empty slot is then erased.
        d.Owned = std::move(m_figures[static_cast<std::size_t>(index)]);
        m_figures.erase(m_figures.begin() + index);
    }
    // Forget is used because the figures are no longer in the list, and each one has already been
    // deselected.
    m_selection.Forget();
    // Recorded last, so a suspended label releases the figures with the item.
    if (!m_undo.Suspended())
        m_undo.Append(std::move(item));
    RefreshToolStates();
}

void TEinzelEtikett::DuplicateSelection()
{
    if (m_selection.IsEmpty())
        return;
    ToolStateBatch batch(*this);
    // Only the create item is recorded. The suspension then lasts to the end of the function, so
    // the selection changes below record nothing.
    m_undo.RecordCreate(QStringLiteral("IDS_UNDODUPLICATE"));
    const TUndoRecorder::Suspension suspended(m_undo);
    const int first = FigureCount();
    // The clones go on top, in selection order. Afterwards the clones are selected instead of the
    // originals.
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        m_figures.push_back(e.figure->Clone());
    ClearSelection();
    for (int i = first; i < FigureCount(); ++i) {
        m_figures[static_cast<std::size_t>(i)]->Invalidate();
        SelectIndex(i);
    }
    SetHandles(true);
    SetModified(true);
}

void TEinzelEtikett::GroupSelection()
{
    // Grouping needs at least two figures.
    if (m_selection.Count() < 2)
        return;
    ToolStateBatch batch(*this);
    // The group's X and Y are the centre of the selection's bounds, and its width and height are
    // the size of those bounds.
    const TMMRect box = m_selection.Bounds();
    // The steps below need these indices in ascending order: back() is taken as the topmost
    // member, and erasing from the end keeps the smaller indices valid.
    std::vector<int> indices = m_selection.Indices();
    ClearSelection();

    auto group = std::make_unique<TFigureGroup>(m_view);
    group->SetX((box.left + box.right) / 2.0);
    group->SetY((box.top + box.bottom) / 2.0);
    group->SetWidth(box.right - box.left);
    group->SetHeight(box.bottom - box.top);
    TFigureGroup *raw = group.get();

    auto item = std::make_unique<TZKUndoSelectionToGroupItem>();
    item->Caption = Caption("IDS_UNDOGROUP");
    item->Group = raw;
    for (int index : indices) {
        TZKUndoFigureData &d = item->Entries.Add();
        d.Figure = m_figures[static_cast<std::size_t>(index)].get();
        d.Index = index;
    }
    // Above the topmost member, then the members out from the top down: the
    // group takes the layer of its topmost member.
    const int top = indices.back();
    // The group is inserted just above its topmost member. Erasing members below it moves the
    // group down by one each time.
    m_figures.insert(m_figures.begin() + top + 1, std::move(group));
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        auto &slot = m_figures[static_cast<std::size_t>(*it)];
        slot->Invalidate();
        // Each member's key is kKeyBase plus its former list index.
        raw->AddMember(QString::number(TLabelSelection::kKeyBase + *it), std::move(slot));
        m_figures.erase(m_figures.begin() + *it);
    }
    // The group may rotate only when MembersRotateFreely says its members can.
    raw->SetCanRotate(raw->MembersRotateFreely());
    if (!m_undo.Suspended())
        m_undo.Append(std::move(item));
    raw->Invalidate();
    // For example, members at indices {1,3} put the group at slot 4; erasing indices 3 and 1
    // leaves it at 4 − 2 = 2.
    SelectIndex(top + 1 - static_cast<int>(indices.size()));
    SetHandles(true);
    SetModified(true);
}

void TEinzelEtikett::UngroupSelection()
{
    TFigure *single = m_selection.Single();
    auto *group = dynamic_cast<TFigureGroup *>(single);
    // Only a figure with exactly the group type tag is ungrouped.
    if (!group || group->TypeTag() != TFigureGroup::kTypeTag)
        return;
    ToolStateBatch batch(*this);
    const int a = IndexOf(group);
    auto item = std::make_unique<TZKUndoGroupToSelectionItem>();
    item->Caption = Caption("IDS_UNDOUNGROUP");
    item->Index = a;
    ClearSelection();
    group->Invalidate();
    for (int k = 0; k < group->MemberCount(); ++k)
        item->Keys.push_back(group->MemberKey(k));
    std::vector<std::unique_ptr<TFigure>> members = group->TakeMembers();
    int at = a + 1;
    for (auto &m : members) {
        item->Members.push_back(m.get());
        // The members go into the slots just after the group, in member order, so they take over
        // the group's layer.
        m_figures.insert(m_figures.begin() + at++, std::move(m));
    }
    // The group passes from the list into the item, and its slot is erased. This leaves the
    // members starting at index a.
    item->Group.reset(static_cast<TFigureGroup *>(m_figures[static_cast<std::size_t>(a)].release()));
    m_figures.erase(m_figures.begin() + a);
    for (int i = a; i < a + static_cast<int>(members.size()); ++i) {
        m_figures[static_cast<std::size_t>(i)]->Invalidate();
        SelectIndex(i);
    }
    if (!m_undo.Suspended())
        m_undo.Append(std::move(item));
    SetModified(true);
    SetHandles(true);
}

void TEinzelEtikett::AddFigure(std::unique_ptr<TFigure> figure, bool select)
{
    // A null figure is ignored, and no undo item is recorded for it.
    if (!figure)
        return;
    ToolStateBatch batch(*this);
    // The create item is recorded before the push. With select false, the existing selection is
    // left as it is.
    m_undo.RecordCreate(QStringLiteral("IDS_UNDONEWELEMENT"));
    m_figures.push_back(std::move(figure));
    m_figures.back()->Invalidate();
    SetModified(true);
    if (select) {
        ClearSelection();
        SelectIndex(FigureCount() - 1);
        SetHandles(true);
    }
}

// --- dialog-driven edits
// ------------------------------------------------------------------------------------------------

template <class Run> void TEinzelEtikett::EditSingle(const char *key, Run run)
{
    ToolStateBatch batch(*this);
    const int before = m_undo.Count();
    m_undo.RecordProperty(QString::fromLatin1(key));
    const bool recorded = m_undo.Count() > before;
    SetModified(true);
    bool confirmed = false;
    {
        // Nothing the dialog does is recorded; only the property item recorded above covers it. If
        // the dialog is cancelled, that item is dropped.
        const TUndoRecorder::Suspension suspended(m_undo);
        confirmed = run();
    }
    if (!confirmed && recorded)
        m_undo.DropLast();
    RefreshToolStates();
}

void TEinzelEtikett::EditText()
{
    TFigure *f = m_selection.Single();
    // Circular texts have their own dialog; other texts the text entry.
    auto *circle = dynamic_cast<TRotateText *>(f);
    auto *text = dynamic_cast<TText *>(f);
    // The figure must be a TText that is not a field text; field texts go through EditField. Among
    // these, a TRotateText uses the circle dialog.
    if (!f || !text || f->TypeTag() == TFieldText::kTypeTag) {
        UiServices().Beep();
        return;
    }
    EditSingle("IDS_UNDOCHANGETEXT", [&] { return circle ? circle->EditCircleText() : text->EnterText(); });
}

void TEinzelEtikett::EditField()
{
    auto *field = dynamic_cast<TFieldText *>(m_selection.Single());
    if (!field) {
        UiServices().Beep();
        return;
    }
    EditSingle("IDS_UNDOCHANGEFIELD", [&] { return field->ChooseField(); });
}

void TEinzelEtikett::EditFigure()
{
    TFigure *f = m_selection.Single();
    if (!f) {
        UiServices().Beep();
        return;
    }
    EditSingle("IDS_UNDOCHANGETEXT", [&] { return f->EditProperties(); });
}

void TEinzelEtikett::EditObjectProperties()
{
    // The classes with a properties dialog of their own (word-art, barcode,
    // directory listings, track table) bring it as their EditProperties.
    TFigure *f = m_selection.Single();
    // Only figures that CanProperties allows reach their properties dialog.
    if (!f || !CanProperties()) {
        UiServices().Beep();
        return;
    }
    EditSingle("IDS_UNDOPROPERTIES", [&] { return f->EditProperties(); });
}

void TEinzelEtikett::PenDialog()
{
    if (!CanPen()) {
        UiServices().Beep();
        return;
    }
    TPenWidthRequest request;
    // A single selected line presets the dialog with its own width. Otherwise the request keeps
    // its default.
    if (const auto *line = dynamic_cast<const TLinie *>(m_selection.Single()))
        request.widthMm = line->PenWidth();
    // The batch is opened here and stays open while ApplyStyle runs, so the dialog and the change
    // post a single refresh.
    ToolStateBatch batch(*this);
    if (!DialogRegistry::Run(request))
        return;
    const float width = static_cast<float>(request.widthMm);
    ApplyStyle("IDS_UNDOPEN", [&](TFigure &f) { return f.SetPenWidth(width); });
}

void TEinzelEtikett::PenColorDialog()
{
    if (!CanPen()) {
        UiServices().Beep();
        return;
    }
    TColorRequest request;
    request.purpose = TColorRequest::Purpose::Pen;
    if (const auto *line = dynamic_cast<const TLinie *>(m_selection.Single()))
        request.color = line->PenColor();
    ToolStateBatch batch(*this);
    if (!DialogRegistry::Run(request))
        return;
    // The pen width and the pen colour commands share the same undo key.
    ApplyStyle("IDS_UNDOPEN", [&](TFigure &f) { return f.SetPenColor(request.color); });
}

void TEinzelEtikett::FillDialog(const TFillData &current)
{
    if (!CanFill()) {
        UiServices().Beep();
        return;
    }
    TFillRequest request;
    request.fill = current;
    // The dialog starts from the fill passed in, unless a single selected rectangle supplies its
    // own fill.
    if (const auto *box = dynamic_cast<const TRechteck *>(m_selection.Single()))
        request.fill = box->Fill();
    ToolStateBatch batch(*this);
    if (!DialogRegistry::Run(request))
        return;
    ApplyStyle("IDS_UNDOFILL", [&](TFigure &f) { return f.SetFill(request.fill); });
}

void TEinzelEtikett::FontDialog()
{
    if (!CanFont()) {
        UiServices().Beep();
        return;
    }
    // Preset "Arial"; the font of a single selected directory listing, track
    // table or rich text once those classes exist.
    TFontRequest request;
    ToolStateBatch batch(*this);
    if (!DialogRegistry::Run(request))
        return;
    const TFontDesc font = request.font;
    const uint8_t styles = request.StyleBits();
    const TColor color = request.color;
    ApplyStyle("IDS_UNDOFONTNAME", [&](TFigure &f) {
        // Each setter is called on the left of ||, so every setter runs even after an earlier one
        // took its value. The figure counts as changed if any setter took.
        bool taken = f.SetFontName(font.name);
        taken = f.SetFontSize(font.size) || taken;
        taken = f.SetFontStyle(styles) || taken;
        taken = f.SetFontColor(color) || taken;
        return taken;
    });
}

void TEinzelEtikett::AlignSelectionDialog()
{
    if (SelectionCount() == 0) {
        UiServices().Beep();
        return;
    }
    TAlignDialogRequest request;
    request.selectedCount = SelectionCount();
    // A cancelled dialog, or one with no flags that would do anything, leaves the figures alone.
    if (!DialogRegistry::Run(request) || !request.HasWork())
        return;
    AlignSelection(request.flags);
}

void TEinzelEtikett::AlignDialog()
{
    if (!CanTextAlign()) {
        UiServices().Beep();
        return;
    }
    TTextAlignRequest request;
    // A single selected text presets both alignments. Otherwise the request keeps its defaults.
    if (const auto *text = dynamic_cast<const TText *>(m_selection.Single())) {
        request.horizontal = text->HorizontalAlignment();
        request.vertical = text->VerticalAlignment();
    }
    ToolStateBatch batch(*this);
    if (!DialogRegistry::Run(request))
        return;
    ApplyStyle("IDS_UNDOTEXTALIGN",
               [&](TFigure &f) { return f.SetTextAlignment(request.horizontal, request.vertical); });
}

// --- clipboard
// ----------------------------------------------------------------------------------------------------

void TEinzelEtikett::CopySelection()
{
    // The user hears a beep when nothing is selected, when there is no clipboard, or when the copy
    // fails.
    if (m_selection.IsEmpty() || !g_clipboard || !g_clipboard->CopyFigures(*this))
        UiServices().Beep();
}

void TEinzelEtikett::CutSelection()
{
    // The figures are deleted only after a successful copy.
    if (m_selection.IsEmpty() || !g_clipboard || !g_clipboard->CopyFigures(*this)) {
        UiServices().Beep();
        return;
    }
    DeleteSelection();
}

void TEinzelEtikett::Paste()
{
    if (!g_clipboard) {
        UiServices().Beep();
        return;
    }
    std::vector<std::unique_ptr<TFigure>> figures = g_clipboard->PasteFigures(*this);
    // Null entries are removed; if nothing is left, the user hears a beep and nothing is recorded.
    figures.erase(std::remove(figures.begin(), figures.end(), nullptr), figures.end());
    if (figures.empty()) {
        UiServices().Beep();
        return;
    }
    ToolStateBatch batch(*this);
    m_undo.RecordCreate(QStringLiteral("IDS_UNDOPASTE"));
    // The suspension lasts to the end, so only the paste item is recorded.
    const TUndoRecorder::Suspension suspended(m_undo);
    const int first = FigureCount();
    for (auto &f : figures)
        m_figures.push_back(std::move(f));
    ClearSelection();
    for (int i = first; i < FigureCount(); ++i) {
        m_figures[static_cast<std::size_t>(i)]->Invalidate();
        SelectIndex(i);
    }
    SetHandles(true);
    SetModified(true);
}

// --- painting
// ------------------------------------------------------------------------------------------------------

void TEinzelEtikett::PaintAll()
{
    // Drawn from bottom to top, so later figures cover earlier ones.
    for (const auto &f : m_figures)
        f->Draw();
}

void TEinzelEtikett::PaintOutlines(TScaleCanvas &canvas)
{
    // The outlines are drawn in grey (192,192,192), and afterwards the pen is left black.
    Surface *s = canvas.GetSurface();
    TPen pen = s->Pen();
    pen.color = TColor::FromRgb(192, 192, 192);
    s->SetPen(pen);
    for (const auto &f : m_figures)
        f->DrawOutline(canvas);
    pen = s->Pen();
    pen.color = TColor::FromRgb(0, 0, 0);
    s->SetPen(pen);
}

void TEinzelEtikett::PaintSelectionFeedback(TScaleCanvas &canvas)
{
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->DrawOutline(canvas);
}

void TEinzelEtikett::PrintAll(TScaleCanvas &canvas, const std::function<bool()> &aborted)
{
    // The abort check comes after each figure, so the figure that was being printed is always
    // finished.
    for (const auto &f : m_figures) {
        f->Print(canvas);
        if (aborted && aborted())
            return;
    }
}

void TEinzelEtikett::PrintSelected(TScaleCanvas &canvas, const std::function<bool()> &aborted)
{
    // The selected figures are printed in selection order, not in layer order.
    for (const TLabelSelection::Entry &e : m_selection.Entries()) {
        e.figure->Print(canvas);
        if (aborted && aborted())
            return;
    }
}

void TEinzelEtikett::ExportSelection(TScaleCanvas &canvas)
{
    // Sorting changes the selection's own order. The export then follows the key order.
    m_selection.SortByKey();
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->DrawExport(canvas);
}

// --- persistence
// ---------------------------------------------------------------------------------------------------

void TEinzelEtikett::SaveFigures(TTypedFieldWriter &out) const
{
    // The figures are written from bottom to top, the same order they are drawn in.
    for (const auto &f : m_figures)
        f->Save(out);
}

void TEinzelEtikett::SaveSelection(TTypedFieldWriter &out) const
{
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        e.figure->Save(out);
}

// --- fields
// ----------------------------------------------------------------------------------------------------------

void TEinzelEtikett::RefreshFieldTexts(const QString &fieldKey)
{
    // An empty key refreshes every field text. The label is marked modified even when no field
    // matched.
    for (const auto &f : m_figures)
        if (const auto *field = dynamic_cast<const TFieldText *>(f.get()))
            if (fieldKey.isEmpty() || field->FieldId() == fieldKey)
                f->Invalidate();
    SetModified(true);
}

void TEinzelEtikett::EditFieldList()
{
    // The label is marked modified only when the field list dialog reports a change.
    if (m_fields->EditFields())
        SetModified(true);
}

void TEinzelEtikett::SwitchFieldType(int i)
{
    auto *field = dynamic_cast<TFieldText *>(m_selection.Single());
    // Nothing happens unless a field text is the single selection and i indexes the field list's
    // keys.
    if (!field || i < 0 || i >= m_fields->Count())
        return;
    field->SetFieldId(m_fields->Keys().at(i));
    field->Invalidate();
    SetModified(true);
}

// --- undo
// ---------------------------------------------------------------------------------------------------------

void TEinzelEtikett::Undo()
{
    // With no undo items, Undo does nothing.
    if (m_undo.Count() == 0)
        return;
    ToolStateBatch batch(*this);
    // The item is taken off the recorder before it is reverted. Once reverting is done, resetting
    // it releases whatever it still owns.
    std::unique_ptr<TZKUndoItem> item = m_undo.TakeLast();
    {
        // Reverting records nothing.
        const TUndoRecorder::Suspension suspended(m_undo);
        item->Revert(*this);
    }
    item.reset();
    SetModified(true);
    RefreshToolStates();
}

// --- TUndoTarget
// ------------------------------------------------------------------------------------------------

TFigure *TEinzelEtikett::UndoFigureAt(int index) const
{
    // An index out of range gives null.
    return (index >= 0 && index < FigureCount()) ? m_figures[static_cast<std::size_t>(index)].get() : nullptr;
}

std::unique_ptr<TFigure> TEinzelEtikett::UndoTakeFigure(int index)
{
    // An index out of range gives an empty pointer, and the list is left unchanged.
    if (index < 0 || index >= FigureCount())
        return {};
    std::unique_ptr<TFigure> f = std::move(m_figures[static_cast<std::size_t>(index)]);
    m_figures.erase(m_figures.begin() + index);
    // Items take figures out with the selection cleared; a selected one is
    // dropped from the selection all the same.
    if (f->Selected()) {
        for (int j = 0; j < m_selection.Count(); ++j)
            if (&m_selection.Figure(j) == f.get()) {
                m_selection.Deselect(j);
                break;
            }
    }
    return f;
}

void TEinzelEtikett::UndoInsertFigure(int index, std::unique_ptr<TFigure> figure)
{
    if (!figure)
        return;
    // The index is clamped into the list. With 5 figures, index 9 inserts at 5 (the top) and -1
    // inserts at 0.
    const int at = std::clamp(index, 0, FigureCount());
    m_figures.insert(m_figures.begin() + at, std::move(figure));
}

void TEinzelEtikett::UndoReorder(const std::vector<TFigure *> &order)
{
    std::vector<TFigure *> former;
    former.reserve(m_figures.size());
    // The figures are pooled by pointer. Pointers that are unknown or named twice are skipped,
    // because the second lookup finds an empty owner.
    std::unordered_map<TFigure *, std::unique_ptr<TFigure>> pool;
    pool.reserve(m_figures.size());
    for (auto &f : m_figures) {
        former.push_back(f.get());
        pool.emplace(f.get(), std::move(f));
    }
    std::vector<std::unique_ptr<TFigure>> list;
    list.reserve(former.size());
    for (TFigure *f : order) {
        const auto it = pool.find(f);
        if (it != pool.end() && it->second)
            list.push_back(std::move(it->second));
    }
    // Figures the order does not name stay, on top, in their former order.
    for (TFigure *f : former) {
        // Every former pointer was put into the pool, so this lookup never adds an entry.
        auto &owned = pool[f];
        if (owned)
            list.push_back(std::move(owned));
    }
    m_figures = std::move(list);
    m_selection.Rekey();
}

void TEinzelEtikett::UndoRepaint()
{
    // Without a view, this does nothing.
    if (m_view)
        m_view->RepaintView();
}

void TEinzelEtikett::SetView(ViewContext *view)
{
    // Each figure already in the list gets the new view as its owner.
    m_view = view;
    for (const std::unique_ptr<TFigure> &f : m_figures)
        f->SetOwner(view);
}
