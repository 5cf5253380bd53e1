#include "figures/dialogs/FigureDialogs.h"

#include "figures/dialogs/TDlgPosition.h"

void RegisterFigureDialogs()
{
    TDlgPosition::Install();
}
