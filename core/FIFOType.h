#pragma once

namespace qv {

// Direction of the fade overlay.
enum class FIFOType { FadeIn = 0, FadeOut = 1 };

}  // namespace qv
