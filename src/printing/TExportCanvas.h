#pragma once
// Export surfaces: a scaled canvas (TScaleCanvas) over a target that is not
// the screen or the printer, so figures paint themselves into a picture file
// with the same code. The canvas maps millimetres at the target's own
// resolution (the screen's by default, as the editor shows the figures).
//
// The target's size is set with SetSize; it re-creates what the target
// needs, so a canvas set up before SetSize (to measure bounds) is set up
// anew afterwards: callers set origins and offsets after SetSize.
#include "geometry/Surface.h"
#include "geometry/TScaleCanvas.h"

#include <QString>
#include <memory>

class TExportCanvas {
public:
    virtual ~TExportCanvas();
    TExportCanvas(const TExportCanvas &) = delete;
    TExportCanvas &operator=(const TExportCanvas &) = delete;

    // The scaled canvas the figures paint on.
    TScaleCanvas &Canvas() const { return *m_canvas; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    double Dpi() const { return m_dpi; }

    // The surface the canvas draws on.
    virtual Surface *GetCanvas() const = 0;
    // The picture's size in pixels.
    virtual void SetSize(int width, int height) = 0;
    // Writes the picture; false with error set when it could not be written.
    virtual bool SaveToFile(const QString &fileName, QString *error = nullptr) = 0;

protected:
    // dpi: pixels per inch of the target; not finite or below 1: the screen's.
    explicit TExportCanvas(double dpi);
    // (Re)creates the scaled canvas on GetCanvas(), mapping millimetres at the
    // target's resolution.
    void Init();
    void StoreSize(int width, int height);

private:
    double m_dpi;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<TScaleCanvas> m_canvas;
};
