/*
 * Shows the catalogue entries: a flat list model and a delegate that draws each row in two
 * columns. Reset carries no data; it tells the view to read the entries again through rowCount and
 * data. The delegate paints the name from DisplayRole in the left three quarters and the size text
 * from SizeRole in the rest, with each row kRowHeight high.
 */
#include "document/dialogs/TEtikettListDelegate.h"

#include "document/TEtikett.h"

#include <QApplication>
#include <QPainter>

int TEtikettListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TEtikettListModel::data(const QModelIndex &index, int role) const
{
    // A row outside the entries gives an empty QVariant instead of indexing past the end.
    if (!index.isValid() || index.row() < 0 || size_t(index.row()) >= m_entries.size())
        return {};
    const TEtikett &stock = m_entries[size_t(index.row())].stock;
    // AccessibleTextRole returns the name as well, so assistive tools read the name.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return stock.Name();
    if (role == SizeRole)
        return SizeText(stock);
    return {};
}

void TEtikettListModel::Reset()
{
    beginResetModel();
    endResetModel();
}

QString TEtikettListModel::SizeText(const TEtikett &stock)
{
    return EtikettKatalog::SizeText(stock.LabelWidth(), stock.LabelHeight());
}

void TEtikettListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &pal = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? pal.highlight() : pal.base());
    painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    painter->setFont(option.font);
    const QRect row = option.rect;
    // Example: a row 480 wide from x 0 splits at 360; the name box is 357 wide from x 3, the size
    // box 117 wide from x 363.
    const int split = row.left() + row.width() * 3 / 4;
    // Each text 3 pixels from the left of its column, 1 pixel below the top.
    const QRect nameBox(row.left() + 3, row.top() + 1, split - row.left() - 3, row.height() - 1);
    const QRect sizeBox(split + 3, row.top() + 1, row.right() + 1 - split - 3, row.height() - 1);
    // Clipped to the row, so a long name cannot draw into neighbouring rows.
    painter->setClipRect(row);
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
    painter->drawText(sizeBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      index.data(TEtikettListModel::SizeRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Takes over state, palette, rect and the other base fields of the item option before rect
        // and colour are set.
        focus.QStyleOption::operator=(option);
        focus.rect = row;
        focus.backgroundColor = selected ? pal.highlight().color() : pal.base().color();
        const QWidget *widget = option.widget;
        // Without a widget the application style draws the focus frame.
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

QSize TEtikettListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The width comes from the base delegate; the height is fixed, which suits the list's uniform
    // item sizes.
    return {QStyledItemDelegate::sizeHint(option, index).width(), kRowHeight};
}
