/*
 * Holds one owned decoder and picks it by content: LoadFromBytes checks for an enhanced metafile
 * and otherwise uses the placeable WMF decoder, while the clipboard, MIME and handle loaders
 * always build the enhanced one. Each loader resets the held decoder first and stores the new one
 * only after its load returns, so a load that throws leaves no decoder. Every query and drawing
 * call is forwarded to the decoder, with fixed fallbacks when none is held.
 */
#include "metafile/TZKMetaFile.h"

#include "core/Errors.h"
#include "metafile/MetaFileMessages.h"
#include "metafile/TZKEMF.h"
#include "metafile/TZKWMF.h"

#include <QFile>
#include <QtEndian>

TZKMetaFile::TZKMetaFile() = default;
TZKMetaFile::~TZKMetaFile() = default;

int TZKMetaFile::Height() const
{
    return m_decoder ? m_decoder->Height() : 1;
}

int TZKMetaFile::Width() const
{
    return m_decoder ? m_decoder->Width() : 1;
}

TMetaFileKind TZKMetaFile::Kind() const
{
    return m_decoder ? m_decoder->Kind() : TMetaFileKind::None;
}

TRect TZKMetaFile::Frame() const
{
    return m_decoder ? m_decoder->Frame() : TRect();
}

bool TZKMetaFile::IsEmpty() const
{
    return !m_decoder || m_decoder->IsEmpty();
}

void TZKMetaFile::LoadFromBytes(const QByteArray &bytes)
{
    m_decoder.reset();
    std::unique_ptr<TCustomZKMetaFile> decoder;
    // The size test keeps both 32-bit reads, at offsets 0 and 40, inside the buffer.
    if (bytes.size() > 100 && qFromLittleEndian<quint32>(bytes.constData()) == 1 &&
        qFromLittleEndian<quint32>(bytes.constData() + 40) == 0x464D4520u)
        decoder = std::make_unique<TZKEMF>();
    else
        decoder = std::make_unique<TZKWMF>();
    decoder->LoadFromBytes(bytes);
    m_decoder = std::move(decoder);
}

QByteArray TZKMetaFile::SaveToBytes() const
{
    return m_decoder ? m_decoder->SaveToBytes() : QByteArray();
}

void TZKMetaFile::LoadFromResource(const QString &name)
{
    // The path is built before the checks so that the error for an empty or slashed name still
    // names what was looked for.
    const QString path = QStringLiteral(":/wmf/%1.wmf").arg(name);
    // Only plain names: the resource folder is the only place looked in.
    QFile file(path);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || !file.open(QIODevice::ReadOnly))
        throw ERavelinError(MetaFileMessages::CannotRead(path));
    LoadFromStream(file, file.size());
}

void TZKMetaFile::Assign(const TZKMetaFile &other)
{
    // Without this guard the reset below would destroy the decoder that is about to be copied.
    if (&other == this)
        return;
    m_decoder.reset();
    if (!other.m_decoder)
        return;
    std::unique_ptr<TCustomZKMetaFile> decoder;
    // Any kind other than Emf gets the WMF decoder, and the copy is a full save-and-load round
    // trip, so the two objects never share a decoder.
    if (other.m_decoder->Kind() == TMetaFileKind::Emf)
        decoder = std::make_unique<TZKEMF>();
    else
        decoder = std::make_unique<TZKWMF>();
    decoder->LoadFromBytes(other.m_decoder->SaveToBytes());
    m_decoder = std::move(decoder);
}

void TZKMetaFile::CopyToClipboard()
{
    if (m_decoder)
        m_decoder->CopyToClipboard();
}

void TZKMetaFile::PasteFromClipboard()
{
    m_decoder.reset();
    auto decoder = std::make_unique<TZKEMF>();
    decoder->PasteFromClipboard();
    m_decoder = std::move(decoder);
}

void TZKMetaFile::PasteFromMimeData(const QMimeData *mime)
{
    m_decoder.reset();
    auto decoder = std::make_unique<TZKEMF>();
    decoder->LoadFromMimeData(mime);
    m_decoder = std::move(decoder);
}

void TZKMetaFile::LoadFromHandle(const QByteArray &emfBytes)
{
    m_decoder.reset();
    auto decoder = std::make_unique<TZKEMF>();
    decoder->LoadFromHandle(emfBytes);
    m_decoder = std::move(decoder);
}

void TZKMetaFile::PlayOn(Surface &surface, int centerX, int centerY, int width, int height, float angle)
{
    if (m_decoder)
        m_decoder->PlayOn(surface, centerX, centerY, width, height, angle);
}
