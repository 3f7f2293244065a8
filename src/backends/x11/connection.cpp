#include "backends/x11/connection.h"

#include <cstdlib>
#include <cmath>
#include <memory>

namespace form::x11 {

namespace {

template<class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<class T> Reply<T> reply(T* value) { return Reply<T>(value, &std::free); }

// In the order of Connection::Atom.
constexpr std::array<std::string_view, Connection::AtomCount> atom_names { "_NET_WM_NAME", "UTF8_STRING",
    "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
    "_NET_WM_PID", "_NET_WM_ICON" };

// The Xft.dpi line of the display's resources, where there is one with a density we can use.
int dots_per_inch_of(std::string_view resources)
{
    constexpr std::string_view key = "Xft.dpi:";
    for (std::size_t at = 0; at < resources.size();) {
        std::size_t end = resources.find('\n', at);
        if (end == std::string_view::npos)
            end = resources.size();
        std::string_view line = resources.substr(at, end - at);
        if (line.starts_with(key)) {
            std::string value(line.substr(key.size()));
            double dpi = std::strtod(value.c_str(), nullptr);
            if (dpi >= 48 && dpi <= 960)
                return static_cast<int>(std::lround(dpi));
        }
        at = end + 1;
    }
    return 96;
}

} // namespace

Connection::Connection()
{
    const char* name = std::getenv("DISPLAY");
    m_display_name = name ? name : "";
    if (m_display_name.empty())
        throw DisplayError("no display: DISPLAY is not set");
    posix::load_required<Xcb>();
    int screen_number = 0;
    m_connection = xcb_connect(nullptr, &screen_number);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        throw DisplayError("cannot open display \"" + m_display_name + "\"");
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screen_number && it.rem; ++i)
        xcb_screen_next(&it);
    m_screen = it.data;
    if (!m_screen) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        throw DisplayError("display \"" + m_display_name + "\" has no such screen");
    }
    try {
        m_visual = screen_visual(m_connection, m_screen);
        // Asked now, answered with the density: the window's scratch and its puts then need no
        // round trips of their own to learn them. The shared-memory extension's id is
        // libxcb-shm's, loaded here: without it the frame goes in plain requests, as to a server
        // that lacks the extension.
        if (posix::load_optional<XcbShm>("the window is drawn without shared memory"))
            xcb_prefetch_extension_data(m_connection, &xcb_shm_id);
        xcb_prefetch_extension_data(m_connection, &xcb_big_requests_id);
        ask_the_server();
    } catch (...) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        throw;
    }
}

Connection::~Connection()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

void Connection::ask_the_server()
{
    // The resources of the whole display live on the first screen's root window, where xrdb
    // writes them, whichever screen the program is on.
    xcb_window_t first_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    xcb_get_property_cookie_t resources
        = xcb_get_property(m_connection, 0, first_root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
    std::array<xcb_intern_atom_cookie_t, AtomCount> atoms;
    for (std::size_t i = 0; i < atoms.size(); ++i)
        atoms[i]
            = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(atom_names[i].size()), atom_names[i].data());
    if (auto r = reply(xcb_get_property_reply(m_connection, resources, nullptr)))
        m_dots_per_inch = dots_per_inch_of({ static_cast<const char*>(xcb_get_property_value(r.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(r.get())) });
    // Come with the density's reply, or right behind it.
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        auto r = reply(xcb_intern_atom_reply(m_connection, atoms[i], nullptr));
        m_atoms[i] = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
}

bool Connection::is_key(xcb_keycode_t code, std::uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    auto r
        = reply(xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, code, 1), nullptr));
    if (!r || code < setup->min_keycode || code > setup->max_keycode)
        return false;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    for (int i = 0; i < r->keysyms_per_keycode; ++i) {
        if (syms[i] == keysym)
            return true;
    }
    return false;
}

} // namespace form::x11
