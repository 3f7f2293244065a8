/*
 * Builds a fixed-size dialog whose title and text come from the failure, with one clickable label
 * as its button.
 */
#include "form/message_form.h"

namespace form {

namespace {

// In layout units.
constexpr int width = 5400;
constexpr int height = 1950;
constexpr Color face { 0xd4, 0xd0, 0xc8 };
constexpr Color button_face { 0xe8, 0xe6, 0xe2 };
constexpr Color text { 0, 0, 0 };

} // namespace

std::unique_ptr<Form> make_message_form(const FailureMessage& message)
{
    auto form = std::make_unique<Form>(FormDesign { "MessageBox", message.title, width, height, {}, face });
    // Centred across, (5400 - 1350) / 2 = 2025; its bottom at 1725 leaves 225 below.
    Label& ok = form->add_label({ .name = "OK",
        .rect = { 2025, 1440, 1350, 285 },
        .caption = std::u16string(message_button_caption),
        .alignment = Alignment::Centre,
        .fore_color = text,
        .back_color = button_face });
    form->add_label({ .name = "Message",
        .rect = { 225, 225, width - 450, 1050 },
        .caption = message.text,
        .alignment = Alignment::Left,
        .fore_color = text });
    // The handler keeps the form's address, which moving the unique_ptr to the caller does not
    // change.
    Form* box = form.get();
    ok.on_click([box] { box->close(); });
    return form;
}

} // namespace form
