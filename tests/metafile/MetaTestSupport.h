/*
 * Builds byte-exact metafiles in memory for player tests and plays them back. WmfWriter collects
 * 16-bit records through Add, which also tracks the longest one. Only Bytes wraps them in the
 * placeable header, a metafile header with computed sizes and an optional end record. EmfWriter
 * likewise gathers and counts 32-bit records, and its Bytes adds the 88-byte header and an end
 * record, with both counted in the total size and record count. Play loads such bytes into
 * TZKMetaFile and draws them through QPainterSurface onto a new white image.
 */
#pragma once
// Small metafile writers for test input: a placeable WMF from records built
// with the record builder, and an enhanced metafile with a header whose
// reference device makes one frame unit (0.01 mm x 10) one pixel. Plus
// playing onto a white image.
#include "../geometry/SurfaceTestSupport.h"
#include "geometry/QPainterSurface.h"
#include "metafile/TZKMetaFile.h"
#include "metafile/WmfRecords.h"

#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace metatest {

// --- 16-bit records -------------------------------------------------------------
inline QByteArray WmfRec(uint16_t function, std::initializer_list<int> words)
{
    // Each value becomes one signed 16-bit word in the given order, so callers pass parameters in
    // the order the record stores them.
    wmf::RecordBuilder b(function);
    for (int w : words)
        b.i16(w);
    return b.Finish();
}

class WmfWriter {
public:
    // The checksum is taken once here over the header fields set just above, and the header is not
    // changed afterwards. objects becomes the object count in the metafile header.
    WmfWriter(int left, int top, int right, int bottom, int objects = 8, int unitsPerInch = 96)
    {
        m_header.left = static_cast<int16_t>(left);
        m_header.top = static_cast<int16_t>(top);
        m_header.right = static_cast<int16_t>(right);
        m_header.bottom = static_cast<int16_t>(bottom);
        m_header.unitsPerInch = static_cast<uint16_t>(unitsPerInch);
        m_header.UpdateChecksum();
        m_meta.numberOfObjects = static_cast<uint16_t>(objects);
    }
    WmfWriter &Add(const QByteArray &record)
    {
        m_records.append(record);
        // record.size() / 2 is the record length in 16-bit words, so a 10-byte record counts 5.
        // The largest value seen goes into maxRecordWords in Bytes.
        m_maxWords = std::max<uint32_t>(m_maxWords, static_cast<uint32_t>(record.size() / 2));
        return *this;
    }
    WmfWriter &Rec(uint16_t function, std::initializer_list<int> words)
    {
        return Add(WmfRec(function, words));
    }
    // The usual set-up: window origin and extent.
    WmfWriter &Window(int x, int y, int w, int h)
    {
        // Parameters go y first and then x, and height before width: the reverse of this method's
        // own argument order.
        Rec(wmf::META_SETWINDOWORG, {y, x});
        return Rec(wmf::META_SETWINDOWEXT, {h, w});
    }
    WmfWriter &BlackPen(int width = 0)
    {
        // The select index assumes objects take indices 0, 1, 2, and so on in creation order,
        // counted by m_next across every pen and brush helper. The words are style, width and
        // three zero words.
        Rec(wmf::META_CREATEPENINDIRECT, {0, width, 0, 0, 0});
        return Rec(wmf::META_SELECTOBJECT, {m_next++});
    }
    WmfWriter &NullPen()
    {
        Rec(wmf::META_CREATEPENINDIRECT, {5, 0, 0, 0, 0});
        return Rec(wmf::META_SELECTOBJECT, {m_next++});
    }
    // Style 0 solid, 1 null.
    WmfWriter &Brush(int style, uint32_t colorRef = 0)
    {
        // The 32-bit colour value is split into two words with the low half first: 0x00FF0000
        // gives 0x0000 and then 0x00FF.
        Rec(wmf::META_CREATEBRUSHINDIRECT, {style, int(colorRef & 0xFFFF), int(colorRef >> 16), 0});
        return Rec(wmf::META_SELECTOBJECT, {m_next++});
    }
    QByteArray Bytes(bool withEnd = true) const
    {
        // Works on copies of the records and header, so Bytes can be called again after more
        // records are added.
        QByteArray data = m_records;
        if (withEnd)
            data.append(WmfRec(wmf::META_EOF, {}));
        wmf::MetaHeader meta = m_meta;
        // sizeWords counts the metafile header and every record, end record included, in 16-bit
        // words, but not the placeable header put in front.
        meta.sizeWords = static_cast<uint32_t>((wmf::kMetaHeaderBytes + data.size()) / 2);
        // The end record appended above never went through Add, so m_maxWords cannot include it.
        // The floor keeps the maximum at 3 words or more even when no record was added.
        meta.maxRecordWords = std::max<uint32_t>(m_maxWords, 3);
        return m_header.ToBytes() + meta.ToBytes() + data;
    }

private:
    wmf::PlaceableHeader m_header;
    wmf::MetaHeader m_meta;
    QByteArray m_records;
    uint32_t m_maxWords = 0;
    int m_next = 0;
};

// --- enhanced records ---------------------------------------------------------------
inline void PutU32(QByteArray &b, uint32_t v)
{
    char c[4];
    // Every field is written little-endian whatever the host byte order.
    qToLittleEndian<quint32>(v, c);
    b.append(c, 4);
}
inline void PutF32(QByteArray &b, float f)
{
    uint32_t v;
    // memcpy copies the float's bit pattern into the integer without an aliasing cast, so 1.0f is
    // written as its IEEE bits, not as the integer 1.
    std::memcpy(&v, &f, 4);
    PutU32(b, v);
}

inline QByteArray EmfRec(uint32_t type, const QByteArray &payload)
{
    QByteArray r;
    PutU32(r, type);
    // The size covers the 8 bytes of type and size plus the payload, so two values give 16.
    PutU32(r, static_cast<uint32_t>(8 + payload.size()));
    return r + payload;
}
inline QByteArray EmfRec(uint32_t type, std::initializer_list<int32_t> values)
{
    QByteArray p;
    for (int32_t v : values)
        PutU32(p, static_cast<uint32_t>(v));
    return EmfRec(type, p);
}

class EmfWriter {
public:
    // frame in pixels of the reference device (1000 x 1000 pixels on
    // 100 x 100 mm: ten 0.01 mm per pixel).
    EmfWriter(int left, int top, int right, int bottom, int handles = 8)
        : m_frame{left, top, right, bottom}, m_handles(handles)
    {
    }
    EmfWriter &Add(const QByteArray &record)
    {
        m_records.append(record);
        // m_count counts only records added here; Bytes adds 2 for the header and the end record.
        ++m_count;
        return *this;
    }
    EmfWriter &Rec(uint32_t type, std::initializer_list<int32_t> values) { return Add(EmfRec(type, values)); }
    EmfWriter &BlackPen(int index = 1)
    {
        // The first value is the handle slot the pen is created in, and the second record selects
        // that same slot.
        Rec(38, {index, 0, 0, 0, 0});
        return Rec(37, {index});
    }
    // Selects a constant handle value without creating an object first, so no handle slot is used.
    EmfWriter &NullBrush() { return Rec(37, {int32_t(0x80000005u)}); }
    EmfWriter &SetMillimetres(int mmX, int mmY)
    {
        // Only the reference device's millimetre size changes. The frame is still written at ten
        // 0.01 mm per pixel, so any value other than 100 makes frame and device scale disagree.
        m_mmX = mmX, m_mmY = mmY;
        return *this;
    }
    QByteArray Header(uint32_t totalBytes, uint32_t records) const
    {
        QByteArray h;
        PutU32(h, 1);
        PutU32(h, 88);
        // Bounds are in pixels and the frame below is in 0.01 mm. With the 1000-pixel, 100 mm
        // device one pixel is 0.1 mm, so a frame right of 50 is written as 500.
        for (int v : m_frame) // bounds
            PutU32(h, uint32_t(v));
        for (int v : m_frame) // frame in 0.01 mm
            PutU32(h, uint32_t(v * 10));
        PutU32(h, 0x464D4520u);
        PutU32(h, 0x10000);
        PutU32(h, totalBytes);
        PutU32(h, records);
        // The handle count is a 16-bit little-endian field followed by two zero bytes, which keeps
        // the next fields 4-byte aligned.
        h.append(char(m_handles & 0xFF)).append(char(m_handles >> 8)).append(2, '\0');
        PutU32(h, 0); // description
        PutU32(h, 0);
        PutU32(h, 0); // palette entries
        // The reference device size, in pixels and then in millimetres, closes the header at
        // exactly the 88 bytes written as its size.
        PutU32(h, 1000);
        PutU32(h, 1000);
        PutU32(h, uint32_t(m_mmX));
        PutU32(h, uint32_t(m_mmY));
        return h;
    }
    QByteArray Bytes() const
    {
        // The last value, 20, equals this record's own length: 8 bytes plus three 4-byte values.
        const QByteArray eof = EmfRec(14, {0, 16, 20});
        const QByteArray body = m_records + eof;
        // totalBytes is 88 for the header plus the records and the end record. Two added records
        // give a count of m_count + 2 = 4.
        return Header(static_cast<uint32_t>(88 + body.size()), static_cast<uint32_t>(m_count + 2)) + body;
    }

private:
    int m_frame[4];
    int m_handles;
    int m_mmX = 100, m_mmY = 100;
    QByteArray m_records;
    int m_count = 0;
};

// --- playing ---------------------------------------------------------------------------
inline QImage Play(const QByteArray &bytes, const TRect &box, float angle, int w = 100, int h = 100)
{
    // Starts white so that tests can tell ink from background.
    QImage image = surfacetest::WhiteImage(w, h);
    TZKMetaFile mf;
    mf.LoadFromBytes(bytes);
    QPainterSurface surface(&image);
    mf.PlayOn(surface, box, angle);
    surface.End();
    return image;
}

} // namespace metatest
