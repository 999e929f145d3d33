#pragma once

namespace platform {

// Tells the user, in `language` (0 Japanese, anything else English), that the
// image data is shorter than its computed size, and returns when the box is
// closed.
void ShowSizeWarning(int language);

}  // namespace platform
