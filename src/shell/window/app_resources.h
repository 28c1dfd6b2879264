#pragma once

#include <QIcon>

namespace fenn::shell {

// Registers the compiled-in images (window icon, sidebar drawings); safe to call repeatedly.
void registerResources();

// The application icon in 32, 128 and double-density 128 pixel sizes.
QIcon applicationIcon();

} // namespace fenn::shell
