#pragma once
// The picture figure: a raster picture (turned in quarter turns only) or a
// vector picture (a metafile, drawn at any angle) in a box. The fill, pen and
// margins of the rectangle base are kept and saved but not drawn.
//
// A stored picture that its decoder does not accept keeps its flag and bytes:
// it is drawn as the box with both diagonals, has the size 0 x 0, is written
// back unchanged and copied along.
#include "catalogue/TCDVRotate90DIB.h"
#include "figures/TRechteck.h"

#include <QByteArray>
#include <QImage>
#include <memory>

class TZKMetaFile;

class TBild32 : public TRechteck {
public:
    static constexpr int kTypeTag = 12;
    static constexpr const char *kCannotReadKey =
        "IDS_CANNOTREADPICT"; // "Grafik konnte nicht geladen werden"

    explicit TBild32(ViewContext *owner);
    ~TBild32() override;

    // Loads a picture file: a metafile when its bytes are one (the placeable
    // key or the enhanced signature), else a raster picture. On failure the
    // message "Grafik konnte nicht geladen werden", false, and the figure
    // keeps the picture it had.
    bool LoadFromFile(const QString &fileName);
    // A raster picture without a file (pasted, converted).
    void SetBitmap(const QImage &image);
    // A raster picture from a picture file's bytes (a pasted PNG), kept as
    // they came with the extension (including the dot). False, and the
    // picture unchanged, when no reader takes them.
    bool SetBitmapFile(const QByteArray &extension, const QByteArray &bytes);
    // A copy of a metafile as the vector picture.
    void SetMetafile(const TZKMetaFile &metafile);
    // The box shrinks to the picture's proportions within its current size.
    void FitAspect();
    // A new picture: centred on the label shown shownWidth x shownHeight
    // millimetres, in kLabelShare of its width and height, then FitAspect.
    void PlaceOnLabel(double shownWidth, double shownHeight);
    // The share of the label's width and height a new or pasted picture fills.
    static constexpr double kLabelShare = 0.9;

    bool IsBitmap() const { return m_isBitmap != 0; }
    // A picture that draws (not empty, not unreadable).
    bool HasPicture() const;
    // The picture's own size (pixels, or the metafile's units); 0 x 0 for an
    // empty or unreadable picture.
    int PictureWidth() const;
    int PictureHeight() const;
    const TCDVRotate90DIB &Bitmap() const { return m_bitmap; }
    const TZKMetaFile &Metafile() const { return *m_metafile; }
    // The picture field's bytes as saved.
    QByteArray PictureBytes() const;
    // Takes the picture fields as stored: the flag and the bytes (a stream
    // image for a raster picture, metafile bytes for a vector one).
    void SetPictureField(int32_t isBitmap, const QByteArray &bytes);

    void CreateTracker() override;
    void UpdateTracker() override;
    bool HitTest(const QPoint &point) override;
    // Raster pictures take quarter turns only: the delta, brought into
    // [0, 360) and rounded, is applied when it is 0, 90, 180 or 270.
    void RotateBy(double delta) override;
    void TrackChanged(const TGeometryRecord &g) override;
    void TrackFeedback(const TGeometryRecord &g, bool &handled) override;
    bool EditProperties() override;
    TPositionDialogData PositionDialogRequest() const override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure &other) override;
    void SaveFields(TTypedFieldWriter &out) const override;
    void LoadFields(TTypedFieldReader &in) override;
    bool CanRotateFreely() const override { return !IsBitmap(); }

protected:
    // Draws the picture (or the crossed box) where the box is drawn.
    void PaintFigure(TScaleCanvas &canvas) override;

private:
    // The angle a raster picture may take: the nearest quarter turn.
    static double QuarterTurn(double angle);

    int32_t m_isBitmap = 1;
    TCDVRotate90DIB m_bitmap;
    std::unique_ptr<TZKMetaFile> m_metafile;
    // Metafile bytes the decoder refused, kept as they came.
    QByteArray m_unreadableMetafile;
};

// The crossed box of a picture that cannot be drawn: the figure's turned box
// with both diagonals, in black.
void DrawCrossedBox(TScaleCanvas &canvas, const TRechteck &figure);
