#include "printing/TExportCanvas.h"

#include <algorithm>
#include <cmath>

TExportCanvas::TExportCanvas(double dpi)
    : m_dpi(std::isfinite(dpi) && dpi >= 1.0 ? dpi : TScaleCanvas::ScreenPpiX())
{
}

TExportCanvas::~TExportCanvas() = default;

void TExportCanvas::Init()
{
    m_canvas.reset();
    m_canvas = std::make_unique<TScaleCanvas>(GetCanvas());
    // The target's own resolution: the printer mapping takes it from the
    // surface (there is no printable-area offset without a printer).
    m_canvas->InitForDevice(TScaleCanvas::kPrinterDevice);
}

void TExportCanvas::StoreSize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
}
