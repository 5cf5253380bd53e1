#include "editor/PictureTool.h"

#include "core/UiServices.h"
#include "document/FigureClipboard.h"
#include "document/FileDialogFilter.h"
#include "document/TDocument.h"
#include "editor/EditorTools.h"
#include "editor/TChild.h"
#include "figures/TBild32.h"
#include "services/TLocalizer.h"

namespace {

// The stock of the document window whose view owns the figure; none for a
// figure outside a window.
const TEtikett *StockOfWindow(const TFigure &figure)
{
    for (const QObject *o = dynamic_cast<const QObject *>(figure.Owner()); o; o = o->parent())
        if (const auto *child = qobject_cast<const TChild *>(o))
            return &child->Document().Stock();
    return nullptr;
}

} // namespace

QString SelectPictureFile()
{
    const QString filter = QtFileDialogFilter(Localizer().GetText(QStringLiteral("IDS_PICTUREFILTER")));
    return UiServices().FileName(false, Localizer().GetText(QStringLiteral("IDS_PICTURETITLE")), QString(),
                                 filter);
}

void RegisterPictureTool()
{
    EditorTools::TToolFactory factory;
    factory.create = [](ViewContext *owner) -> std::unique_ptr<TFigure> {
        return std::make_unique<TBild32>(owner);
    };
    factory.dialog = [](TFigure &figure) {
        auto *picture = dynamic_cast<TBild32 *>(&figure);
        if (!picture)
            return false;
        const QString name = SelectPictureFile();
        if (name.isEmpty() || !picture->LoadFromFile(name))
            return false;
        // A new picture goes onto the middle of the label, whatever band
        // was drawn; outside a window it keeps the band's box.
        if (const TEtikett *stock = StockOfWindow(*picture)) {
            const QSizeF shown = ShownLabelSize(*stock);
            picture->PlaceOnLabel(shown.width(), shown.height());
        } else {
            picture->FitAspect();
        }
        return true;
    };
    factory.takes = 0;
    EditorTools::RegisterToolFactory(EditorTools::Picture, std::move(factory));
}
