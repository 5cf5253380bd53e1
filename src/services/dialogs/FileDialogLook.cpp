#include "services/dialogs/FileDialogLook.h"

#include "services/TLocalizer.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt's icons and type names, with the program's names for its documents.
class TypeNamingIconProvider : public QFileIconProvider {
public:
    QString type(const QFileInfo &info) const override
    {
        const QString own = FileDialogLook::TypeName(info);
        return own.isEmpty() ? QFileIconProvider::type(info) : own;
    }
};

} // namespace

namespace FileDialogLook {

QString TypeName(const QFileInfo &info)
{
    if (info.isDir())
        return {};
    const QString suffix = info.suffix().toLower();
    if (suffix == QLatin1String("rvn"))
        return Localizer().GetText(QString::fromLatin1(kDocumentTypeKey));
    if (suffix == QLatin1String("rvl"))
        return Localizer().GetText(QString::fromLatin1(kOldDocumentTypeKey));
    return {};
}

void Apply(QFileDialog &dialog)
{
    // The dialog's model may ask the provider from its own thread until the
    // very end: one provider lives as long as the program.
    static QFileIconProvider *const provider = new TypeNamingIconProvider;
    dialog.setIconProvider(provider);
    // What follows shapes Qt's own dialog; a native one ignores it.
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(dialog.size().expandedTo(QSize(kWidth, kHeight)));
    if (auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // Name, size, type (at least as wide as the longest of the
        // program's type names), date.
        const int typeWidth = std::max(kTypeColumn, tree->fontMetrics().horizontalAdvance(Localizer().GetText(
                                                        QString::fromLatin1(kOldDocumentTypeKey))) +
                                                        32);
        const int columns[] = {kNameColumn, 90, typeWidth, 170};
        QHeaderView *header = tree->header();
        for (int i = 0; i < header->count() && i < 4; ++i)
            header->resizeSection(i, columns[i]);
    }
}

} // namespace FileDialogLook
