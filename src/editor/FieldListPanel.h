#pragma once
// The field list panel of the document window ("Feldliste anzeigen"): one
// draggable caption per field of the current design's field list, and the
// value of the selected field, which is edited here. Dragging a caption onto
// the view creates a field text for it; the drag carries the field's key in a
// private MIME type.
#include <QListWidget>
#include <QWidget>

class QLabel;
class TEinzelEtikett;
class TWin1252TextEdit;

class FieldListPanel : public QWidget {
    Q_OBJECT
public:
    // The MIME type of a dragged field caption; the data is the key (UTF-8).
    static QString MimeType() { return QStringLiteral("application/x-ravelin-field-key"); }

    explicit FieldListPanel(QWidget *parent = nullptr);

    // The label whose fields are shown (none: empty).
    void SetLabel(TEinzelEtikett *label);
    // Reads the field list again (names, values).
    void Refresh();
    void Localize();

    QListWidget *List() const { return m_list; }
    TWin1252TextEdit *ValueEdit() const { return m_value; }
    // The key of the field at a row.
    QString KeyAt(int row) const;

Q_SIGNALS:
    // A value was changed here; the field texts showing it repaint.
    void valueChanged(const QString &fieldKey);

private:
    void ShowValue();
    void StoreValue();

    TEinzelEtikett *m_label = nullptr;
    QLabel *m_caption;
    QListWidget *m_list;
    QLabel *m_valueCaption;
    TWin1252TextEdit *m_value;
    bool m_filling = false;
};
