#pragma once

#include "backends/x11/visual.h"
#include "backends/x11/xcb_library.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace form::x11 {

// Something the display cannot do for us: a missing display, a lost connection, a visual we
// cannot paint. The message is one line for the user.
class DisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Connection {
public:
    Connection(); // the display named by DISPLAY
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_screen_t* screen() const { return m_screen; }
    std::string_view display_name() const { return m_display_name; }
    // The visual every window of the program is made with.
    const ScreenVisual& visual() const { return m_visual; }
    // All requests go out before the first reply is awaited: one round trip for the lot.
    template<std::size_t N> std::array<xcb_atom_t, N> atoms(const std::array<std::string_view, N>& names) const
    {
        std::array<xcb_intern_atom_cookie_t, N> cookies;
        for (std::size_t i = 0; i < N; ++i)
            cookies[i] = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(names[i].size()), names[i].data());
        std::array<xcb_atom_t, N> result;
        for (std::size_t i = 0; i < N; ++i)
            result[i] = reply_atom(cookies[i]);
        return result;
    }

    // Xft.dpi from the display's resources where it is set, else 96.
    int dots_per_inch() const;
    // Whether the key of that code carries the key symbol, at any level, in the server's
    // keyboard map.
    bool is_key(xcb_keycode_t code, std::uint32_t keysym) const;

private:
    xcb_atom_t reply_atom(xcb_intern_atom_cookie_t cookie) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_display_name;
    ScreenVisual m_visual;
};

} // namespace form::x11
