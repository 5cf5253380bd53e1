/*
 * Holds the print selection's state without widgets: page navigation that hides the design page
 * when there is exactly one design, a flag per design, a label or sheet count whose setter also
 * picks the mode, and a 1024-character map of free ("1") and missing ("0") first-sheet positions.
 * CellRect maps the portrait stock to preview pixels at 2/3 px per mm, PositionAt hit-tests
 * against those same cells, and Click flips the map entry it finds. ToRequest gathers everything
 * into a TPrintRequest, with the map cut to the stock's position count.
 */
#include "printing/TPrintSelectionModel.h"

#include "core/Rounding.h"
#include "services/TLocalizer.h"

#include <algorithm>

namespace {

int Px(double mm)
{
    // Rounds half to even, so 210 mm gives 140 px and 3 mm gives 2 px.
    return Rounding::RoundHalfEven(mm * TPrintSelectionModel::kPixelsPerMM);
}

} // namespace

TPrintSelectionModel::TPrintSelectionModel(const QStringList &designNames, const TSheetGeometry &geometry,
                                           bool landscapeOffered)
    : m_names(designNames), m_geometry(geometry), m_landscapeOffered(landscapeOffered),
      m_selected(std::size_t(designNames.size()), true), m_positionMap(kMapLength, QLatin1Char('1'))
{
}

// Only page 2 is ever stepped over, and only with one design. From page 1 with one design, Next
// calls Skip(2, +1) and gets 3; Back from 3 calls Skip(2, -1) and gets 1. The clamp keeps every
// result within pages 1 to 4.
int TPrintSelectionModel::Skip(int page, int step) const
{
    if (page == kVorlagenwahl && m_names.size() == 1)
        page += step;
    return std::clamp(page, int(kDruckereinrichtung), int(kEtikettenwahl));
}

void TPrintSelectionModel::Next()
{
    if (m_page < kEtikettenwahl)
        m_page = Skip(m_page + 1, +1);
}

void TPrintSelectionModel::Back()
{
    if (m_page > kDruckereinrichtung)
        m_page = Skip(m_page - 1, -1);
}

bool TPrintSelectionModel::IsSelected(int design) const
{
    // An index out of range reads as not selected instead of failing.
    return design >= 0 && design < int(m_selected.size()) && m_selected[std::size_t(design)];
}

void TPrintSelectionModel::SetSelected(int design, bool on)
{
    // An index out of range is ignored.
    if (design >= 0 && design < int(m_selected.size()))
        m_selected[std::size_t(design)] = on;
}

void TPrintSelectionModel::SelectAll()
{
    std::fill(m_selected.begin(), m_selected.end(), true);
}

int TPrintSelectionModel::SelectedCount() const
{
    return int(std::count(m_selected.begin(), m_selected.end(), true));
}

std::vector<int> TPrintSelectionModel::SelectedDesigns() const
{
    std::vector<int> result;
    for (std::size_t i = 0; i < m_selected.size(); ++i)
        if (m_selected[i])
            result.push_back(int(i));
    return result;
}

void TPrintSelectionModel::SetLabelCount(int n)
{
    // Typing a count switches to that count's mode, and values below 1 become 1 (0 gives 1).
    m_labelCount = std::max(1, n);
    m_sheetsMode = false;
}

void TPrintSelectionModel::SetSheetCount(int n)
{
    m_sheetCount = std::max(1, n);
    m_sheetsMode = true;
}

int TPrintSelectionModel::PositionCount() const
{
    // A negative across or down counts as 0. The product is taken in long long so it cannot
    // overflow, then capped at the map's length. For example, 3 across and 8 down gives 24.
    const long long n = static_cast<long long>(std::max(0, m_geometry.across)) * std::max(0, m_geometry.down);
    return int(std::min<long long>(n, kMapLength));
}

bool TPrintSelectionModel::IsFree(int position) const
{
    // Positions count from 1, and any position outside 1..1024 reports not free.
    return position >= 1 && position <= kMapLength && m_positionMap[position - 1] == QLatin1Char('1');
}

QRect TPrintSelectionModel::CellRect(int position) const
{
    const TSheetGeometry &g = m_geometry;
    if (g.across < 1 || position < 1)
        return {};
    // Positions run row by row: with 3 across, position 5 is column 1, row 1.
    const int c = (position - 1) % g.across;
    const int r = (position - 1) / g.across;
    const double leftMM = g.marginLeft + c * (g.labelWidth + g.gapX);
    const double topMM = g.marginTop + r * (g.labelHeight + g.gapY);
    // A cell at the very edge would lie on the box's frame.
    const int left = Px(leftMM) + (leftMM == 0.0 ? 1 : 0);
    const int top = Px(topMM);
    const int right = Px(leftMM + g.labelWidth);
    const int bottom = Px(topMM + g.labelHeight);
    // QRect's corners are inclusive, hence the minus 1. A 60 mm label at a 0 mm margin spans x
    // 1..39 (left 0+1, right Px(60)=40, less 1).
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int TPrintSelectionModel::PositionAt(int x, int y) const
{
    const TSheetGeometry &g = m_geometry;
    // Geometry with no cells has nothing to hit.
    if (g.across < 1 || g.down < 1)
        return 0;
    int column = -1, row = -1;
    // Columns share their x extent across rows, so the first row's cells decide the column and the
    // first column's cells decide the row.
    for (int c = 0; c < g.across; ++c) {
        const QRect cell = CellRect(c + 1);
        if (cell.left() < x && x < cell.right() + 1)
            column = c;
    }
    for (int r = 0; r < g.down; ++r) {
        const QRect cell = CellRect(r * g.across + 1);
        if (cell.top() < y && y < cell.bottom() + 1)
            row = r;
    }
    if (column < 0 || row < 0)
        return 0;
    const long long p = static_cast<long long>(row) * g.across + column + 1;
    // A grid cell beyond the capped position count is not a position.
    return p <= PositionCount() ? int(p) : 0;
}

int TPrintSelectionModel::Click(int x, int y)
{
    const int p = PositionAt(x, y);
    // A missing position becomes free again on a second click.
    if (p > 0)
        m_positionMap[p - 1] = IsFree(p) ? QLatin1Char('0') : QLatin1Char('1');
    return p;
}

void TPrintSelectionModel::NoneMissing()
{
    m_positionMap.fill(QLatin1Char('1'));
}

void TPrintSelectionModel::AllMissing()
{
    m_positionMap.fill(QLatin1Char('0'));
}

QString TPrintSelectionModel::CaptionFor(const QString &deviceName)
{
    return Localizer().GetText(QStringLiteral("IDS_DLGDRUCKENCAPTION")) + QStringLiteral(": ") + deviceName;
}

TPrintRequest TPrintSelectionModel::ToRequest() const
{
    TPrintRequest r;
    r.designs = SelectedDesigns();
    r.sheetsMode = m_sheetsMode;
    r.sheetCount = m_sheetCount;
    r.labelCount = m_labelCount;
    r.keepTogether = m_keepTogether;
    // Only the stock's positions are passed on, and TPrintRequest treats anything past the cut as
    // free.
    r.firstSheetMap = m_positionMap.left(PositionCount());
    // A turn chosen while landscape is not offered is dropped.
    r.landscapeTurned = m_landscapeOffered && m_landscapeTurned;
    r.bitmapsZeilenweise = m_bitmaps;
    return r;
}
