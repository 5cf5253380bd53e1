/*
 * Implements the base of the metafile classes: the mapping transforms built from the state the
 * records set, the picture size taken from the frame, and stream and file loading and saving,
 * which all funnel into LoadFromBytes and SaveToBytes; in this class those two do nothing. A
 * playback begins with StartMapping, which resets the mapping and sets the destination box. After
 * that, BuildTransforms turns the current state into the point, unrotated, frame, turn and size
 * matrices. The box and canvas PlayOn overloads convert to the centre-and-size form and forward to
 * the virtual one.
 */
#include "metafile/TCustomZKMetaFile.h"

#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "geometry/Surface.h"
#include "geometry/TScaleCanvas.h"
#include "metafile/MetaFileMessages.h"
#include "services/FileAccess.h"

#include <QFile>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {

// True when no entry is NaN or infinite; a zero window extent, for example, makes the anisotropic
// scale infinite.
bool Finite(const TFloatMatrix &m)
{
    return std::all_of(m.m.begin(), m.m.end(), [](float v) { return std::isfinite(v); });
}

} // namespace

void TMetaMapping::Reset()
{
    *this = TMetaMapping();
}

bool TMetaMapping::BuildTransforms()
{
    // A zero-width or zero-height frame would divide by zero below, so the old transforms stay and
    // success is reported.
    if (!Drawable())
        return true;
    // Frame to box; a copy before the turn.
    TFloatMatrix frameToBox = kIdentityMatrix;
    Translate(frameToBox, -float(frame.left), -float(frame.top));
    Scale(frameToBox, float(box.right - box.left) / float(frame.right - frame.left),
          float(box.bottom - box.top) / float(frame.bottom - frame.top));
    Translate(frameToBox, float(box.left), float(box.top));
    // Kept before the turn, so sizes and axis checks ignore the box rotation.
    const TFloatMatrix unrotatedFrame = frameToBox;
    TFloatMatrix turn = kIdentityMatrix;
    if (angle != 0.0f) {
        // The turn pivots on the box centre: a box from (0,0) to (100,50) turns about (50,25).
        const float cx = (float(box.left) + float(box.right)) / 2.0f;
        const float cy = (float(box.top) + float(box.bottom)) / 2.0f;
        Translate(turn, -cx, -cy);
        RotateMatrix(turn, angle);
        Translate(turn, cx, cy);
        frameToBox = Multiply(turn, frameToBox);
    }

    // Logical coordinates to the frame: the world transform, the window
    // origin, the extents (the anisotropic mode only) and the viewport
    // origin, as GDI maps them.
    TFloatMatrix logical = world;
    Translate(logical, -float(windowOrgX), -float(windowOrgY));
    // Only this mode scales by viewport over window extents. Example: viewportExtX 200 and
    // windowExtX 100, with both scales 1, give an x factor of 2.
    if (mapMode == 8) {
        Scale(logical, float(double(viewportExtX) * viewportScaleX / (double(windowExtX) * windowScaleX)),
              float(double(viewportExtY) * viewportScaleY / (double(windowExtY) * windowScaleY)));
    }
    Translate(logical, float(viewportOrgX), float(viewportOrgY));

    const TFloatMatrix point = Multiply(frameToBox, logical);
    const TFloatMatrix unrotated = Multiply(unrotatedFrame, logical);
    // Nothing is stored unless all three are finite, so a failure leaves the previous transforms
    // in place.
    if (!Finite(point) || !Finite(unrotated) || !Finite(frameToBox))
        return false;
    pointTransform = point;
    unrotatedTransform = unrotated;
    frameTransform = frameToBox;
    rotation = turn;
    sizeTransform = kIdentityMatrix;
    // sizeTransform scales lengths only, by the magnitudes of the unrotated transform's axes.
    Scale(sizeTransform, SizeX(), SizeY());
    return true;
}

float TMetaMapping::SizeX() const
{
    // The hypot of entries 0 and 3 is never negative, so a mirrored mapping with an x factor of -2
    // still gives 2.
    return std::hypot(unrotatedTransform.m[0], unrotatedTransform.m[3]);
}

float TMetaMapping::SizeY() const
{
    return std::hypot(unrotatedTransform.m[1], unrotatedTransform.m[4]);
}

TCustomZKMetaFile::TCustomZKMetaFile() = default;
TCustomZKMetaFile::~TCustomZKMetaFile() = default;

int TCustomZKMetaFile::Height() const
{
    if (IsEmpty())
        return 1;
    const TRect f = Frame();
    // Taken in 64 bits so a frame wider than INT32_MAX cannot overflow; abs and max turn a
    // reversed or zero frame into at least 1.
    return std::max(1, static_cast<int>(std::min<int64_t>(std::abs(int64_t(f.bottom) - f.top), INT32_MAX)));
}

int TCustomZKMetaFile::Width() const
{
    if (IsEmpty())
        return 1;
    const TRect f = Frame();
    return std::max(1, static_cast<int>(std::min<int64_t>(std::abs(int64_t(f.right) - f.left), INT32_MAX)));
}

void TCustomZKMetaFile::LoadFromBytes(const QByteArray &) {}

QByteArray TCustomZKMetaFile::SaveToBytes() const
{
    return {};
}

void TCustomZKMetaFile::LoadFromStream(QIODevice &stream, qint64 count)
{
    // A negative count reads nothing instead of reaching read.
    LoadFromBytes(stream.read(std::max<qint64>(0, count)));
}

void TCustomZKMetaFile::LoadFromStream(TByteReader &stream, qsizetype count)
{
    // The count is clamped to 0 through the bytes the reader still holds.
    LoadFromBytes(stream.ReadBytes(std::clamp<qsizetype>(count, 0, stream.Remaining())));
}

void TCustomZKMetaFile::SaveToStream(QIODevice &stream) const
{
    const QByteArray bytes = SaveToBytes();
    // A short write throws with the device's error text.
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(stream.errorString());
}

void TCustomZKMetaFile::SaveToStream(TByteWriter &stream) const
{
    stream.WriteBytes(SaveToBytes());
}

void TCustomZKMetaFile::LoadFromFile(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw ERavelinError(MetaFileMessages::CannotRead(name));
    // The whole file, from its start.
    LoadFromStream(file, file.size());
}

void TCustomZKMetaFile::SaveToFile(const QString &name) const
{
    // A failed write throws EWriteError naming the file.
    if (!FileAccess::WriteFileAtomically(name, SaveToBytes()))
        throw EWriteError(MetaFileMessages::CannotSave(name));
}

void TCustomZKMetaFile::CopyToClipboard() {}

void TCustomZKMetaFile::PasteFromClipboard() {}

void TCustomZKMetaFile::LoadFromHandle(const QByteArray &) {}

void TCustomZKMetaFile::PlayOn(Surface &, int, int, int, int, float) {}

void TCustomZKMetaFile::PlayOn(Surface &surface, const TRect &box, float angle)
{
    const int64_t w = int64_t(box.right) - box.left;
    const int64_t h = int64_t(box.bottom) - box.top;
    // Centre and size are computed in 64 bits, then clamped into int. Example: box
    // (10,20)-(110,70) gives centre (60,45), width 100 and height 50.
    PlayOn(surface, static_cast<int>(box.left + w / 2), static_cast<int>(box.top + h / 2),
           static_cast<int>(std::clamp<int64_t>(w, INT32_MIN, INT32_MAX)),
           static_cast<int>(std::clamp<int64_t>(h, INT32_MIN, INT32_MAX)), angle);
}

void TCustomZKMetaFile::PlayOn(TScaleCanvas &canvas, const TRect &box, float angle)
{
    PlayOn(*canvas.GetSurface(), box, angle);
}

void TCustomZKMetaFile::StartMapping(int centerX, int centerY, int width, int height, float angle)
{
    m_mapping.Reset();
    // A NaN or infinite angle would make every transform non-finite, so it counts as zero.
    m_mapping.angle = std::isfinite(angle) ? angle : 0.0f;
    // Integer halving drops an odd pixel: width 101 gives a box 100 wide.
    const int hw = width / 2;
    const int hh = height / 2;
    m_mapping.box = TRect(centerX - hw, centerY - hh, centerX + hw, centerY + hh);
}
