#pragma once
// Placeable Windows metafiles: a 22-byte header (key 0x9AC6CDD7, bounding
// box, units per inch, checksum), the standard 18-byte header and the
// records, each with its size in 16-bit words and its function number.
#include "metafile/TCustomZKMetaFile.h"

#include <cstdint>

class TZKWMF : public TCustomZKMetaFile {
public:
    static constexpr int kPlaceableHeaderSize = 22;

    TZKWMF();
    ~TZKWMF() override;

    TMetaFileKind Kind() const override { return TMetaFileKind::Wmf; }
    bool IsEmpty() const override { return m_header.isEmpty(); }
    // "falsches WMF Format" without the key, with a wrong checksum or with
    // less than both headers.
    void LoadFromBytes(const QByteArray &bytes) override;
    QByteArray SaveToBytes() const override { return m_header + m_data; }
    // Shows "TZKWMF.CopyToClipboard noch nicht implementiert".
    void CopyToClipboard() override;

    using TCustomZKMetaFile::PlayOn;
    void PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle) override;

    // Units per inch of the placeable header.
    int UnitsPerInch() const { return m_unitsPerInch; }
    // The exclusive or of the ten 16-bit words before the checksum.
    static uint16_t Checksum(const char *header);

private:
    QByteArray m_header; // the 22 bytes
    QByteArray m_data;   // standard header and records
    int m_unitsPerInch = 0;
    int m_objectCount = 0; // from the standard header
};
