#pragma once
// Windows metafiles drawn at any angle. The decoders read the records
// themselves and re-issue each drawing operation on a Surface with
// transformed coordinates: every point goes from the picture's logical
// coordinates into a destination box and is turned about the box centre;
// rectangles, ellipses, rounded rectangles, arcs, pies and chords become
// polygons or Bézier paths; fonts get their escapement reduced by the angle.
//
// TCustomZKMetaFile holds the mapping state the records change (window and
// viewport, mapping mode, scale factors, world transform) and the transforms
// built from it; TZKWMF and TZKEMF read their formats; TZKMetaFile is the
// facade the rest of the program uses.
#include "geometry/FloatMatrix.h"
#include "geometry/GdiTypes.h"

#include <QByteArray>
#include <QString>

class QIODevice;
class Surface;
class TByteReader;
class TByteWriter;
class TScaleCanvas;

enum class TMetaFileKind { None, Wmf, Emf };

// The mapping state of one playback, in the order the decoders keep it.
struct TMetaMapping {
    float angle = 0.0f; // degrees, clockwise as figure angles
    TRect box;          // destination box, device pixels
    TRect frame;        // picture frame in the picture's units
    int graphicsMode = 1;
    int windowExtX = 1, windowExtY = 1;
    int windowOrgX = 0, windowOrgY = 0;
    int viewportExtX = 1, viewportExtY = 1;
    int viewportOrgX = 0, viewportOrgY = 0;
    int mapMode = 8; // MM_ANISOTROPIC
    float windowScaleX = 1.0f, windowScaleY = 1.0f;
    float viewportScaleX = 1.0f, viewportScaleY = 1.0f;
    TFloatMatrix world = kIdentityMatrix;

    // Computed by BuildTransforms.
    TFloatMatrix pointTransform = kIdentityMatrix;
    TFloatMatrix unrotatedTransform = kIdentityMatrix;
    TFloatMatrix sizeTransform = kIdentityMatrix;
    // The frame to the turned box, and the turn about the box centre alone.
    TFloatMatrix frameTransform = kIdentityMatrix;
    TFloatMatrix rotation = kIdentityMatrix;

    void Reset();
    // Logical coordinates to the frame, the frame to the box, the box turned
    // about its centre. The world transform comes first (the enhanced
    // format's shapes all go through it). A zero frame leaves the transforms
    // as they are; Drawable() says so. False when a transform came out
    // non-finite (the caller puts the state back).
    bool BuildTransforms();
    // False while the frame has no width or height: nothing is drawn.
    bool Drawable() const { return frame.right != frame.left && frame.bottom != frame.top; }
    // The size scales (absolute) of the unrotated transform along x and y.
    float SizeX() const;
    float SizeY() const;
};

class TCustomZKMetaFile {
public:
    TCustomZKMetaFile();
    virtual ~TCustomZKMetaFile();
    TCustomZKMetaFile(const TCustomZKMetaFile &) = delete;
    TCustomZKMetaFile &operator=(const TCustomZKMetaFile &) = delete;

    // Picture size in its own units (the frame); 1 when empty.
    virtual int Height() const;
    virtual int Width() const;
    virtual TMetaFileKind Kind() const { return TMetaFileKind::None; }
    // The picture frame in the picture's units (a placeable file's bounding
    // box, an enhanced file's frame in reference pixels).
    virtual TRect Frame() const { return m_frame; }
    virtual bool IsEmpty() const { return true; }

    // Loads count bytes from the stream's current position. Damaged data
    // throws ERavelinError with "falsches WMF Format" or "falsches EMF
    // Format"; bytes missing from the stream are a read error.
    virtual void LoadFromBytes(const QByteArray &bytes);
    void LoadFromStream(QIODevice &stream, qint64 count);
    void LoadFromStream(TByteReader &stream, qsizetype count);
    // Exactly the bytes loaded (a placeable file's 22-byte header and its
    // data; an enhanced file's data).
    virtual QByteArray SaveToBytes() const;
    void SaveToStream(QIODevice &stream) const;
    void SaveToStream(TByteWriter &stream) const;
    void LoadFromFile(const QString &name);
    void SaveToFile(const QString &name) const;

    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    // The bytes of an enhanced metafile (the clipboard's form).
    virtual void LoadFromHandle(const QByteArray &emfBytes);

    // Draws the picture into the box centred at (centerX, centerY) with the
    // given size in device pixels, turned by angle degrees (clockwise).
    virtual void PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle);
    // The same for a box given by its edges, or on a scaled canvas's surface.
    void PlayOn(Surface &surface, const TRect &box, float angle);
    void PlayOn(TScaleCanvas &canvas, const TRect &box, float angle);

    const TMetaMapping &Mapping() const { return m_mapping; }

protected:
    // Step 1 of every playback: the mapping reset and the destination box.
    void StartMapping(int centerX, int centerY, int width, int height, float angle);

    TRect m_frame; // set on loading
    TMetaMapping m_mapping;
};
