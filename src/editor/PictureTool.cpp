#include "editor/PictureTool.h"

#include "core/UiServices.h"
#include "document/FileDialogFilter.h"
#include "editor/EditorTools.h"
#include "figures/TBild32.h"
#include "services/TLocalizer.h"

QString SelectPictureFile()
{
    const QString filter = QtFileDialogFilter(Localizer().GetText(QStringLiteral("IDS_PICTUREFILTER")));
    return UiServices().FileName(false, Localizer().GetText(QStringLiteral("IDS_PICTURETITLE")), QString(), filter);
}

void RegisterPictureTool()
{
    EditorTools::TToolFactory factory;
    factory.create = [](ViewContext *owner) -> std::unique_ptr<TFigure> { return std::make_unique<TBild32>(owner); };
    factory.dialog = [](TFigure &figure) {
        auto *picture = dynamic_cast<TBild32 *>(&figure);
        if (!picture)
            return false;
        const QString name = SelectPictureFile();
        if (name.isEmpty() || !picture->LoadFromFile(name))
            return false;
        picture->FitAspect();
        return true;
    };
    factory.takes = 0;
    EditorTools::RegisterToolFactory(EditorTools::Picture, std::move(factory));
}
