// Reads arbitrary bytes as a document file, as a clipboard block and as a
// document preview. Each either succeeds or fails with a read error; a
// document that loads saves to bytes that load again and save to the same
// bytes.
#include "core/Errors.h"
#include "core/UiServices.h"
#include "document/TDocument.h"
#include "document/TEtikettFiler.h"
#include "figures/TFigure.h"

#include <QGuiApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Message boxes of the strict readers go nowhere.
class SilentUi : public IUiServices {
public:
    void Message(const QString &, MessageKind) override {}
    Answer Question(const QString &, bool) override { return Answer::No; }
    bool InputText(const QString &, const QString &, QString &) override { return false; }
    QString FileName(bool, const QString &, const QString &, const QString &) override { return {}; }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void Beep() override {}
};

} // namespace

// The font caches of Qt, fontconfig and FreeType (filled while previews
// draw texts) are still held when the process ends; they are not ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6Gui.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    static SilentUi ui;
    SetUiServices(&ui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        std::unique_ptr<TDocument> doc =
            TEtikettFiler::LoadDocumentFromBytes(bytes, QStringLiteral("fuzz.rvn"));
        const QByteArray once = TEtikettFiler(*doc).SaveToBytes();
        std::unique_ptr<TDocument> again =
            TEtikettFiler::LoadDocumentFromBytes(once, QStringLiteral("again.rvn"));
        if (TEtikettFiler(*again).SaveToBytes() != once)
            std::abort();
    } catch (const EFileLoadError &) {
    }

    try {
        TEtikettFiler::ReadFigureBlock(bytes.size() > 19 ? bytes.mid(19) : bytes, nullptr);
    } catch (const EReadError &) {
    }

    QImage preview(48, 48, QImage::Format_RGB32);
    TEtikettFiler::RenderPreviewFromBytes(preview, bytes);
    return 0;
}
