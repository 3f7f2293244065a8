#pragma once

#include "form/failure_report.h"
#include "form/form.h"

#include <memory>
#include <string_view>

namespace form {

// The caption of the box's one button.
inline constexpr std::u16string_view message_button_caption = u"OK";

// The small grey dialog that shows a failure: the message, and an OK button under it that
// closes the form. Every backend that shows a box shows this one.
std::unique_ptr<Form> make_message_form(const FailureMessage& message);

} // namespace form
