/*
 * Installs the four figure dialogs (position, text entry, field choice and circular text) by
 * calling each one's Install in turn.
 */
#include "figures/dialogs/FigureDialogs.h"

#include "figures/dialogs/TDlgFeldAuswahl.h"
#include "figures/dialogs/TDlgKreisText.h"
#include "figures/dialogs/TDlgPosition.h"
#include "figures/dialogs/TDlgTextEingabe.h"

void RegisterFigureDialogs()
{
    TDlgPosition::Install();
    TDlgTextEingabe::Install();
    TDlgFeldAuswahl::Install();
    TDlgKreisText::Install();
}
