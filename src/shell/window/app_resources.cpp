#include "app_resources.h"

// Q_INIT_RESOURCE must be used outside any namespace; a static library must call it itself.
static void initShellResources() { Q_INIT_RESOURCE(resources); }

namespace fenn::shell {

void registerResources()
{
    static const bool registered = (initShellResources(), true);
    static_cast<void>(registered);
}

QIcon applicationIcon()
{
    registerResources();
    QIcon icon;
    for (const char* file : {":/icons/fenn-orra-32.png", ":/icons/fenn-orra-128.png",
                             ":/icons/fenn-orra-128@2x.png"})
        icon.addFile(file);
    return icon;
}

} // namespace fenn::shell
