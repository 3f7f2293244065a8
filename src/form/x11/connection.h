#pragma once

#include <xcb/xcb.h>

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
    xcb_atom_t atom(std::string_view name) const;

    // Xft.dpi from the root window's resources where it is set, else 96.
    int dots_per_inch() const;
    // The key codes that carry a key symbol in the server's keyboard map.
    bool is_key(xcb_keycode_t code, std::uint32_t keysym) const;

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_display_name;
};

} // namespace form::x11
