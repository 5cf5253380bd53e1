#pragma once
// Export into a placeable Windows metafile through TWMFRecorder.
#include "metafile/TWMFRecorder.h"
#include "printing/TExportCanvas.h"

#include <QByteArray>

class TExportWMFCanvas : public TExportCanvas {
public:
    explicit TExportWMFCanvas(double dpi = 0.0);
    ~TExportWMFCanvas() override;

    TWMFRecorder &Recorder() const { return *m_recorder; }
    // The metafile recorded so far.
    QByteArray MetafileBytes() const { return m_recorder->MetafileBytes(); }

    Surface *GetCanvas() const override { return m_recorder.get(); }
    // The metafile's bounding box (0, 0, width, height).
    void SetSize(int width, int height) override;
    // Writes the metafile and starts an empty recording (the size stays).
    bool SaveToFile(const QString &fileName, QString *error = nullptr) override;

private:
    std::unique_ptr<TWMFRecorder> m_recorder;
};
