#include "figures/dialogs/FigureDialogs.h"

#include "core/DialogRegistry.h"
#include "figures/dialogs/TDlgPosition.h"

#include <QApplication>

void RegisterFigureDialogs()
{
    DialogRegistry::Register<TPositionDialogData>(
        [](TPositionDialogData &data) { return TDlgPosition::Execute(data, QApplication::activeWindow()); });
}
