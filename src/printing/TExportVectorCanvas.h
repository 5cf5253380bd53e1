#pragma once
// Export into SVG (QSvgGenerator) and PDF (QPdfWriter) for ravelin-batch.
// Both are sized in millimetres (the label's size): the device has that many
// pixels at the canvas's resolution, and the SVG's width and height and the
// PDF's page are that size. The document is built in memory and written in
// one go by SaveToFile, which ends the painting.
#include "geometry/QPainterSurface.h"
#include "printing/TExportCanvas.h"

#include <QBuffer>
#include <QSizeF>

class QPdfWriter;
class QSvgGenerator;

class TExportVectorCanvas : public TExportCanvas {
public:
    ~TExportVectorCanvas() override;

    Surface *GetCanvas() const override { return m_surface.get(); }
    // Pixels at the canvas's resolution; the size in millimetres follows.
    void SetSize(int width, int height) override;
    // The size in millimetres; the pixels are rounded from it.
    void SetSizeMM(const QSizeF &mm);
    QSizeF SizeMM() const { return m_mm; }
    bool SaveToFile(const QString &fileName, QString *error = nullptr) override;
    // Ends the painting and gives the document's bytes.
    QByteArray Finish();

protected:
    explicit TExportVectorCanvas(double dpi);
    // Creates the paint device on buffer for the current size.
    virtual void OpenDevice(QBuffer &buffer) = 0;
    virtual QPaintDevice *Device() const = 0;
    virtual void CloseDevice() = 0;
    // Ends the painter; the subclasses call it before their device goes.
    void CloseSurface() { m_surface.reset(); }

private:
    void Open();

    QSizeF m_mm;
    QBuffer m_buffer;
    std::unique_ptr<QPainterSurface> m_surface;
};

class TExportSVGCanvas : public TExportVectorCanvas {
public:
    explicit TExportSVGCanvas(double dpi = 0.0);
    ~TExportSVGCanvas() override;

protected:
    void OpenDevice(QBuffer &buffer) override;
    QPaintDevice *Device() const override;
    void CloseDevice() override;

private:
    std::unique_ptr<QSvgGenerator> m_svg;
};

class TExportPDFCanvas : public TExportVectorCanvas {
public:
    explicit TExportPDFCanvas(double dpi = 0.0);
    ~TExportPDFCanvas() override;

protected:
    void OpenDevice(QBuffer &buffer) override;
    QPaintDevice *Device() const override;
    void CloseDevice() override;

private:
    std::unique_ptr<QPdfWriter> m_pdf;
};
