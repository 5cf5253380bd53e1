#include "document/dialogs/StockDialogs.h"

#include "document/dialogs/LabelDialogs.h"
#include "document/dialogs/TDlgDefEtikett.h"
#include "document/dialogs/TDlgSelEtikett.h"

void RegisterStockDialogs()
{
    TDlgDefEtikett::Install();
    TDlgSelEtikett::Install();
    // The dialogs of a single label's commands.
    RegisterLabelDialogs();
}
