#pragma once
// The sheet preview of the stock catalogue: the whole sheet of a stock
// (DrawSheet through a scaled canvas) in a square box, its longer side
// spanning the box less one pixel and the other direction centred.
#include "document/TEtikett.h"

#include <QWidget>

class Surface;
class TScaleCanvas;

class TEtikettPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxSize = 150;

    explicit TEtikettPreview(QWidget *parent = nullptr);

    // Shows stock (a copy), or an empty box with nullptr.
    void SetStock(const TEtikett *stock);
    const TEtikett *Stock() const { return m_hasStock ? &m_stock : nullptr; }

    // Maps the sheet of stock into a square of boxSize pixels on canvas;
    // false (nothing set) when the page has no size.
    static bool FitSheet(TScaleCanvas &canvas, const TEtikett &stock, int boxSize);
    // The preview of stock drawn on surface (white box, then the sheet).
    static void DrawPreview(Surface &surface, const TEtikett &stock, int boxSize);
    // The preview as a picture.
    static QImage Render(const TEtikett &stock, int boxSize = kBoxSize);

    QSize sizeHint() const override { return {kBoxSize, kBoxSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TEtikett m_stock;
    bool m_hasStock = false;
};
