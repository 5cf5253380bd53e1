#pragma once
// The metafile the rest of the program uses: it holds one decoder (a
// placeable WMF or an enhanced metafile, chosen by the content) and forwards
// every operation to it. Without a decoder it is empty, 1 by 1, and draws
// nothing.
#include "metafile/TCustomZKMetaFile.h"

#include <memory>

class QMimeData;

class TZKMetaFile : public TCustomZKMetaFile {
public:
    TZKMetaFile();
    ~TZKMetaFile() override;

    int Height() const override;
    int Width() const override;
    TMetaFileKind Kind() const override;
    TRect Frame() const override;
    bool IsEmpty() const override;

    // An enhanced metafile when more than 100 bytes are given, the first
    // 32-bit word is 1 and the word at offset 40 is " EMF"; a placeable WMF
    // otherwise. The old decoder is dropped first, so a failed load leaves
    // the metafile empty.
    void LoadFromBytes(const QByteArray &bytes) override;
    QByteArray SaveToBytes() const override;
    // The program's own pictures: the resource ":/wmf/<name>.wmf".
    void LoadFromResource(const QString &name);
    // A decoder of the same kind loaded from a copy of the other's bytes.
    void Assign(const TZKMetaFile &other);

    void CopyToClipboard() override;
    // The clipboard's enhanced metafile ("image/emf" or "image/x-emf");
    // "kein MetaFile in der Zwischenablage" when it holds none.
    void PasteFromClipboard() override;
    // The same from given clipboard data.
    void PasteFromMimeData(const QMimeData *mime);
    void LoadFromHandle(const QByteArray &emfBytes) override;

    using TCustomZKMetaFile::PlayOn;
    void PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle) override;

    const TCustomZKMetaFile *Decoder() const { return m_decoder.get(); }

private:
    std::unique_ptr<TCustomZKMetaFile> m_decoder;
};
