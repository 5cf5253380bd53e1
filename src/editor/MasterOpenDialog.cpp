/*
 * Builds the open dialog for documents and returns its result through a TOpenDocumentRequest. Run
 * constructs a TMasterOpenDialog. Its constructor gets a starting folder from ExistingFolder and a
 * filter from Filter, which passes the localized text through BothCases and then
 * QtFileDialogFilter. The constructor also forces Qt's own dialog and adds a side column holding a
 * check box and a fixed-size preview label. The dialog's currentChanged signal and the box's
 * toggled signal both lead into ShowPreview. After OK, Run copies the first selected file and the
 * box's state into the request.
 */
#include "editor/MasterOpenDialog.h"

#include "document/FileDialogFilter.h"
#include "document/TEtikettFiler.h"
#include "editor/TMaster.h"
#include "services/TLocalizer.h"
#include "services/dialogs/FileDialogLook.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace MasterOpenDialog {

// Odd-indexed parts of the '|'-separated string are pattern lists, and even ones are descriptions
// that stay as they are. Example: "Docs|*.rvn;*.Rvl" gives part 1 as
// "*.rvn;*.RVN;*.Rvl;*.rvl;*.RVL". Each variant is added once, in the order original, lower,
// upper.
QString BothCases(const QString &filter)
{
    QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 1; i < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : parts[i].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString &v : {p, p.toLower(), p.toUpper()})
                if (!patterns.contains(v))
                    patterns << v;
        // Empty items were already dropped by SkipEmptyParts, so doubled ';' do not survive the
        // join.
        parts[i] = patterns.join(QLatin1Char(';'));
    }
    return parts.join(QLatin1Char('|'));
}

QString Filter()
{
    return QtFileDialogFilter(BothCases(Localizer().GetText(QString::fromLatin1(TMaster::kOpenFilterKey))));
}

// On cancel, or when nothing is selected, this returns false and leaves request untouched.
bool Run(TOpenDocumentRequest &request, QWidget *parent)
{
    TMasterOpenDialog dialog(parent, request.directory, request.preview);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.fileName = dialog.selectedFiles().constFirst();
    request.preview = dialog.PreviewOn();
    return true;
}

QString ExistingFolder(const QString &directory)
{
    // Qt's dialog takes a path that is no folder as a file name to propose:
    // a missing "Documents" folder appeared typed into the name field.
    if (directory.isEmpty())
        return QDir::homePath();
    // absolutePath resolves a relative directory against the working folder, and cleanPath removes
    // '.', '..' and doubled separators so the walk below climbs real parents.
    QString path = QDir::cleanPath(QDir(directory).absolutePath());
    // Climbs one level at a time until a folder exists. At the root the parent equals the path,
    // which ends the walk at the home folder instead of looping.
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
    return path;
}

} // namespace MasterOpenDialog

TMasterOpenDialog::TMasterOpenDialog(QWidget *parent, const QString &directory, bool preview)
    : QFileDialog(parent, Localizer().GetText(QString::fromLatin1(TMaster::kOpenTitleKey)),
                  MasterOpenDialog::ExistingFolder(directory), MasterOpenDialog::Filter())
{
    // Non-native, so that layout() below is Qt's widget layout, which the side column can join.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    FileDialogLook::Apply(*this);

    auto *side = new QWidget(this);
    auto *column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    m_previewBox = new QCheckBox(Localizer().GetText(QStringLiteral("IDS_MASTERVORSCHAU")), side);
    m_previewBox->setChecked(preview);
    m_pane = new QLabel(side);
    m_pane->setFixedSize(kPreviewSize, kPreviewSize);
    m_pane->setAlignment(Qt::AlignCenter);
    m_pane->setFrameShape(QFrame::StyledPanel);
    column->addWidget(m_previewBox);
    column->addWidget(m_pane);
    column->addStretch(1);
    // The side column spans every existing row in a new column at the right of the grid. If the
    // layout is not a QGridLayout, the column is not added to it.
    if (auto *grid = qobject_cast<QGridLayout *>(layout()))
        grid->addWidget(side, 0, grid->columnCount(), grid->rowCount(), 1);

    // currentChanged reports each highlighted path, so the pane follows the list.
    connect(this, &QFileDialog::currentChanged, this, &TMasterOpenDialog::ShowPreview);
    // Toggling redraws for the current selection. With the box off, ShowPreview only empties the
    // pane.
    connect(m_previewBox, &QCheckBox::toggled, this, [this] {
        const QStringList files = selectedFiles();
        ShowPreview(files.isEmpty() ? QString() : files.constFirst());
    });
}

bool TMasterOpenDialog::PreviewOn() const
{
    return m_previewBox->isChecked();
}

void TMasterOpenDialog::ShowPreview(const QString &fileName)
{
    // Cleared first, so a folder or a file that cannot be drawn leaves the pane empty rather than
    // showing the last preview.
    m_pane->clear();
    if (!PreviewOn() || fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    // The bitmap is 172 by 172 for the 180-pixel pane and starts white, so areas RenderPreview
    // leaves untouched stay white.
    QImage bitmap(kPreviewSize - 8, kPreviewSize - 8, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    // On a failed render the pane stays cleared.
    if (TEtikettFiler::RenderPreview(bitmap, fileName))
        m_pane->setPixmap(QPixmap::fromImage(bitmap));
}
