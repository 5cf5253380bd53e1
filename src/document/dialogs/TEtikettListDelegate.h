#pragma once
// The rows of the stock catalogue: a list model over the dialog's entries
// and the owner-drawn row (16 pixels high) that shows the name in the left
// three quarters and the label size in the last quarter.
#include "document/TEtikett.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

class TEtikettListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Role of the size text ("%.1f x %.1fmm").
    static constexpr int SizeRole = Qt::UserRole + 1;

    // entries is not owned and must outlive the model; call Reset after
    // changing it.
    explicit TEtikettListModel(const std::vector<TEtikettEntry> &entries, QObject *parent = nullptr)
        : QAbstractListModel(parent), m_entries(entries)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    void Reset();

    static QString SizeText(const TEtikett &stock);

private:
    const std::vector<TEtikettEntry> &m_entries;
};

class TEtikettListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
