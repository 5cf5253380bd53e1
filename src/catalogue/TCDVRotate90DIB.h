#pragma once
// The raster picture of a picture figure: the bytes of the file it came from
// (so a document keeps that file, not a converted bitmap), the picture
// decoded from them and turned in quarter turns on demand, and the caches it
// is drawn from.
//
// Stream image (the document's picture field and the clipboard):
//   int32 L (little-endian), the extension with its dot (L bytes, for
//   example ".jpg"), then the picture file byte for byte; ".bmp" and a
//   Windows bitmap file for pictures without a file of their own.
//
// Pictures are decoded from memory by their content; nothing is written to
// the temporary folder. A stream image no reader accepts (or whose length L
// does not fit the bytes) is kept as it came and written back unchanged; the
// picture counts as unreadable (Width and Height 0). An empty stream image
// is an empty picture.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class TByteWriter;
class TScaleCanvas;

class TCDVRotate90DIB {
public:
    TCDVRotate90DIB() = default;
    TCDVRotate90DIB(const TCDVRotate90DIB &other) { Assign(other); }
    TCDVRotate90DIB &operator=(const TCDVRotate90DIB &other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    // Reads the file into memory and decodes it; the file's bytes are kept
    // with its extension. False (and an empty object) when the file cannot
    // be read, is beyond the allocation limit or no reader accepts it.
    bool LoadFromFile(const QString &fileName);
    // Takes the picture file's bytes with their extension (including the
    // dot) as LoadFromFile would. False when they cannot be decoded; the
    // bytes are kept all the same (unreadable picture).
    bool LoadFromBytes(const QByteArray &extension, const QByteArray &bytes);
    // Reads a whole stream image (see above). False when it is damaged or
    // cannot be decoded; then its bytes are kept and written back unchanged.
    // An empty stream image gives an empty picture (true).
    bool LoadFromStream(const QByteArray &streamImage);
    // The stream image: the kept bytes unchanged, or ".bmp" and a bitmap of
    // the picture at orientation 0; empty for an empty picture.
    QByteArray StreamImage() const;
    void SaveToStream(TByteWriter &out) const;

    // An equal copy of other (pictures are shared until one is changed).
    void Assign(const TCDVRotate90DIB &other);
    // Takes a picture without a file (pasted, converted): orientation 0, no
    // bytes; transparent parts go on white.
    void SetDIB(const QImage &image);
    // Draws the picture turned clockwise by angle (degrees; only quarter
    // turns draw, others draw nothing) into the box of the given centre and
    // size in millimetres, the box's sides swapped at 90 and 270 degrees.
    // The picture is turned only when the angle differs from the last one.
    void Draw(TScaleCanvas &canvas, double angle, float centreX, float centreY, float width, float height);

    // Size in pixels as loaded (unchanged by turning); 0 without a picture.
    int Width() const { return m_size.width(); }
    int Height() const { return m_size.height(); }
    // Bits per pixel as loaded; 0 without a picture.
    int Depth() const { return m_depth; }
    void Clear();

    bool HasPicture() const { return !m_picture.isNull(); }
    // Bytes kept that no reader accepted.
    bool IsUnreadable() const { return m_picture.isNull() && !m_unreadable.isEmpty(); }
    bool IsEmpty() const { return m_picture.isNull() && m_unreadable.isEmpty(); }
    // The angle (0, 90, 180, 270) the picture was last drawn at.
    int Orientation() const { return m_orientation; }
    // The picture turned by the orientation (turned when first asked for).
    const QImage &Picture() const;
    // The picture at orientation 0.
    const QImage &Upright() const { return m_picture; }
    // The extension and file bytes kept (empty for pictures without a file).
    const QByteArray &Extension() const { return m_extension; }
    const QByteArray &FileBytes() const { return m_bytes; }

    // The screen cache and the print cache, for tests and benchmarks.
    const QImage &ScreenCache() const { return m_screenCache; }
    const QImage &PrintCache() const { return m_printCache; }

    // Quarter turns of a picture: clockwise by degrees (a multiple of 90);
    // the same pixels, format and palette as QImage::transformed gives.
    static QImage Turned(const QImage &image, int degrees);

private:
    void TakePicture(const QImage &image);
    void TurnTo(int orientation);
    void DrawScreen(TScaleCanvas &canvas, const QRect &box);
    void DrawPrint(TScaleCanvas &canvas, const QRect &box);

    QByteArray m_extension;  // with the dot, as stored
    QByteArray m_bytes;      // the picture file
    QByteArray m_unreadable; // a whole stream image no reader accepted
    // The picture is kept at orientation 0; only what is drawn is turned:
    // the small screen copy at once, the whole picture when print needs it.
    QImage m_picture;
    mutable QImage m_turned; // m_picture turned by m_turnedOrientation
    mutable int m_turnedOrientation = 0;
    QSize m_size{0, 0};
    int m_depth = 0;
    int m_orientation = 0;

    // The screen copy: m_picture reduced (m_screenBase, unturned), turned.
    QImage m_screenBase;
    QImage m_screenCache;
    bool m_screenStale = true;
    QImage m_printCache;
    QSize m_printCacheSize;
    int m_printCacheOrientation = -1;
};
