/*
 * Runs the fixed sequence after each input; an untrapped error wins over a close and skips the
 * announcement.
 */
#include "form/session.h"

namespace form {

std::optional<SessionEnd> SessionPolicy::after_input(bool close_requested)
{
    m_host.present();
    if (auto error = m_form.take_untrapped_error())
        return SessionEnd::failed(std::move(*error));
    m_host.announce();
    if (close_requested || m_form.is_closed())
        return SessionEnd::closed();
    return std::nullopt;
}

} // namespace form
