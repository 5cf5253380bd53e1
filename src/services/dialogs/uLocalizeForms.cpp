/*
 * Calls the install or register function of each window group in turn.
 */
#include "services/dialogs/uLocalizeForms.h"

#include "document/dialogs/EtikettDialogs.h"
#include "editor/TMaster.h"
#include "figures/dialogs/FigureDialogs.h"
#include "figures/dialogs/TDlgVideoFelder.h"

void InstallLocalizedForms()
{
    TDlgVideoFelder::Install();
    RegisterFigureDialogs();
    RegisterEtikettDialogs();
    TMaster::Install();
}
