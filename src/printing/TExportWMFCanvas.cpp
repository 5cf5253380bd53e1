/*
 * Records figures into a TWMFRecorder that also serves as the canvas's surface. SetSize resizes
 * the recorder and rebuilds the scaled canvas; saving writes the recording, then clears it.
 */
#include "printing/TExportWMFCanvas.h"

TExportWMFCanvas::TExportWMFCanvas(double dpi) : TExportCanvas(dpi)
{
    m_recorder = std::make_unique<TWMFRecorder>(Dpi());
    Init();
}

TExportWMFCanvas::~TExportWMFCanvas() = default;

void TExportWMFCanvas::SetSize(int width, int height)
{
    StoreSize(width, height);
    m_recorder->SetSize(QSize(Width(), Height()));
    Init();
}

bool TExportWMFCanvas::SaveToFile(const QString &fileName, QString *error)
{
    const bool ok = m_recorder->SaveToFile(fileName, error);
    m_recorder->Clear();
    return ok;
}
