#include "document/dialogs/EtikettDialogs.h"

#include "document/dialogs/LabelDialogs.h"
#include "document/dialogs/TDlgDefEtikett.h"
#include "document/dialogs/TDlgSelEtikett.h"

void RegisterEtikettDialogs()
{
    TDlgDefEtikett::Install();
    TDlgSelEtikett::Install();
    // The dialogs of a single label's commands.
    RegisterLabelDialogs();
}
