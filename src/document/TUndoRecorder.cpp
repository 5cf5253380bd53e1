/*
 * Keeps an undo stack whose items hold either snapshots of the selected figures, the figure count
 * or the figure order of a label, each with a localised caption. The Record methods do nothing
 * while Suspended() is true; the last item feeds Caption and MenuText and can be dropped or taken.
 */
#include "document/TUndoRecorder.h"

#include "document/TLabelSelection.h"
#include "figures/TFigure.h"
#include "services/TLocalizer.h"

TUndoRecorder::TUndoRecorder(const std::vector<std::unique_ptr<TFigure>> &figures,
                             const TLabelSelection &selection)
    : m_figures(figures), m_selection(selection)
{
}

void TUndoRecorder::Append(std::unique_ptr<TZKUndoItem> item)
{
    m_items.push_back(std::move(item));
}

void TUndoRecorder::RecordProperty(const QString &captionKey)
{
    if (Suspended())
        return;
    auto item = std::make_unique<TZKUndoPropertyItem>();
    item->Caption = Localizer().GetText(captionKey);
    // Snapshots follow selection order; with nothing selected the item holds no snapshots but is
    // still appended.
    for (const TLabelSelection::Entry &e : m_selection.Entries())
        item->AddSnapshot(*e.figure);
    Append(std::move(item));
}

void TUndoRecorder::RecordCreate(const QString &captionKey)
{
    if (Suspended())
        return;
    auto item = std::make_unique<TZKUndoCreateItem>();
    item->Caption = Localizer().GetText(captionKey);
    // Only the count at the time of recording is kept, no figures.
    item->Count = static_cast<int32_t>(m_figures.size());
    Append(std::move(item));
}

void TUndoRecorder::RecordLayers(const QString &captionKey)
{
    if (Suspended())
        return;
    auto item = std::make_unique<TZKUndoSchichtenItem>();
    item->Caption = Localizer().GetText(captionKey);
    item->Order.reserve(m_figures.size());
    // The order is kept as raw pointers, which stay valid only while the list still owns those
    // figures.
    for (const auto &f : m_figures)
        item->Order.push_back(f.get());
    Append(std::move(item));
}

QString TUndoRecorder::Caption() const
{
    return m_items.empty() ? QString() : m_items.back()->Caption;
}

QString TUndoRecorder::MenuText() const
{
    const QString base = Localizer().GetText(QStringLiteral("IDS_MNURUECKGAENGIG"));
    return m_items.empty() ? base : base + QStringLiteral(" - ") + Caption();
}

void TUndoRecorder::DropLast()
{
    if (!m_items.empty())
        m_items.pop_back();
}

std::unique_ptr<TZKUndoItem> TUndoRecorder::TakeLast()
{
    if (m_items.empty())
        return {};
    std::unique_ptr<TZKUndoItem> item = std::move(m_items.back());
    m_items.pop_back();
    return item;
}

void TUndoRecorder::Clear()
{
    m_items.clear();
}
