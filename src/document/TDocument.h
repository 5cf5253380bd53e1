#pragma once
// The document: what one document window edits, saves and prints. One label
// stock and an ordered list of designs, each a named single label; the
// order is the order of the tabs and of the file.
//
// The document talks to its window only through TDocumentObserver (tabs,
// check marks, enabled commands, zoom, repaint); to the user through
// UiServices() and the dialog registry. Without an observer (tests,
// ravelin-batch) those notifications go nowhere.
//
// A document holds at most Across x Down designs of its stock, one per label
// position of the sheet.
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ViewContext;

// The stock catalogue dialog as the document asks for it: it opens on the
// catalogue entry equal to stock (SameAs), else on the first, with the
// orientation choice set from stock's Landscape; on OK stock is the chosen
// one with the chosen orientation.
struct TStockChoiceRequest {
    TEtikett stock;
};

// What the document window shows of its document. Every call has an empty
// default, so a window overrides only what it shows.
class TDocumentObserver {
public:
    virtual ~TDocumentObserver() = default;
    // Names, order or number of the designs changed: rebuild the tabs.
    virtual void DesignsChanged() {}
    // The design at index is current (-1: none): select its tab, repaint,
    // refresh the field panel.
    virtual void CurrentDesignChanged(int index) {}
    // The tab strip was scrolled: scroll it back by one tab.
    virtual void ScrollTabsBack() {}
    // The commands that add and delete a design.
    virtual void DesignCommandsEnabled(bool canAdd, bool canDelete) {}
    // The caption follows the file name.
    virtual void FileNameChanged(const QString &fileName) {}
    // The check marks of "Bogenrueckseite anzeigen" and "Bogen gedreht
    // anzeigen".
    virtual void BackSideChecked(bool on) {}
    virtual void RotatedChecked(bool on) {}
    // The stock changed: the drawing area is the label's shown size (mm),
    // the two menu entries are shown only when the stock has the variant.
    virtual void StockChanged(double labelWidth, double labelHeight, bool showBackSide, bool showRotated) {}
    // Zoom the view to this rectangle in millimetres.
    virtual void ZoomTo(const TMMRect &rect) {}
    virtual void Repaint() {}
    // Before the close question: bring the window to the front.
    virtual void BringToFront() {}
    // A file was saved under this name: the recent-files list.
    virtual void FileSaved(const QString &fileName) {}
};

class TDocument : public TLabelDocument {
public:
    // Whether a file lies on a CD-ROM drive or another medium that cannot be
    // written; such a document is always saved under a new name.
    using MediumQuery = std::function<bool(const QString &path)>;

    // An empty document: the default stock, no designs. NewDocument fills it
    // as the user gets it; the file reader fills it from a file.
    explicit TDocument(ViewContext *view = nullptr);
    ~TDocument() override;
    TDocument(const TDocument &) = delete;
    TDocument &operator=(const TDocument &) = delete;

    // The stock of the settings ("Standard"/"Default", the defaults when
    // missing), one empty design; not modified.
    static std::unique_ptr<TDocument> NewDocument(ViewContext *view = nullptr);
    // Reads the file into a new document (none is kept when reading fails:
    // the filer's error passes through); FileName and HasFileName set.
    static std::unique_ptr<TDocument> Load(const QString &fileName, ViewContext *view = nullptr);

    // --- window ---------------------------------------------------------------
    void SetObserver(TDocumentObserver *observer) { m_observer = observer; }
    TDocumentObserver *Observer() const { return m_observer; }
    ViewContext *View() const { return m_view; }
    // Passes the view on to every design.
    void SetView(ViewContext *view);
    // The application is shutting down: SelectDesign no longer clears the
    // previous design's selection.
    void SetShuttingDown(bool on) { m_shuttingDown = on; }

    // --- stock -----------------------------------------------------------------
    TEtikett &Stock() { return m_stock; }
    const TEtikett &Stock() const override { return m_stock; }

    // --- designs ------------------------------------------------------------------
    int DesignCount() const { return static_cast<int>(m_designs.size()); }
    TEinzelEtikett &Design(int index) const { return *m_designs.at(static_cast<std::size_t>(index)).label; }
    const QString &DesignName(int index) const { return m_designs.at(static_cast<std::size_t>(index)).name; }
    // -1 when there are no designs.
    int CurrentDesign() const { return m_current; }
    // The single label all editing commands address; none without designs.
    TEinzelEtikett *CurrentLabel() const;

    // Appends an empty design with this name and makes it current, without
    // asking and without marking anything (the file reader's way).
    TEinzelEtikett &AppendDesign(const QString &name);
    // The smallest "Design n" (n >= 1) no design is named.
    QString NextDesignName() const;
    // fromUser: the user's command (may ask to copy the current figures).
    // Refused (false) at the Across x Down limit.
    bool AddDesign(bool fromUser);
    // Asks first; false when the user said No or nothing could be deleted.
    bool DeleteDesign();
    // Asks for the current design's new name.
    bool ChangeDesignName();
    // Without asking: trimmed, at most kMaxDesignName characters.
    void SetDesignName(int index, const QString &name);
    void MoveDesignRight();
    void MoveDesignLeft();
    void SelectDesign(int index);
    // The rules for the add and delete commands.
    bool CanAddDesign() const;
    bool CanDeleteDesign() const;

    static constexpr int kMaxDesignName = 30;

    // --- stock commands -----------------------------------------------------------
    // The stock catalogue dialog; false when cancelled or refused. Another
    // stock (or orientation) marks the document modified.
    bool ChangeStock();
    // Takes over stock unless the document has more designs than it has
    // labels (then the warning, and false).
    bool ApplyStock(const TEtikett &stock);
    void ToggleBackSide();
    void ToggleRotated();

    // --- file ---------------------------------------------------------------------
    const QString &FileName() const { return m_fileName; }
    bool HasFileName() const { return m_hasFileName; }
    // A name chosen by the user or read from: caption follows, HasFileName set.
    void SetFileName(const QString &fileName);
    // The proposed name of a new document ("Datei1.rvn" in the save folder):
    // caption follows, HasFileName stays off, so the first save asks.
    void SetUntitledName(const QString &fileName);
    bool Modified() const { return m_modified; }
    // Switching on also marks the current design; switching off clears every
    // design's flag.
    void SetModified(bool on);
    bool SaveCancelled() const { return m_saveCancelled; }

    // Writes the document (through SaveAs when it has no name yet or lies on
    // a medium that cannot be written). When the file on disk changed since
    // the document was loaded from it or last saved to it (another window,
    // another program), the user is asked first ("Die Datei %s wurde
    // inzwischen geändert. Trotzdem speichern?"); No keeps the file on disk
    // as it is. false when the user cancelled the save dialog or said No;
    // the filer's errors pass through.
    bool Save();
    bool SaveAs();
    // Whether the window may close: asks about unsaved changes. A save that
    // fails or is cancelled after Yes keeps the window open; the error is
    // shown first.
    bool CloseQuery();

    // Whether the file lies on a CD-ROM drive (ISO 9660 or UDF) or a
    // read-only mount.
    static bool IsOnReadOnlyMedium(const QString &path);
    // Replaces the medium check (tests); an empty query puts the real one
    // back.
    static void SetMediumQuery(MediumQuery query);

    // TLabelDocument
    void LabelModified(TEinzelEtikett &label) override;

    static constexpr const char *kChangedOnDiskKey =
        "IDS_CHILDSAVECHANGED"; // "Die Datei %s wurde inzwischen geändert. Trotzdem speichern?"

private:
    // What tells one version of a file on disk from another: the file's
    // identity (a save that replaces the file makes a new one), its size and
    // its modification time to the nanosecond.
    struct DiskStamp {
        qint64 device = 0;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const DiskStamp &) const = default;
    };
    // The stamp of the file now; none when it cannot be examined.
    static std::optional<DiskStamp> StampOf(const QString &path);
    // Remembers the file's stamp as the version this document holds.
    void RememberDiskState(const std::optional<DiskStamp> &stamp);
    // Whether the file this document was loaded from or saved to is another
    // version on disk now.
    bool ChangedOnDisk() const;

    struct Entry {
        QString name;
        std::unique_ptr<TEinzelEtikett> label;
    };

    void UpdateDesignCommands();
    bool OnReadOnlyMedium(const QString &path) const;
    // The folder the save dialog starts in.
    QString SaveDialogFolder() const;
    void ZoomToContents();

    ViewContext *m_view = nullptr;
    TDocumentObserver *m_observer = nullptr;
    TEtikett m_stock;
    std::vector<Entry> m_designs;
    int m_current = -1;
    QString m_fileName;
    // The file and its stamp as last read or written.
    QString m_stampedFile;
    std::optional<DiskStamp> m_diskStamp;
    bool m_hasFileName = false;
    bool m_modified = false;
    bool m_saveCancelled = false;
    bool m_shuttingDown = false;
};
