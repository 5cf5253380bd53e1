#include "services/dialogs/uLocalizeForms.h"

#include "figures/dialogs/FigureDialogs.h"
#include "figures/dialogs/TDlgVideoFelder.h"

void InstallLocalizedForms()
{
    TDlgVideoFelder::Install();
    RegisterFigureDialogs();
}
