/*
 * Renders the whole sheet of a stock into a square preview. FitSheet sets up a scaled canvas so
 * that the sheet's longer side spans the box. DrawPreview whites the box and calls the stock's
 * DrawSheet through that canvas, and Render wraps both into an image. The widget keeps its own
 * copy of the stock from SetStock and paints that image on each paint event, or a plain white box
 * when no stock is set.
 */
#include "document/dialogs/TEtikettPreview.h"

#include "geometry/QPainterSurface.h"
#include "geometry/TScaleCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

TEtikettPreview::TEtikettPreview(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kBoxSize, kBoxSize);
}

void TEtikettPreview::SetStock(const TEtikett *stock)
{
    m_hasStock = stock != nullptr;
    if (stock)
        m_stock.Assign(*stock);
    update();
}

bool TEtikettPreview::FitSheet(TScaleCanvas &canvas, const TEtikett &stock, int boxSize)
{
    // A landscape stock swaps the page sides, so the fit uses the sheet as it is shown.
    const float pageW = stock.Landscape() ? stock.PageHeight() : stock.PageWidth();
    const float pageH = stock.Landscape() ? stock.PageWidth() : stock.PageHeight();
    // NaN, infinite, zero or negative page sides, or a box under 2 pixels, leave the canvas
    // untouched and nothing is drawn.
    if (!(std::isfinite(pageW) && std::isfinite(pageH) && pageW > 0.0f && pageH > 0.0f) || boxSize < 2)
        return false;
    const float span = float(boxSize - 1);
    // Example: box 150 gives span 149; for a 210 by 297 mm page, scale is 149/297 ≈ 0.502 px/mm,
    // the width uses ≈105.4 px, and the x origin becomes -lround(21.8) = -22.
    const float scale = span / std::max(pageW, pageH);
    canvas.InitForDevice(TCustomScaler::kUnitDevice);
    canvas.SetPixelsPerMMX(scale);
    canvas.SetPixelsPerMMY(scale);
    // The shorter direction centred.
    canvas.SetOriginX(-int(std::lround((span - pageW * scale) / 2.0f)));
    canvas.SetOriginY(-int(std::lround((span - pageH * scale) / 2.0f)));
    return true;
}

void TEtikettPreview::DrawPreview(Surface &surface, const TEtikett &stock, int boxSize)
{
    TBrush white;
    white.style = BrushStyle::Solid;
    white.color = TColor::FromRgb(255, 255, 255);
    surface.FillRect(TRect(0, 0, boxSize, boxSize), white);
    TScaleCanvas canvas(&surface);
    if (FitSheet(canvas, stock, boxSize))
        stock.DrawSheet(canvas);
}

QImage TEtikettPreview::Render(const TEtikett &stock, int boxSize)
{
    QImage image(boxSize, boxSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainterSurface surface(&image, SurfaceTarget::Screen);
        DrawPreview(surface, stock, boxSize);
    }
    return image;
}

void TEtikettPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_hasStock) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // Drawn into a picture first: the shapes draw without antialiasing,
    // pixel for pixel as on any other raster target.
    painter.drawImage(0, 0, Render(m_stock, kBoxSize));
}
