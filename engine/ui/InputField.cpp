/*
 * Holds the text of an input field: a new value is repaired, cut to the limit, shown on the label
 * and then announced. The label changes before the handlers run, so they find it up to date.
 */
#include "engine/ui/InputField.h"

#include "engine/codec/Utf8.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Label.h"

namespace engine {
namespace {
struct CurrentField {
  Ref<InputField> field;
};
void Run(InputField* field, const HandlerList& handlers) {
  Ref<InputField>& current = Engine::Current().Service<CurrentField>().field;
  // Kept so that a handler which changes another field leaves Current right for the handlers after
  // it.
  Ref<InputField> previous = current;
  current = Ref<InputField>(field);
  handlers.Invoke();
  current = previous;
}
}  // namespace

void InputField::SetValue(std::string_view value) {
  std::string text = Utf8::Repair(value);
  if (characterLimit > 0) {
    std::u16string units = Utf8::ToUtf16(text);
    if (static_cast<int>(units.size()) > characterLimit) {
      // The limit counts UTF-16 units. With a limit of 3, "ab" and an emoji make 4 units; the
      // third is half of a pair, so the cut moves to 2 and leaves "ab".
      std::size_t cut = static_cast<std::size_t>(characterLimit);
      // Keep surrogate pairs whole.
      if (units[cut - 1] >= 0xD800 && units[cut - 1] <= 0xDBFF) --cut;
      text = Utf8::FromUtf16(std::u16string_view(units).substr(0, cut));
    }
  }
  if (text == value_) return;
  value_ = std::move(text);
  Show();
  Run(this, onChange);
}

void InputField::Submit() { Run(this, onSubmit); }

InputField* InputField::Current() { return Engine::Current().Service<CurrentField>().field.Get(); }

void InputField::Show() {
  Label* l = label.Get();
  if (!l) return;
  l->SetText(Markup::Escape(value_.empty() ? defaultText : value_));
}

}  // namespace engine
