#pragma once

namespace zud {

// Tells the user that the image data is shorter than its computed size and
// returns when the box is closed. Leaves the last error alone.
void ShowSizeWarning();

}  // namespace zud
