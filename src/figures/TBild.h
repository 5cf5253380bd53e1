#pragma once
// The older picture figure: a Windows bitmap or a metafile drawn unrotated
// into its box. Documents that hold it have it replaced by a TBild32 when
// they are read (ConvertBildToBild32); it is read, drawn and converted, and
// written back when a conversion is not wanted (clipboard round trips).
//
// Bytes its decoder does not accept are kept and written back unchanged; the
// figure then draws as the box with both diagonals.
#include "figures/TRechteck.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class TZKMetaFile;

class TBild : public TRechteck {
public:
    static constexpr int kTypeTag = 5;

    explicit TBild(ViewContext *owner);
    ~TBild() override;

    bool IsBitmap() const { return m_isBitmap != 0; }
    // The decoded bitmap (null for a metafile or an unreadable picture).
    const QImage &Bitmap() const { return m_bitmap; }
    const TZKMetaFile &Metafile() const { return *m_metafile; }
    bool HasPicture() const;
    // The picture field's bytes as read (or as set).
    const QByteArray &PictureBytes() const { return m_bytes; }
    // Sets the picture from a field's bytes: a bitmap file (isBitmap) or a
    // metafile.
    void SetPictureBytes(bool isBitmap, const QByteArray &bytes);

    void CreateTracker() override;
    void UpdateTracker() override;
    void Draw() override;
    void DrawExport(TScaleCanvas &target) override;
    void Print(TScaleCanvas &canvas) override;
    void PrintClipped(TScaleCanvas &canvas) override;
    bool HitTest(const QPoint &point) override;
    void RotateBy(double delta) override;
    void TrackFeedback(const TGeometryRecord &g, bool &handled) override;
    bool EditProperties() override;
    TPositionDialogData PositionDialogRequest() const override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    bool CanRotateFreely() const override { return false; }

private:
    // The unrotated box in the canvas's pixels.
    TRect Box(const TScaleCanvas &canvas) const;
    void PaintPicture(TScaleCanvas &canvas, bool printing);

    int32_t m_isBitmap = 1;
    QByteArray m_bytes;
    QImage m_bitmap;
    std::unique_ptr<TZKMetaFile> m_metafile;
};

// The successor of an older picture figure: a TBild32 with its centre, size
// and angle; a bitmap becomes the raster picture (24-bit), a metafile the
// vector picture. A bitmap that cannot be decoded becomes ".bmp" with its
// bytes unchanged; a metafile that cannot be decoded keeps its bytes.
// Figures of other classes come back as they are.
std::unique_ptr<TFigure> ConvertBildToBild32(std::unique_ptr<TFigure> figure);

// Registers the picture kinds (TBild 8, TBild32 16) in the kind table, once.
void RegisterPictureFigureKinds();
