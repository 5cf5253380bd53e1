#pragma once
// Export into SVG (QSvgGenerator) and PDF (QPdfWriter) for ravelin-batch.
// Both are sized in millimetres (the label's size): the device has that many
// pixels at the canvas's resolution, and the SVG's width and height and the
// PDF's page are that size. The document is built in memory and written in
// one go by SaveToFile, which ends the painting.
//
// The SVG generator drops the painter's clip. Pictures drawn under a clip
// (gradient and picture fills of ellipses, turned rectangles, ring areas)
// would show their whole rectangle, so the SVG canvas notes each picture's
// clip and Finish wraps that picture's element in a clip path of the same
// outline.
#include "geometry/QPainterSurface.h"
#include "printing/TExportCanvas.h"

#include <QBuffer>
#include <QPainterPath>
#include <QSizeF>
#include <memory>
#include <vector>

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
    // The surface on the device (a plain QPainterSurface unless a device
    // needs more).
    virtual std::unique_ptr<QPainterSurface> MakeSurface(QPaintDevice *device);
    // The document's bytes once the painting has ended.
    virtual QByteArray Finished(const QByteArray &bytes) { return bytes; }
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

    // The clip of one picture: the n-th <image> element of the document
    // (from 0) and its outline in the coordinates the element is drawn in.
    struct PictureClip {
        int image = 0;
        QPainterPath outline;
    };
    // Wraps each clipped picture of svg in a group clipped to its outline.
    static QByteArray AddClipPaths(const QByteArray &svg, const std::vector<PictureClip> &clips);

protected:
    void OpenDevice(QBuffer &buffer) override;
    QPaintDevice *Device() const override;
    void CloseDevice() override;
    std::unique_ptr<QPainterSurface> MakeSurface(QPaintDevice *device) override;
    QByteArray Finished(const QByteArray &bytes) override;

private:
    std::unique_ptr<QSvgGenerator> m_svg;
    std::vector<PictureClip> m_clips;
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
