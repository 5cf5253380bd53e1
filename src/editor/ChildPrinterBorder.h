#pragma once
// The printer margins the document window shows ("Druckerränder"): the
// current printer's non-printable border of a paper, in millimetres (left,
// top, right, bottom), from the printer support: for a CUPS queue the area
// its PPD says the printer reaches, turned with a landscape document. Tests
// replace the query.
#include <QMarginsF>
#include <QObject>
#include <QSizeF>
#include <functional>
#include <optional>

namespace ChildPrinterBorder {
// portraitPageMM: the paper in portrait terms. None when there is nothing to
// show.
using QueryFunction = std::function<std::optional<QMarginsF>(const QSizeF &portraitPageMM, bool landscape)>;
std::optional<QMarginsF> Query(const QSizeF &portraitPageMM, bool landscape);
// An empty function puts the current printer back.
void SetQuery(QueryFunction query);
// Calls repaint whenever another printer becomes current or the current
// one's settings change, for as long as window lives.
void FollowPrinter(QObject *window, std::function<void()> repaint);
} // namespace ChildPrinterBorder
