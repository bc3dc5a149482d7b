#pragma once

namespace qv {

enum class MyFaceState { Normal = 0, Wow = 1 };

}  // namespace qv
