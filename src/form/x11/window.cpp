/*
 * Creates a fixed-size X11 window for a form and keeps its pixels in a back buffer, in shared
 * memory if the server can attach it and in an ordinary vector otherwise. compose() paints the
 * form's dirty area into that buffer, present() copies a part of the buffer to the window, and
 * update() does one after the other. A shared buffer is read by the server after the copy request
 * returns, so m_present_pending and its cookie make the next painting wait. m_shm_address tells
 * the two kinds of buffer apart throughout, and null means the vector.
 */
#include "form/x11/window.h"

#include "form/software/builtin_font.h"
#include "form/software/icon_image.h"
#include "form/utf8.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace form::x11 {

namespace {

// The back buffer holds 0x00RRGGBB words, which only a 24-bit TrueColor visual stored in 32-bit
// pixels takes as they are.
bool visual_fits(const xcb_setup_t* setup, const xcb_screen_t* screen)
{
    if (screen->root_depth != 24)
        return false;
    bool pixels_are_32_bit = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        // The screen's depth says nothing of storage: 24-bit pixels may be packed in 3 bytes,
        // which would not match the buffer's 4-byte words.
        if (it.data->depth == 24)
            pixels_are_32_bit = it.data->bits_per_pixel == 32;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem; xcb_depth_next(&depths)) {
        for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return pixels_are_32_bit && v.data->red_mask == 0xff0000 && v.data->blue_mask == 0xff;
        }
    }
    return false;
}

} // namespace

// The fonts take the form's density here, so it must be set on the form before the window is made.
Window::Window(Connection& connection, Form& form, const ProgramIdentity& identity, xcb_window_t owner)
    : m_connection(connection)
    , m_form(form)
    , m_fonts(software::builtin_font(), form.density())
{
    xcb_connection_t* c = connection.get();
    xcb_screen_t* screen = connection.screen();
    // Checked before anything is created on the server, because the destructor does not run when a
    // constructor throws.
    if (!visual_fits(xcb_get_setup(c), screen))
        throw DisplayError("the display's colour format is not supported (a 24-bit TrueColor screen is needed)");
    PixelRect client = form.client_rect();
    m_width = client.width();
    m_height = client.height();

    // A dialog starts centred over its owner; a main window where the window manager puts it.
    int x = 0;
    int y = 0;
    if (owner) {
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, owner), nullptr);
        auto* origin = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, owner, screen->root, 0, 0), nullptr);
        // Either reply is null if its request failed, and the dialog then stays at 0, 0. With the
        // owner at x 100 and 800 wide, a dialog 360 wide goes to 100 + 220 = 320. The clamp keeps
        // a dialog larger than its owner from starting off the left or top of the screen.
        if (geometry && origin) {
            x = std::max(0, origin->dst_x + (geometry->width - m_width) / 2);
            y = std::max(0, origin->dst_y + (geometry->height - m_height) / 2);
        }
        std::free(geometry);
        std::free(origin);
    }
    m_window = xcb_generate_id(c);
    // No background: the whole window is painted from the back buffer, so the server clearing it
    // first would only flicker.
    std::array<std::uint32_t, 2> values { XCB_BACK_PIXMAP_NONE,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
            | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY };
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, static_cast<std::int16_t>(x),
        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(m_width),
        static_cast<std::uint16_t>(m_height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
        XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values.data());
    m_gc = xcb_generate_id(c);
    std::uint32_t no_exposures = 0;
    xcb_create_gc(c, m_gc, m_window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    // Needs m_window and the client size, and must come before map(), since window managers read
    // these properties when the window is mapped.
    set_properties(identity, owner, { x, y });
    create_back_buffer();
}

Window::~Window()
{
    xcb_connection_t* c = m_connection.get();
    // The local mapping is released even on a broken connection; only the requests to the server
    // are skipped then.
    if (m_shm_address) {
        if (!xcb_connection_has_error(c))
            xcb_shm_detach(c, m_shm_segment);
        shmdt(m_shm_address);
    }
    if (!xcb_connection_has_error(c)) {
        xcb_free_gc(c, m_gc);
        xcb_destroy_window(c, m_window);
        // The connection can outlive the window, as it does after a message box, so the destroy
        // request must not linger in xcb's queue.
        xcb_flush(c);
    }
}

void Window::set_properties(const ProgramIdentity& identity, xcb_window_t owner, Point position)
{
    xcb_connection_t* c = m_connection.get();
    // These index the `atoms` array, so their order must stay that of the names passed below.
    enum { NetWmName, Utf8String, WmDeleteWindow, WmProtocols, MotifWmHints, NetWmWindowType, NetWmWindowTypeDialog,
        NetWmPid, NetWmIcon };
    const auto atoms = m_connection.atoms(std::array<std::string_view, 9> { "_NET_WM_NAME", "UTF8_STRING",
        "WM_DELETE_WINDOW", "WM_PROTOCOLS", "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG",
        "_NET_WM_PID", "_NET_WM_ICON" });
    // `length` counts items of `format` bits, not bytes: the process id is one item of 32.
    auto set = [&](xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t length, const void* data) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, property, type, format, length, data);
    };
    std::string title = to_utf8(m_form.caption());
    set(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
    set(atoms[NetWmName], atoms[Utf8String], 8,
        static_cast<std::uint32_t>(title.size()), title.data());

    // WM_CLASS is instance and class, each ended by a NUL: "pagewise\0Pagewise\0".
    std::string wm_class(identity.class_name);
    // Appended as a character, because the literal "\0" would count as an empty string and add
    // nothing.
    wm_class += '\0';
    wm_class += identity.name;
    wm_class += '\0';
    set(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wm_class.size()), wm_class.data());

    // Kept in a member because dispatch_events compares close requests with it, and the property
    // below is set from its address. A window that does not list this protocol may have its
    // connection cut by the window manager instead of being asked to close.
    m_wm_delete_window = atoms[WmDeleteWindow];
    set(atoms[WmProtocols], XCB_ATOM_ATOM, 32, 1, &m_wm_delete_window);

    // A fixed size: the minimum and the maximum are the client size, so window managers offer no
    // resizing and no maximising. A main window has no position: the window manager places it.
    std::array<std::uint32_t, 18> hints {};
    constexpr std::uint32_t program_size = 1 << 3, minimum_size = 1 << 4, maximum_size = 1 << 5;
    constexpr std::uint32_t program_position = 1 << 2;
    // The flags tell which of the words below count: 8 + 16 + 32 = 56 for a main window, and 60
    // for a dialog, whose position is meant.
    hints[0] = program_size | minimum_size | maximum_size | (owner ? program_position : 0);
    hints[1] = static_cast<std::uint32_t>(position.x);
    hints[2] = static_cast<std::uint32_t>(position.y);
    // Words 3 and 4 are the size, 5 and 6 the minimum, 7 and 8 the maximum.
    hints[3] = hints[5] = hints[7] = static_cast<std::uint32_t>(m_width);
    hints[4] = hints[6] = hints[8] = static_cast<std::uint32_t>(m_height);
    set(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());

    // Move, minimise and close; a title bar, a border and a window menu.
    constexpr std::array<std::uint32_t, 5> motif { 1 | 2, 4 | 8 | 32, 2 | 8 | 16 | 32, 0, 0 };
    set(atoms[MotifWmHints], atoms[MotifWmHints], 32, motif.size(), motif.data());

    if (owner) {
        set(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        set(atoms[NetWmWindowType], XCB_ATOM_ATOM, 32, 1, &atoms[NetWmWindowTypeDialog]);
    }

    // A process id means something only on its machine, so the machine goes beside it.
    auto pid = static_cast<std::uint32_t>(getpid());
    set(atoms[NetWmPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    std::array<char, 256> host {};
    // A name that is cut short may come without a NUL; the last byte, zeroed and never offered,
    // ends it for strlen.
    if (gethostname(host.data(), host.size() - 1) == 0)
        set(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host.data())), host.data());

    if (auto icon = software::decode_icon(m_form.design().icon)) {
        // The property is the width, the height and then the pixels, so a 16 by 16 icon takes 258
        // words.
        std::vector<std::uint32_t> data { static_cast<std::uint32_t>(icon->width), static_cast<std::uint32_t>(icon->height) };
        data.insert(data.end(), icon->pixels.begin(), icon->pixels.end());
        set(atoms[NetWmIcon], XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()), data.data());
    }
}

void Window::create_back_buffer()
{
    xcb_connection_t* c = m_connection.get();
    // Widened before multiplying, so the product is not computed in int.
    std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    std::size_t bytes = pixels * sizeof(software::Pixel);
    // A request of an extension the server lacks would close the connection: ask first.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_shm_id);
    bool have_shm = false;
    if (extension && extension->present) {
        auto* version = xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr);
        have_shm = version != nullptr;
        std::free(version);
    }
    if (have_shm) {
        // Any step that fails from here on leaves m_shm_address null, which selects the plain
        // buffer below.
        int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (id >= 0) {
            void* address = shmat(id, nullptr, 0);
            // shmat reports failure as -1, not as null.
            if (address != reinterpret_cast<void*>(-1)) {
                m_shm_segment = xcb_generate_id(c);
                // The checked form waits for the server's verdict, as attaching fails when the
                // server runs on another machine, for instance. It also means the server has
                // finished attaching before the segment is marked for removal.
                xcb_generic_error_t* error
                    = xcb_request_check(c, xcb_shm_attach_checked(c, m_shm_segment, static_cast<std::uint32_t>(id), 0));
                if (error) {
                    std::free(error);
                    shmdt(address);
                } else {
                    m_shm_address = address;
                }
            }
            // Marked for removal at once: the segment goes when both sides detach, even if we crash.
            shmctl(id, IPC_RMID, nullptr);
        }
    }
    software::PixelView view;
    if (m_shm_address) {
        // Rows follow each other without padding, m_width pixels apart; present() relies on this
        // for both buffers.
        view = { static_cast<software::Pixel*>(m_shm_address), m_width, m_height, m_width };
    } else {
        // The view keeps a pointer into the vector, so the vector must not be resized after this.
        m_plain_buffer.assign(pixels, 0);
        view = { m_plain_buffer.data(), m_width, m_height, m_width };
    }
    m_painter = std::make_unique<software::RasterPainter>(m_fonts, view);
}

void Window::map()
{
    xcb_map_window(m_connection.get(), m_window);
    // xcb only queues requests. Unflushed, the map request could still be waiting here while the
    // event loop blocks for the first Expose.
    xcb_flush(m_connection.get());
}

void Window::wait_until_presented()
{
    // The server reads the shared buffer after put_image returns; the reply to a later request
    // proves that it has finished.
    if (!m_present_pending)
        return;
    // Only the arrival of the reply matters, not its content. The server handles a connection's
    // requests in order, so the newest cookie covers earlier copies too.
    std::free(xcb_get_input_focus_reply(m_connection.get(), m_present_cookie, nullptr));
    m_present_pending = false;
}

PixelRect Window::compose()
{
    PixelRect dirty = m_form.take_dirty();
    if (!dirty.empty()) {
        // Painting while the server still reads the shared buffer could put a half-painted area on
        // the screen. With nothing dirty there is no wait.
        wait_until_presented();
        m_form.paint(*m_painter, dirty);
    }
    return dirty;
}

void Window::update() { present(compose()); }

void Window::present(PixelRect area)
{
    // The rest of the function indexes the buffer by this area, so it must lie inside: in a window
    // 360 wide, an area from 300 to 400 is cut to 300 to 360.
    area = intersect(area, PixelRect { 0, 0, m_width, m_height });
    if (area.empty())
        return;
    xcb_connection_t* c = m_connection.get();
    auto u16 = [](int v) { return static_cast<std::uint16_t>(v); };
    auto s16 = [](int v) { return static_cast<std::int16_t>(v); };
    if (m_shm_address) {
        // The buffer has the window's layout, so source and target offsets are the same.
        xcb_shm_put_image(c, m_window, m_gc, u16(m_width), u16(m_height), u16(area.left), u16(area.top),
            u16(area.width()), u16(area.height()), s16(area.left), s16(area.top), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
            m_shm_segment, 0);
        // A cheap request that has a reply, sent right after the copy for wait_until_presented()
        // to wait on.
        m_present_cookie = xcb_get_input_focus(c);
        m_present_pending = true;
    } else {
        // Strips of whole rows that fit in one request.
        std::size_t max_bytes = static_cast<std::size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
        std::size_t row_bytes = static_cast<std::size_t>(area.width()) * 4;
        // The limit comes in 4-byte units, and 64 bytes are left for the request's header. A limit
        // of 65535 gives 262076 bytes, so an area 600 wide (2400 bytes a row) goes in strips of
        // 109 rows, and 400 rows take four requests. At least one row keeps the loop advancing.
        int rows_per_strip = std::max(1, static_cast<int>(max_bytes / row_bytes));
        std::vector<software::Pixel> strip;
        for (int y = area.top; y < area.bottom; y += rows_per_strip) {
            int rows = std::min(rows_per_strip, area.bottom - y);
            strip.clear();
            for (int r = 0; r < rows; ++r) {
                // The request wants the area's rows back to back, while the buffer's rows span the
                // whole window, so each row's part is copied out.
                const software::Pixel* row = m_plain_buffer.data() + static_cast<std::size_t>(y + r) * m_width;
                strip.insert(strip.end(), row + area.left, row + area.right);
            }
            // xcb has taken over or sent the data when this returns, so the strip can be refilled
            // for the next round.
            xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_gc, u16(area.width()), u16(rows), s16(area.left),
                s16(y), 0, 24, static_cast<std::uint32_t>(strip.size() * 4),
                reinterpret_cast<const std::uint8_t*>(strip.data()));
        }
    }
    xcb_flush(c);
}

} // namespace form::x11
