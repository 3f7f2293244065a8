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
    // The atoms the windows name, interned with the density (their names are in connection.cpp,
    // in this order).
    enum Atom {
        NetWmName,
        Utf8String,
        WmDeleteWindow,
        WmProtocols,
        MotifWmHints,
        NetWmWindowType,
        NetWmWindowTypeDialog,
        NetWmPid,
        NetWmIcon,
        AtomCount
    };
    xcb_atom_t atom(Atom which) const { return m_atoms[which]; }

    // Xft.dpi from the display's resources where it is set, else 96.
    int dots_per_inch() const { return m_dots_per_inch; }
    // Whether the key of that code carries the key symbol, at any level, in the server's
    // keyboard map.
    bool is_key(xcb_keycode_t code, std::uint32_t keysym) const;

private:
    // Asks for the density and the atoms in the write that asks for the extensions, and takes
    // the replies: the one round trip between the connection's setup and the window.
    void ask_the_server();

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    std::string m_display_name;
    ScreenVisual m_visual;
    int m_dots_per_inch = 96;
    std::array<xcb_atom_t, AtomCount> m_atoms {};
};

} // namespace form::x11
