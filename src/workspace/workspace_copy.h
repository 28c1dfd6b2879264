#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "workspace/file_chooser.h"

namespace fenn::workspace {

// Save As: asks where to put a copy (suggesting the workspace name's file stem + ".fenn", no
// filter), then writes the copy there and continues in it (store::copyWorkspaceTo). Cancelling
// changes nothing; a failure before the copy is opened leaves the open workspace as it was and
// no partial copy.
[[nodiscard]] VoidResult saveWorkspaceCopy(store::Store& store, FileChooser& files);

} // namespace fenn::workspace
