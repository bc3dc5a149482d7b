/*
 * Counts elapsed time and shows that many characters of the label until the count reaches its
 * length; then Finish shows them all and calls the handlers.
 */
#include "engine/ui/Typewriter.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Label.h"

namespace engine {

void Typewriter::ResetToBeginning() {
  elapsed_ = 0.0f;
  active_ = true;
  if (Label* label = GetComponent<Label>()) label->SetVisibleCharacters(0);
}

void Typewriter::Finish() {
  if (!active_) return;
  // Cleared first, so a handler may call ResetToBeginning to start again.
  active_ = false;
  if (Label* label = GetComponent<Label>()) label->SetVisibleCharacters(-1);
  onFinished.Invoke();
}

void Typewriter::Update() {
  if (!active_) return;
  Label* label = GetComponent<Label>();
  if (!label) return;
  elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
  // The small addend lets a product such as 2.99995 count as 3 characters.
  double shown = std::floor(static_cast<double>(elapsed_) * charsPerSecond + 1e-4);
  if (charsPerSecond <= 0.0f || shown >= label->CharacterCount()) {
    Finish();
    return;
  }
  label->SetVisibleCharacters(static_cast<int>(shown));
}

}  // namespace engine
