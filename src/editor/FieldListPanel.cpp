/*
 * Lists the label's fields as draggable captions, each item holding its key in Qt::UserRole, and
 * edits the selected field's value below the list. Row changes call ShowValue and text changes
 * call StoreValue. The m_filling flag keeps the list rebuild and the value loading from being
 * written back as edits. StoreValue writes only a changed value, refreshes the label's field texts
 * for that key and emits valueChanged.
 */
#include "editor/FieldListPanel.h"

#include "document/TEinzelEtikett.h"
#include "figures/TFeldListe.h"
#include "figures/dialogs/TDlgTextEingabe.h"
#include "services/TLocalizer.h"

#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

namespace {

// Field captions as a drag source of our own MIME type.
class FieldCaptionList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override { return {FieldListPanel::MimeType()}; }
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override
    {
        // Only the first item's key is carried; no items gives no drag data.
        if (items.isEmpty())
            return nullptr;
        auto *data = new QMimeData;
        data->setData(FieldListPanel::MimeType(), items.first()->data(Qt::UserRole).toString().toUtf8());
        return data;
    }
};

} // namespace

FieldListPanel::FieldListPanel(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_caption = new QLabel(this);
    m_list = new FieldCaptionList(this);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_valueCaption = new QLabel(this);
    m_value = new TWin1252TextEdit(this);
    layout->addWidget(m_caption);
    // The list gets twice the value editor's stretch.
    layout->addWidget(m_list, 2);
    layout->addWidget(m_valueCaption);
    layout->addWidget(m_value, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowValue(); });
    connect(m_value, &QPlainTextEdit::textChanged, this, [this] { StoreValue(); });
    Localize();
    setMinimumWidth(140);
}

void FieldListPanel::SetLabel(TEinzelEtikett *label)
{
    m_label = label;
    Refresh();
}

void FieldListPanel::Refresh()
{
    // Set before clear so row changes during the rebuild do not load values. The previous key
    // reselects the same field if it still exists, otherwise the first row is chosen.
    m_filling = true;
    const QString current = KeyAt(m_list->currentRow());
    m_list->clear();
    if (m_label) {
        const TFeldListe &fields = m_label->Fields();
        for (int i = 0; i < fields.Count(); ++i) {
            const QString &key = fields.Keys().at(i);
            auto *item = new QListWidgetItem(fields.Names().at(i), m_list);
            item->setData(Qt::UserRole, key);
            if (key == current)
                m_list->setCurrentItem(item);
        }
        if (m_list->currentRow() < 0 && m_list->count() > 0)
            m_list->setCurrentRow(0);
    }
    m_filling = false;
    // Loads the value once, after the flag is lowered.
    ShowValue();
}

QString FieldListPanel::KeyAt(int row) const
{
    const QListWidgetItem *item = m_list->item(row);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void FieldListPanel::ShowValue()
{
    if (m_filling)
        return;
    // Setting the text fires textChanged; the flag keeps StoreValue from writing it back.
    m_filling = true;
    const QString key = KeyAt(m_list->currentRow());
    // Disabled and emptied when there is no label or no current key.
    m_value->setEnabled(m_label && !key.isEmpty());
    m_value->SetStoredText(m_label && !key.isEmpty() ? m_label->Fields().ValueOf(key) : QString());
    m_filling = false;
}

void FieldListPanel::StoreValue()
{
    if (m_filling || !m_label)
        return;
    const QString key = KeyAt(m_list->currentRow());
    if (key.isEmpty())
        return;
    const QString value = m_value->StoredText();
    // An unchanged value writes nothing and emits no signal.
    if (m_label->Fields().ValueOf(key) == value)
        return;
    m_label->Fields().SetValue(key, value);
    m_label->RefreshFieldTexts(key);
    Q_EMIT valueChanged(key);
}

void FieldListPanel::Localize()
{
    m_caption->setText(Localizer().GetTextIn(QStringLiteral("TChild"), QStringLiteral("FeldlisteCaption")));
    m_valueCaption->setText(
        Localizer().GetTextIn(QStringLiteral("TChild"), QStringLiteral("FeldinhaltCaption")));
}
