#include "services/dialogs/uLocalizeForms.h"

#include "document/dialogs/EtikettDialogs.h"
#include "figures/dialogs/FigureDialogs.h"
#include "figures/dialogs/TDlgVideoFelder.h"

void InstallLocalizedForms()
{
    TDlgVideoFelder::Install();
    RegisterFigureDialogs();
    RegisterEtikettDialogs();
}
