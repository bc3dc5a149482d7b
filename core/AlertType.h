#pragma once

namespace qv {

// The look of an alert.
enum class AlertType : int { Normal = 0, Red = 1, AutoHide = 2 };

}  // namespace qv
