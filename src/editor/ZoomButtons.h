#pragma once
// The zoom button row of the document window (below the view, beside the
// design tabs): the caption "Zoom:", the button "Seite" (the whole label) and,
// for the special sheets, one button per ring, label or side, each zooming to
// a fixed rectangle of the sheet. The row is hidden when the stock has no
// buttons of its own.
#include "document/TEinzelEtikett.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QToolButton;

// One button of a stock: the caption's text key and the number (or number
// range) written after it, and the sheet rectangle in millimetres.
struct TZoomButtonDef {
    const char *captionKey;
    QString number;
    TMMRect rect;
};

namespace ZoomButtons {
// The buttons of a stock key ("QM-5101" has a second set for the rotated
// variant); none for other stocks.
std::vector<TZoomButtonDef> ButtonsFor(const QString &stockKey, bool rotated);
// The localised caption of a button: the word, a blank and the number.
QString Caption(const TZoomButtonDef &def);
} // namespace ZoomButtons

class ZoomButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit ZoomButtonRow(QWidget *parent = nullptr);

    // Rebuilds the buttons for the stock; hides the row when only "Zoom:" and
    // "Seite" would remain.
    void Build(const QString &stockKey, bool rotated);
    // The captions in order, "Zoom:" and "Seite" first; empty when hidden.
    QStringList Captions() const;
    QToolButton *Button(const QString &caption) const;
    // Captions again in the current language.
    void Localize();

Q_SIGNALS:
    void fitLabelRequested();
    void zoomRectRequested(const TMMRect &rect);

private:
    QLabel *m_caption;
    QToolButton *m_page;
    std::vector<QToolButton *> m_buttons;
    std::vector<TZoomButtonDef> m_defs;
};
