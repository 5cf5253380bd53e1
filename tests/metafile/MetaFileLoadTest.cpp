// Loading metafiles: the format checks and their messages, the bytes given
// back, the facade's choice of decoder, files and clipboard data.
#include "MetaTestSupport.h"
#include "TestSupport.h"
#include "core/Errors.h"
#include "core/TByteReader.h"
#include "core/TByteWriter.h"
#include "metafile/TZKEMF.h"
#include "metafile/TZKWMF.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace metatest;

namespace {

QByteArray SmallWmf()
{
    return WmfWriter(-10, 5, 90, 55)
        .Window(0, 0, 100, 50)
        .BlackPen()
        .Rec(wmf::META_RECTANGLE, {40, 50, 10, 10})
        .Bytes();
}

QByteArray SmallEmf()
{
    return EmfWriter(0, 0, 100, 50).BlackPen().Rec(43, {10, 10, 50, 40}).Bytes();
}

// The message a load fails with; empty when it loads.
QString LoadError(TCustomZKMetaFile &mf, const QByteArray &bytes)
{
    try {
        mf.LoadFromBytes(bytes);
    } catch (const ERavelinError &e) {
        return e.Message();
    }
    return {};
}

} // namespace

TEST(MetaFileLoad, FormatChecksAndTheirMessages)
{
    const QString wrongWmf = QStringLiteral("falsches WMF Format");
    const QString wrongEmf = QStringLiteral("falsches EMF Format");
    const QByteArray wmfBytes = SmallWmf();
    const QByteArray emfBytes = SmallEmf();

    TZKMetaFile mf;
    EXPECT_EQ(LoadError(mf, wmfBytes), QString());
    EXPECT_EQ(mf.Kind(), TMetaFileKind::Wmf);
    EXPECT_EQ(mf.Width(), 100);
    EXPECT_EQ(mf.Height(), 50);
    EXPECT_EQ(LoadError(mf, emfBytes), QString());
    EXPECT_EQ(mf.Kind(), TMetaFileKind::Emf);
    EXPECT_EQ(mf.Frame(), TRect(0, 0, 100, 50));

    // Any one changed byte of the placeable header: the key or the checksum.
    for (int i = 0; i < TZKWMF::kPlaceableHeaderSize; ++i) {
        QByteArray damaged = wmfBytes;
        damaged[i] = char(damaged[i] ^ 0x01);
        EXPECT_EQ(LoadError(mf, damaged), wrongWmf) << "byte " << i;
        EXPECT_TRUE(mf.IsEmpty());
        EXPECT_EQ(mf.Width(), 1);
    }
    // An enhanced header in 100 bytes or fewer is taken for a WMF.
    EXPECT_EQ(LoadError(mf, emfBytes.left(100)), wrongWmf);
    EXPECT_EQ(LoadError(mf, QByteArray()), wrongWmf);
    // A wrong signature goes to the WMF decoder through the facade, and is
    // the EMF decoder's own error where an EMF is expected.
    QByteArray noSignature = emfBytes;
    noSignature[40] = 'X';
    EXPECT_EQ(LoadError(mf, noSignature), wrongWmf);
    TZKEMF emf;
    EXPECT_EQ(LoadError(emf, noSignature), wrongEmf);
    try {
        mf.LoadFromHandle(noSignature);
        ADD_FAILURE() << "loaded";
    } catch (const ERavelinError &e) {
        EXPECT_EQ(e.Message(), wrongEmf);
    }
}

TEST(MetaFileLoad, SaveGivesBackTheBytesLoaded)
{
    for (const QByteArray &bytes : {SmallWmf(), SmallEmf()}) {
        // From the middle of a stream, with a byte count.
        QByteArray stream = QByteArray("prefix") + bytes + QByteArray("suffix");
        QBuffer in(&stream);
        in.open(QIODevice::ReadOnly);
        in.seek(6);
        TZKMetaFile mf;
        mf.LoadFromStream(in, bytes.size());
        EXPECT_EQ(in.pos(), 6 + bytes.size());
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        mf.SaveToStream(out);
        EXPECT_EQ(out.data(), bytes);

        TByteReader reader(stream);
        reader.Skip(6);
        TZKMetaFile again;
        again.LoadFromStream(reader, bytes.size());
        TByteWriter writer;
        again.SaveToStream(writer);
        EXPECT_EQ(writer.Data(), bytes);

        TZKMetaFile copy;
        copy.Assign(again);
        EXPECT_EQ(copy.Kind(), again.Kind());
        EXPECT_EQ(copy.SaveToBytes(), bytes);
    }
}

TEST(MetaFileLoad, EnhancedByteCountIsCappedAtTheBytesGiven)
{
    const QByteArray bytes = SmallEmf();
    QByteArray claimsMore = bytes;
    qToLittleEndian<quint32>(0x7FFFFFFFu, claimsMore.data() + 48);
    TZKMetaFile mf;
    mf.LoadFromBytes(claimsMore);
    EXPECT_EQ(mf.SaveToBytes(), claimsMore);

    // Bytes after the declared end are not part of the metafile.
    TZKMetaFile trailing;
    trailing.LoadFromBytes(bytes + QByteArray(16, 'x'));
    EXPECT_EQ(trailing.SaveToBytes(), bytes);

    // A declared size shorter than the header itself is damage.
    QByteArray tooShort = bytes;
    qToLittleEndian<quint32>(40u, tooShort.data() + 48);
    EXPECT_EQ(LoadError(mf, tooShort), QStringLiteral("falsches EMF Format"));
}

TEST(MetaFileLoad, FilesResourcesAndClipboardData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("bild.wmf");
    TZKMetaFile mf;
    mf.LoadFromBytes(SmallWmf());
    mf.SaveToFile(name);
    TZKMetaFile loaded;
    loaded.LoadFromFile(name);
    EXPECT_EQ(loaded.SaveToBytes(), SmallWmf());

    try {
        loaded.LoadFromFile(dir.filePath("fehlt.wmf"));
        ADD_FAILURE() << "loaded a missing file";
    } catch (const ERavelinError &e) {
        EXPECT_TRUE(e.Message().contains("fehlt.wmf")) << e.Message().toStdString();
    }
    EXPECT_THROW(loaded.LoadFromResource(QStringLiteral("../nicht/da")), ERavelinError);

    QMimeData mime;
    EXPECT_THROW(loaded.PasteFromMimeData(&mime), ERavelinError);
    try {
        loaded.PasteFromMimeData(nullptr);
    } catch (const ERavelinError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("kein MetaFile in der Zwischenablage"));
    }
    mime.setData(QStringLiteral("image/x-emf"), SmallEmf());
    loaded.PasteFromMimeData(&mime);
    EXPECT_EQ(loaded.Kind(), TMetaFileKind::Emf);
    EXPECT_EQ(loaded.SaveToBytes(), SmallEmf());
}

TEST(MetaFileLoad, CopyingAWmfToTheClipboardIsNotThereYet)
{
    ScopedScriptedUi ui;
    TZKMetaFile mf;
    mf.LoadFromBytes(SmallWmf());
    mf.CopyToClipboard();
    ASSERT_EQ(ui.ui.Messages().size(), 1);
    EXPECT_EQ(ui.ui.Messages().front(), QStringLiteral("TZKWMF.CopyToClipboard noch nicht implementiert"));
}
