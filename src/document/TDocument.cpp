/*
 * Holds one stock (m_stock) and a list of named designs, each owning its TEinzelEtikett, with
 * m_current indexing the shown design or -1 when there is none. Commands on designs, the stock and
 * the file change this state, set the modified flag where the saved content changes, and notify
 * the optional observer so the window can refresh tabs, zoom, checks and title. Saving goes
 * through TEtikettFiler. A stat stamp taken at load and after each save lets Save ask before
 * overwriting a file changed elsewhere. Save falls back to SaveAs when there is no real name or
 * the medium is read-only, and CloseQuery combines these for closing the window.
 */
#include "document/TDocument.h"

#include "core/DialogRegistry.h"
#include "core/Errors.h"
#include "core/UiServices.h"
#include "document/FileDialogFilter.h"
#include "document/TEtikettFiler.h"
#include "figures/TFigure.h"
#include "services/SettingsNames.h"
#include "services/TLocalizer.h"
#include "services/TZKRegIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

#include <sys/stat.h>

namespace {

QString Text(const char *key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

TDocument::MediumQuery &MediumQueryOverride()
{
    // One query shared by all documents. It starts empty, so OnReadOnlyMedium uses
    // IsOnReadOnlyMedium until SetMediumQuery installs a replacement.
    static TDocument::MediumQuery query;
    return query;
}

// Where a save dialog starts when the document's own folder will not do.
QString UserDocumentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // When the platform reports no documents location, the home folder is used instead.
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace

TDocument::TDocument(ViewContext *view) : m_view(view) {}

TDocument::~TDocument() = default;

std::unique_ptr<TDocument> TDocument::NewDocument(ViewContext *view)
{
    // fromUser false skips the limit check and the copy question. The flag is then cleared so a
    // brand-new document never asks to be saved.
    auto doc = std::make_unique<TDocument>(view);
    doc->m_stock.ReadNewDocumentStock();
    doc->AddDesign(false);
    doc->m_modified = false;
    return doc;
}

std::unique_ptr<TDocument> TDocument::Load(const QString &fileName, ViewContext *view)
{
    // Taken before reading: a change while the file is read counts as a
    // change since loading.
    const std::optional<DiskStamp> stamp = StampOf(fileName);
    std::unique_ptr<TDocument> doc = TEtikettFiler::LoadDocument(fileName, view);
    // The name is set before RememberDiskState because the stamp is recorded against m_fileName;
    // ChangedOnDisk ignores a stamp whose name no longer matches.
    doc->SetFileName(fileName);
    doc->RememberDiskState(stamp);
    // Clears the flag on the document and on every label.
    doc->SetModified(false);
    // A file with designs but no chosen current one starts on the first design.
    if (doc->DesignCount() > 0 && doc->m_current < 0)
        doc->m_current = 0;
    return doc;
}

// --- window ---------------------------------------------------------------------

void TDocument::SetView(ViewContext *view)
{
    // Every label is switched as well, so all of them draw into the same view.
    m_view = view;
    for (Entry &e : m_designs)
        e.label->SetView(view);
}

// --- designs ---------------------------------------------------------------------

TEinzelEtikett *TDocument::CurrentLabel() const
{
    // Covers both -1 and an index left stale after the list shrank.
    if (m_current < 0 || m_current >= DesignCount())
        return nullptr;
    return m_designs[static_cast<std::size_t>(m_current)].label.get();
}

TEinzelEtikett &TDocument::AppendDesign(const QString &name)
{
    // The new label is constructed with the view and this document, and it becomes the current
    // design.
    m_designs.push_back({name, std::make_unique<TEinzelEtikett>(m_view, this)});
    m_current = DesignCount() - 1;
    return *m_designs.back().label;
}

QString TDocument::NextDesignName() const
{
    // Tries base + " " + n from n = 1 and returns the first name not in use. With "X 1" and "X 3"
    // taken, the result is "X 2".
    const QString base = Text("IDS_CHILDMSG1");
    // Of n + 1 candidates at least one is free.
    for (int n = 1;; ++n) {
        const QString name = base + QLatin1Char(' ') + QString::number(n);
        const bool taken =
            std::any_of(m_designs.begin(), m_designs.end(), [&](const Entry &e) { return e.name == name; });
        if (!taken)
            return name;
    }
}

bool TDocument::CanAddDesign() const
{
    // Across x Down is at most TEtikett::kMaxLabels for a checked stock; the
    // product is taken in 64 bits all the same.
    const qint64 limit = qint64(m_stock.Across()) * qint64(m_stock.Down());
    // DesignCount() is promoted to qint64 for the comparison.
    return DesignCount() < limit;
}

bool TDocument::CanDeleteDesign() const
{
    // At least one design must remain.
    return DesignCount() > 1;
}

void TDocument::UpdateDesignCommands()
{
    if (m_observer)
        m_observer->DesignCommandsEnabled(CanAddDesign(), CanDeleteDesign());
}

bool TDocument::AddDesign(bool fromUser)
{
    // The command is disabled at the limit; a shortcut that still reaches
    // here changes nothing.
    if (fromUser && !CanAddDesign())
        return false;
    const QString name = NextDesignName();
    // The previous label is taken before AppendDesign moves m_current. The pointer stays valid
    // after push_back because the vector holds unique_ptrs, and a reallocation moves the pointers,
    // not the labels.
    TEinzelEtikett *previous = CurrentLabel();
    bool copy = false;
    // Asked only for the user command and only when there is something to copy; Yes is the only
    // answer that copies.
    if (fromUser && previous && previous->FigureCount() > 0)
        copy = UiServices().Question(Text("IDS_CHILDMSG6"), false) == IUiServices::Answer::Yes;

    TEinzelEtikett &label = AppendDesign(name);
    // The first design of a new document does not count as a change.
    if (DesignCount() > 1)
        SetModified(true);
    if (m_observer) {
        m_observer->DesignsChanged();
        m_observer->CurrentDesignChanged(m_current);
    }
    UpdateDesignCommands();

    if (copy) {
        // The copies are part of the new design from the start: no undo
        // item, nothing selected.
        TUndoRecorder::Suspension suspend(label.UndoRecorder());
        // A figure whose Clone returns null is skipped.
        for (int i = 0; i < previous->FigureCount(); ++i)
            if (std::unique_ptr<TFigure> clone = previous->Figure(i).Clone())
                label.AddFigure(std::move(clone), false);
        if (m_observer)
            m_observer->Repaint();
    }
    return true;
}

bool TDocument::DeleteDesign()
{
    TEinzelEtikett *label = CurrentLabel();
    if (!label)
        return false;
    const QString question = Localizer().FormatText(QStringLiteral("IDS_CHILDMSG2"), {DesignName(m_current)});
    if (UiServices().Question(question, false) != IUiServices::Answer::Yes)
        return false;

    const int index = m_current;
    label->ClearSelection();
    m_designs.erase(m_designs.begin() + index);
    // With -1, no label is current while the observer rebuilds the tabs, and SelectDesign then
    // finds no previous label to clear.
    m_current = -1;
    if (m_observer) {
        m_observer->DesignsChanged();
        m_observer->ScrollTabsBack();
    }
    // Selects the design now at the deleted position, or the new last one. Deleting index 2 of 3
    // selects 1.
    if (!m_designs.empty())
        SelectDesign(std::min(index, DesignCount() - 1));
    else if (m_observer)
        m_observer->CurrentDesignChanged(-1);
    UpdateDesignCommands();
    // When the list is left empty, the document is not marked modified.
    if (!m_designs.empty())
        SetModified(true);
    return true;
}

void TDocument::SetDesignName(int index, const QString &name)
{
    // The name is trimmed and cut to kMaxDesignName characters. at() throws std::out_of_range for
    // a bad index.
    m_designs.at(static_cast<std::size_t>(index)).name = name.trimmed().left(kMaxDesignName);
}

bool TDocument::ChangeDesignName()
{
    if (!CurrentLabel())
        return false;
    QString name = DesignName(m_current);
    // InputText edits name in place and returns false on cancel, leaving the design unchanged.
    if (!UiServices().InputText(Text("IDS_CHILDMSG4"), Text("IDS_CHILDMSG5"), name))
        return false;
    SetDesignName(m_current, name);
    SetModified(true);
    if (m_observer)
        m_observer->DesignsChanged();
    return true;
}

void TDocument::MoveDesignRight()
{
    // Does nothing without a current design or when it is already the last one.
    if (m_current < 0 || m_current + 1 >= DesignCount())
        return;
    std::swap(m_designs[static_cast<std::size_t>(m_current)],
              m_designs[static_cast<std::size_t>(m_current + 1)]);
    // m_current follows the moved design, so the same design stays shown.
    ++m_current;
    SetModified(true);
    if (m_observer) {
        m_observer->DesignsChanged();
        m_observer->CurrentDesignChanged(m_current);
    }
}

void TDocument::MoveDesignLeft()
{
    // Does nothing on the first design or with no current design.
    if (m_current <= 0 || m_current >= DesignCount())
        return;
    std::swap(m_designs[static_cast<std::size_t>(m_current)],
              m_designs[static_cast<std::size_t>(m_current - 1)]);
    --m_current;
    SetModified(true);
    if (m_observer) {
        m_observer->DesignsChanged();
        m_observer->CurrentDesignChanged(m_current);
    }
}

void TDocument::SelectDesign(int index)
{
    // Out-of-range indices are ignored, and the current design stays as it is.
    if (index < 0 || index >= DesignCount())
        return;
    // Only a real selection is cleared: clearing an empty one would still
    // ask the main window for a tool refresh (while a file loads, too).
    if (!m_shuttingDown && index != m_current)
        if (TEinzelEtikett *previous = CurrentLabel(); previous && previous->SelectionCount() > 0)
            previous->ClearSelection();
    m_current = index;
    if (m_observer) {
        m_observer->CurrentDesignChanged(m_current);
        m_observer->Repaint();
    }
}

// --- stock -------------------------------------------------------------------------

bool TDocument::ChangeStock()
{
    TStockChoiceRequest request;
    // The orientation is copied explicitly and compared separately from SameAs below.
    request.stock.Assign(m_stock);
    request.stock.SetLandscape(m_stock.Landscape());
    if (!DialogRegistry::Run(request))
        return false;
    // Computed before ApplyStock, because after Assign the two stocks would compare equal.
    const bool changed = !request.stock.SameAs(m_stock) || request.stock.Landscape() != m_stock.Landscape();
    if (!ApplyStock(request.stock))
        return false;
    // The stock is saved with the document: choosing another one is a change
    // the close question must know about.
    if (changed)
        SetModified(true);
    return true;
}

bool TDocument::ApplyStock(const TEtikett &stock)
{
    // A stock with fewer positions than existing designs is refused and left unapplied. For
    // example, a 2 × 1 stock with three designs is refused.
    if (qint64(stock.Across()) * qint64(stock.Down()) < DesignCount()) {
        UiServices().Message(Text("IDS_CHILDMSG3"), IUiServices::MessageKind::Warning);
        return false;
    }
    m_stock.Assign(stock);
    if (m_observer) {
        const bool landscape = m_stock.Landscape();
        // In landscape, the label's width and height are swapped for the view.
        const double w = landscape ? m_stock.LabelHeight() : m_stock.LabelWidth();
        const double h = landscape ? m_stock.LabelWidth() : m_stock.LabelHeight();
        m_observer->StockChanged(w, h, (m_stock.Capabilities() & StockCaps::BackSide) != 0,
                                 (m_stock.Capabilities() & StockCaps::RotatedVariant) != 0);
        m_observer->BackSideChecked(m_stock.BackSide());
        m_observer->RotatedChecked(m_stock.Rotated());
        // ZoomToContents calls the observer without a check, so it is only called inside this
        // observer branch.
        ZoomToContents();
    }
    UpdateDesignCommands();
    return true;
}

void TDocument::ZoomToContents()
{
    const bool landscape = m_stock.Landscape();
    // Starts with the label's box and grows it to include figures lying outside it.
    TMMRect rect{0.0, 0.0, landscape ? m_stock.LabelHeight() : m_stock.LabelWidth(),
                 landscape ? m_stock.LabelWidth() : m_stock.LabelHeight()};
    if (const TEinzelEtikett *label = CurrentLabel(); label && label->FigureCount() > 0) {
        const TMMRect figures = label->AllBounds();
        rect.left = std::min(rect.left, figures.left);
        rect.top = std::min(rect.top, figures.top);
        rect.right = std::max(rect.right, figures.right);
        rect.bottom = std::max(rect.bottom, figures.bottom);
    }
    m_observer->ZoomTo(rect);
}

void TDocument::ToggleBackSide()
{
    const bool before = m_stock.BackSide();
    // The flag is compared after setting, so a set that leaves it unchanged does not mark the
    // document.
    m_stock.SetBackSide(!before);
    // The flag is saved with the stock: a change is a change of the document.
    if (m_stock.BackSide() != before)
        SetModified(true);
    if (m_observer) {
        m_observer->BackSideChecked(m_stock.BackSide());
        m_observer->Repaint();
    }
}

void TDocument::ToggleRotated()
{
    const bool before = m_stock.Rotated();
    m_stock.SetRotated(!before);
    if (m_stock.Rotated() != before)
        SetModified(true);
    if (m_observer) {
        m_observer->RotatedChecked(m_stock.Rotated());
        m_observer->Repaint();
    }
}

// --- file --------------------------------------------------------------------------

void TDocument::SetFileName(const QString &fileName)
{
    m_fileName = fileName;
    // A real name: Save writes to it directly instead of asking through SaveAs.
    m_hasFileName = true;
    if (m_observer)
        m_observer->FileNameChanged(m_fileName);
}

void TDocument::SetUntitledName(const QString &fileName)
{
    m_fileName = fileName;
    // An untitled name is only shown; the next Save goes to SaveAs.
    m_hasFileName = false;
    if (m_observer)
        m_observer->FileNameChanged(m_fileName);
}

void TDocument::SetModified(bool on)
{
    // Setting the flag marks only the current label; clearing it clears every label.
    m_modified = on;
    if (on) {
        if (TEinzelEtikett *label = CurrentLabel())
            label->SetModified(true);
    } else {
        for (Entry &e : m_designs)
            e.label->SetModified(false);
    }
}

void TDocument::LabelModified(TEinzelEtikett &)
{
    m_modified = true;
}

bool TDocument::IsOnReadOnlyMedium(const QString &path)
{
    // An empty path is not treated as read-only.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file that does not exist yet is judged by its folder's volume.
    const QStorageInfo storage(info.exists() ? info.absoluteFilePath() : info.absolutePath());
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType().toLower();
    // Besides read-only mounts, the optical file systems iso9660 and udf count as read-only.
    return storage.isReadOnly() || type == "iso9660" || type == "udf";
}

void TDocument::SetMediumQuery(MediumQuery query)
{
    MediumQueryOverride() = std::move(query);
}

bool TDocument::OnReadOnlyMedium(const QString &path) const
{
    const MediumQuery &query = MediumQueryOverride();
    return query ? query(path) : IsOnReadOnlyMedium(path);
}

QString TDocument::SaveDialogFolder() const
{
    // Without a name, an empty folder leaves the choice to the dialog.
    if (m_fileName.isEmpty())
        return {};
    if (OnReadOnlyMedium(m_fileName))
        return UserDocumentsFolder();
    const QFileInfo info(m_fileName);
    const QDir folder = info.absoluteDir();
    if (info.path().isEmpty() || !folder.exists())
        return UserDocumentsFolder();
    return folder.absolutePath();
}

std::optional<TDocument::DiskStamp> TDocument::StampOf(const QString &path)
{
    // The struct is zero-initialised. An empty path or a failed stat gives no stamp.
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    DiskStamp stamp;
    stamp.device = qint64(info.st_dev);
    stamp.inode = qint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    // st_mtim carries nanoseconds, so two writes within one second still differ.
    stamp.seconds = qint64(info.st_mtim.tv_sec);
    stamp.nanoseconds = qint64(info.st_mtim.tv_nsec);
    return stamp;
}

void TDocument::RememberDiskState(const std::optional<DiskStamp> &stamp)
{
    // Records which name the stamp belongs to, so a renamed document is not compared with another
    // file's stamp.
    m_stampedFile = m_fileName;
    m_diskStamp = stamp;
}

bool TDocument::ChangedOnDisk() const
{
    if (!m_diskStamp || m_stampedFile != m_fileName)
        return false;
    // A file that is gone has nothing to lose.
    const std::optional<DiskStamp> now = StampOf(m_fileName);
    // Any difference in device, inode, size or time counts as a change. A file that no longer
    // exists gives no stamp and is not reported.
    return now && *now != *m_diskStamp;
}

bool TDocument::Save()
{
    if (!m_hasFileName || OnReadOnlyMedium(m_fileName))
        return SaveAs();
    if (ChangedOnDisk()) {
        const QString question = Localizer().FormatText(QString::fromLatin1(kChangedOnDiskKey), {m_fileName});
        if (UiServices().Question(question, false) != IUiServices::Answer::Yes) {
            m_saveCancelled = true;
            return false;
        }
    }
    // If writing throws, the stamp and the modified flag below stay as they were.
    TEtikettFiler(static_cast<const TDocument &>(*this)).SaveToFile(m_fileName);
    // The file is stamped again after writing, so this document's own write is not later seen as a
    // change made elsewhere.
    RememberDiskState(StampOf(m_fileName));
    SetModified(false);
    if (m_observer)
        m_observer->FileSaved(m_fileName);
    return true;
}

bool TDocument::SaveAs()
{
    IUiServices::SaveRequest request;
    request.caption = Text("IDS_CHILDSAVE1");
    request.filter = QtFileDialogFilter(Text("IDS_CHILDSAVE2"));
    request.defaultSuffix = Text("IDS_DATEIEXT");
    request.directory = SaveDialogFolder();
    // Proposes the current file name without its folder.
    request.fileName = QFileInfo(m_fileName).fileName();
    const QString chosen = UiServices().SaveFileName(request);
    if (chosen.isEmpty()) {
        m_saveCancelled = true;
        return false;
    }

    const QString previousName = m_fileName;
    const bool previousHasName = m_hasFileName;
    const auto restoreName = [&] {
        // Nothing was written: the document keeps the name it had, so the
        // next save does not silently aim at the failed place again.
        m_fileName = previousName;
        m_hasFileName = previousHasName;
        if (m_observer)
            m_observer->FileNameChanged(m_fileName);
    };
    // SetFileName makes the name real, so Save writes directly unless the chosen medium is
    // read-only, in which case Save calls SaveAs and asks again.
    SetFileName(chosen);
    try {
        // A name on a medium that cannot be written asks again (Save).
        if (!Save()) {
            restoreName();
            return false;
        }
    } catch (...) {
        restoreName();
        // The old name is restored before the exception propagates to the caller.
        throw;
    }
    // The folder is remembered only after a successful save.
    Settings().WriteString(RegSection::Allgemein, RegKey::SaveDir, QFileInfo(chosen).absolutePath());
    return true;
}

bool TDocument::CloseQuery()
{
    // An unmodified document closes without a question.
    if (!m_modified)
        return true;
    if (m_observer)
        m_observer->BringToFront();
    const QString question = Localizer().FormatText(QStringLiteral("IDS_CHILDSAVE3"), {m_fileName});
    // The question offers Cancel as well, giving three answers.
    switch (UiServices().Question(question, true)) {
    case IUiServices::Answer::Yes:
        try {
            // Save returns false when a dialog was cancelled or overwriting a changed file was
            // declined. A thrown error is shown and keeps the window open.
            if (Save())
                return true;
        } catch (const EFileSaveError &e) {
            // The document is not saved: the window stays open.
            const QString text =
                e.Reason().isEmpty() ? e.Message() : e.Message() + QLatin1Char('\n') + e.Reason();
            UiServices().Message(text, IUiServices::MessageKind::Error);
            return false;
        } catch (const ERavelinError &e) {
            UiServices().Message(e.Message(), IUiServices::MessageKind::Error);
            return false;
        } catch (const std::exception &e) {
            UiServices().Message(QString::fromLocal8Bit(e.what()), IUiServices::MessageKind::Error);
            return false;
        }
        // The save dialog was cancelled.
        m_saveCancelled = false;
        return false;
    case IUiServices::Answer::No:
        // The changes are discarded: the flags are cleared so the close goes ahead.
        SetModified(false);
        return true;
    case IUiServices::Answer::Cancel:
        // Cancel falls through to returning false, so the window stays open.
        break;
    }
    return false;
}
