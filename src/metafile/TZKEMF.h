#pragma once
// Enhanced metafiles: a header record (type 1) with the frame in 0.01 mm,
// the signature " EMF" at offset 40, the byte count, the handle count and
// the reference device's size in pixels and millimetres, then records that
// follow one another by their size.
#include "metafile/TCustomZKMetaFile.h"

class QMimeData;

class TZKEMF : public TCustomZKMetaFile {
public:
    static constexpr int kHeaderKeep = 100;

    TZKEMF();
    ~TZKEMF() override;

    TMetaFileKind Kind() const override { return TMetaFileKind::Emf; }
    bool IsEmpty() const override { return m_data.isEmpty(); }
    // "falsches EMF Format" without the header record and signature. The
    // header's byte count is taken only up to the bytes given.
    void LoadFromBytes(const QByteArray &bytes) override;
    QByteArray SaveToBytes() const override { return m_data; }
    // The clipboard's "image/emf" or "image/x-emf" bytes.
    void PasteFromClipboard() override;
    // The same from given clipboard data; "kein MetaFile in der
    // Zwischenablage" when it holds neither format.
    void LoadFromMimeData(const QMimeData *mime);
    void LoadFromHandle(const QByteArray &emfBytes) override;

    using TCustomZKMetaFile::PlayOn;
    void PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle) override;

    int HandleCount() const { return m_handles; }

private:
    QByteArray m_header; // the header's first 100 bytes (fewer when it is shorter)
    QByteArray m_data;
    int m_handles = 0;
};
