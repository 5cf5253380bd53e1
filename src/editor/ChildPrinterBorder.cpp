/*
 * Answers the printer-border query from a test-installed function when one is set, otherwise from
 * the printer support, and ties a window's repaint to printer changes.
 */
#include "editor/ChildPrinterBorder.h"

#include "printing/TPrinterSupport.h"

namespace ChildPrinterBorder {

namespace {
// An empty function until SetQuery installs one.
QueryFunction &Override()
{
    static QueryFunction query;
    return query;
}
} // namespace

std::optional<QMarginsF> Query(const QSizeF &portraitPageMM, bool landscape)
{
    if (Override())
        return Override()(portraitPageMM, landscape);
    // The built-in PDF printer reaches the whole page: no border.
    return TPrinterSupport::Instance().NonPrintableBorderMM(portraitPageMM, landscape);
}

void SetQuery(QueryFunction query)
{
    Override() = std::move(query);
}

void FollowPrinter(QObject *window, std::function<void()> repaint)
{
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed.
    QObject::connect(&TPrinterSupport::Changes(), &TPrinterChanges::CurrentPrinterChanged, window,
                     std::move(repaint));
}

} // namespace ChildPrinterBorder
