#pragma once
// TEtikettFiler: reads and writes a whole document (stock, designs and their
// figures) as one binary file of typed fields, and reads figure lists of the
// private clipboard block and document previews.
//
//   offset 0   9 bytes   "KOVA_0101" (older files "KOVA_0196", any case)
//   offset 9   double    format version, 2.0 (ignored on reading)
//   offset 18  marker 3  then the stock block (TEtikett::SaveToFiler)
//              longint   number of designs D (0 ... TEtikett::kMaxLabels;
//                        0 loads as one empty design, as a new document has)
//              D times:  marker 1, string name, figure records, marker 0
//
// A file is read whole into memory and parsed through the bounded reader:
// every length and count is checked against the bytes left, numbers must be
// finite and nesting is limited, so a damaged file fails with the load error
// instead of crashing or hanging. A document is written into memory first and
// then to disk in one go (FileAccess::WriteFileAtomically): a failed save
// leaves the old file as it was, and no backup file is made. Only regular
// files are read, and only a regular file is ever replaced: a device, pipe
// or folder as the target is refused before anything is written.
//
// Records of a figure kind that this program does not build yet fail the load
// (the reason names the kind); they are never dropped, so a document that
// loads saves back without losing a byte.
#include "core/Errors.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QImage;
class TDocument;
class TFigure;
class TTypedFieldReader;
class TTypedFieldWriter;
class ViewContext;
struct TFigureRecordHooks;

// A load that failed. Message() is what the program shows ("Die Datei %s
// konnte nicht geladen werden.", or "Die Datei hat nicht das richtige
// Format." for a wrong magic); Reason() says what was wrong, for a second
// line (may be empty).
class EFileLoadError : public EReadError {
public:
    EFileLoadError(const QString &message, const QString &reason, bool wrongFormat = false)
        : EReadError(message), m_reason(reason), m_wrongFormat(wrongFormat)
    {
    }
    const QString &Reason() const { return m_reason; }
    bool WrongFormat() const { return m_wrongFormat; }

private:
    QString m_reason;
    bool m_wrongFormat;
};

// A save that failed: "Die Datei %s konnte nicht gespeichert werden." or the
// read-only message; the file on disk is unchanged.
class EFileSaveError : public EWriteError {
public:
    EFileSaveError(const QString &message, const QString &reason) : EWriteError(message), m_reason(reason) {}
    const QString &Reason() const { return m_reason; }

private:
    QString m_reason;
};

class TEtikettFiler {
public:
    static constexpr const char *kMagic = "KOVA_0101";
    static constexpr const char *kOldMagic = "KOVA_0196";
    static constexpr double kFormatVersion = 2.0;
    static constexpr uint8_t kStockMarker = 3;
    static constexpr uint8_t kDesignMarker = 1;
    static constexpr uint8_t kEndMarker = 0;
    // Progress texts go out at most this often while a file loads.
    static constexpr int kProgressIntervalMs = 100;
    // The most figure records a document preview reads.
    static constexpr int kMaxPreviewRecords = 32001;

    // Text keys.
    static constexpr const char *kLoadProgressKey = "IDS_LOADFILE"; // "Datei wird geladen - %d Elemente"
    static constexpr const char *kCannotReadKey =
        "IDS_CANNOTREADFILE"; // "Die Datei %s konnte nicht geladen werden."
    static constexpr const char *kInvalidFileKey =
        "IDS_INVALIDFILE"; // "Die Datei hat nicht das richtige Format."
    static constexpr const char *kCannotSaveKey =
        "IDS_CANNOTSAVEFILE"; // "Die Datei %s konnte nicht gespeichert werden."
    static constexpr const char *kReadOnlyKey = "IDS_CANNOTSAVEFILE2"; // "... ist schreibgeschützt ..."
    static constexpr const char *kInvalidElementKey =
        "IDS_INVALIDELEMENT"; // "Ungültiges Element gefunden. ..."
    static constexpr const char *kReplacedCharsKey = "IDS_SAVEREPLACEDCHARS"; // characters saved as "?"

    using Progress = std::function<void(const QString &status)>;
    // Replaces a figure just read by its successor (older kinds); keyed by
    // the runtime type tag of the figure read.
    using Conversion = std::function<std::unique_ptr<TFigure>(std::unique_ptr<TFigure> figure)>;

    // The document to write (or to fill: a fresh one without designs).
    explicit TEtikettFiler(TDocument &document);
    explicit TEtikettFiler(const TDocument &document);

    // --- saving ---------------------------------------------------------------
    // The target checks (not a regular file, missing or read-only folder,
    // read-only file), then one atomic write. Raises EFileSaveError, whose
    // reason is in the user's language.
    // Characters outside Windows-1252 are written as "?" with one warning.
    bool SaveToFile(const QString &fileName);
    // The whole file as bytes; replaced: characters written as "?".
    QByteArray SaveToBytes(int *replaced = nullptr) const;

    // --- loading -------------------------------------------------------------------
    // Fills the document given to the constructor, which must have no designs
    // yet. On failure (EFileLoadError) the document holds whatever was read
    // and must be thrown away; LoadDocument does that.
    bool LoadFromFile(const QString &fileName);
    void LoadFromBytes(const QByteArray &data, const QString &fileName);
    // A new document read from the file, or EFileLoadError (and no document).
    static std::unique_ptr<TDocument> LoadDocument(const QString &fileName, ViewContext *view = nullptr,
                                                   const Progress &progress = {});
    static std::unique_ptr<TDocument> LoadDocumentFromBytes(const QByteArray &data, const QString &fileName,
                                                            ViewContext *view = nullptr);

    // "Datei wird geladen - %d Elemente" while loading, at most every
    // kProgressIntervalMs. Without one, the process-wide sink (the main
    // window's status panel) gets them.
    void SetProgress(Progress progress) { m_progress = std::move(progress); }
    static void SetDefaultProgress(Progress progress);

    // The magic as it stood in the file last read, and whether it was the
    // older format.
    const QString &MagicRead() const { return m_magicRead; }
    bool OldFormat() const { return m_oldFormat; }
    // Set when an invalid figure kind was met (cleared when the load fails).
    bool Abort() const { return m_abort; }

    // --- figure records -------------------------------------------------------------------
    // One figure record with the reader's messages, Abort and the conversions:
    // the figure, or none for kind 2 and at the end (more is false at the
    // end; the end marker is left unread).
    std::unique_ptr<TFigure> ReadFigure(TTypedFieldReader &in, ViewContext *owner, bool &more);
    // The conversion applied to every figure of that type tag read from now
    // on (an empty one removes it). Older text figures stay as read until
    // their successors exist.
    static void SetConversion(int typeTag, Conversion conversion);
    // Registers every figure kind this program builds (idempotent).
    static void EnsureFigureKinds();

    // --- clipboard block --------------------------------------------------------------------
    // The figures of a clipboard block (records, then marker 0), read whole:
    // any damage raises EReadError and nothing is returned.
    static std::vector<std::unique_ptr<TFigure>> ReadFigureBlock(const QByteArray &block, ViewContext *owner);

    // --- document preview --------------------------------------------------------------------
    // Draws the label and the first design's figures into bitmap (its aspect
    // ratio becomes the label's). false when the file cannot be read, the
    // magic is wrong, the stock marker is not 3 or the first design marker is
    // not 1; damage after that ends the drawing and still counts as success.
    static bool RenderPreview(QImage &bitmap, const QString &fileName);
    static bool RenderPreviewFromBytes(QImage &bitmap, const QByteArray &data);

private:
    void Parse(const QByteArray &data);
    void ReportProgress(int count);

    TDocument *m_document = nullptr;
    const TDocument *m_source = nullptr;
    Progress m_progress;
    QString m_magicRead;
    bool m_oldFormat = false;
    bool m_abort = false;
    qint64 m_lastProgress = -1;
};

// The formatted text of a key (the localisation service's FormatText with
// one string or number argument).
QString FilerText(const char *key);
QString FilerText(const char *key, const QString &arg);
