#pragma once

namespace tw {

class Runtime;

/// Registers the follow camera `newcamfollow` and the scrolling backdrop `ScrollBackground`.
void registerGameCamera(Runtime& runtime);

} // namespace tw
