#include "backends/x11/window.h"

#include "backends/software/builtin_font.h"
#include "backends/software/icon_image.h"
#include "form/stamp.h"
#include "form/utf8.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace form::x11 {

Window::Window(Connection& connection, Form& form, const ProgramIdentity& identity, xcb_window_t owner)
    : m_connection(connection)
    , m_form(form)
    , m_converter(connection.visual().format)
    , m_fonts(software::builtin_font(), form.density())
    , m_painter(m_fonts, {})
{
    xcb_connection_t* c = connection.get();
    xcb_screen_t* screen = connection.screen();
    const ScreenVisual& visual = connection.visual();
    PixelRect client = form.client_rect();
    m_width = m_client_width = client.width();
    m_height = m_client_height = client.height();
    Color outside = form.design().back_color.value_or(Color {});
    m_outside_pixel = m_converter.pixel(
        software::Pixel { outside.red } << 16 | software::Pixel { outside.green } << 8 | outside.blue);

    // A dialog starts centred over its owner; a main window where the window manager puts it.
    int x = 0;
    int y = 0;
    if (owner) {
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, owner), nullptr);
        auto* origin
            = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, owner, screen->root, 0, 0), nullptr);
        if (geometry && origin) {
            x = std::max(0, origin->dst_x + (geometry->width - m_width) / 2);
            y = std::max(0, origin->dst_y + (geometry->height - m_height) / 2);
        }
        std::free(geometry);
        std::free(origin);
    }
    m_window = xcb_generate_id(c);
    // No background: the whole window is painted from the back buffer, so the server clearing it
    // first would only flicker. When a window manager enlarges the window anyway, the form keeps
    // its place at the top left and only the new area is exposed. A visual of its own needs a
    // border pixel and a colormap of its own.
    std::array<std::uint32_t, 5> values { XCB_BACK_PIXMAP_NONE, 0, XCB_GRAVITY_NORTH_WEST,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_KEY_PRESS
            | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE,
        visual.colormap };
    xcb_create_window(c, visual.depth, m_window, screen->root, static_cast<std::int16_t>(x),
        static_cast<std::int16_t>(y), static_cast<std::uint16_t>(m_width), static_cast<std::uint16_t>(m_height), 0,
        XCB_WINDOW_CLASS_INPUT_OUTPUT, visual.id,
        XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK | XCB_CW_COLORMAP,
        values.data());
    m_gc = xcb_generate_id(c);
    std::array<std::uint32_t, 2> gc_values { m_outside_pixel, 0 }; // foreground; no graphics exposures
    xcb_create_gc(c, m_gc, m_window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, gc_values.data());
    // Big requests are switched on now, not with the first put: nothing waits for the answer.
    xcb_prefetch_maximum_request_length(c);
    // A third of an inch of the window in each half, at least 32 rows: the two hold what one
    // band twice as high would, and a half is full soon enough for the server to read it while
    // the other is composed. As a share of the window's height it is the same at every density
    // above 96 dpi, and so are the halves a frame or a page turn waits for (at 192 dpi 32 rows
    // waited for twice as many). Made before the window is mapped, so that the server's answer
    // to the attaching of its shared memory comes before the first Expose, and the first put
    // waits for nothing.
    constexpr int third_of_an_inch = units_per_inch / 3;
    const int rows = std::max(32, form.density().to_pixels(third_of_an_inch));
    m_scratch = std::make_unique<BandScratch>(c, ImageBuffer::server_has_shm(c),
        static_cast<std::size_t>(m_width) * static_cast<std::size_t>(rows), m_converter);
    set_properties(identity, owner, { x, y });
}

Window::~Window()
{
    xcb_connection_t* c = m_connection.get();
    m_scratch.reset();
    if (!xcb_connection_has_error(c)) {
        xcb_free_gc(c, m_gc);
        xcb_destroy_window(c, m_window);
        xcb_flush(c);
    }
}

void Window::set_properties(const ProgramIdentity& identity, xcb_window_t owner, Point position)
{
    xcb_connection_t* c = m_connection.get();
    using enum Connection::Atom;
    auto atom = [&](Connection::Atom which) { return m_connection.atom(which); };
    auto set = [&](xcb_atom_t property, xcb_atom_t type, std::uint8_t format, std::uint32_t length, const void* data) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_window, property, type, format, length, data);
    };
    std::string title = to_utf8(m_form.caption());
    set(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(title.size()), title.data());
    set(atom(NetWmName), atom(Utf8String), 8, static_cast<std::uint32_t>(title.size()), title.data());

    // WM_CLASS is instance and class, each ended by a NUL: "pagewise\0Pagewise\0".
    std::string wm_class(identity.class_name);
    wm_class += '\0';
    wm_class += identity.name;
    wm_class += '\0';
    set(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wm_class.size()), wm_class.data());

    m_wm_delete_window = atom(WmDeleteWindow);
    set(atom(WmProtocols), XCB_ATOM_ATOM, 32, 1, &m_wm_delete_window);

    // A fixed size: the minimum and the maximum are the client size, so window managers offer no
    // resizing and no maximising. A main window has no position: the window manager places it.
    std::array<std::uint32_t, 18> hints {};
    constexpr std::uint32_t program_size = 1 << 3, minimum_size = 1 << 4, maximum_size = 1 << 5;
    constexpr std::uint32_t program_position = 1 << 2;
    hints[0] = program_size | minimum_size | maximum_size | (owner ? program_position : 0);
    hints[1] = static_cast<std::uint32_t>(position.x);
    hints[2] = static_cast<std::uint32_t>(position.y);
    hints[3] = hints[5] = hints[7] = static_cast<std::uint32_t>(m_width);
    hints[4] = hints[6] = hints[8] = static_cast<std::uint32_t>(m_height);
    set(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());

    // Move, minimise and close; a title bar, a border and a window menu.
    constexpr std::array<std::uint32_t, 5> motif { 1 | 2, 4 | 8 | 32, 2 | 8 | 16 | 32, 0, 0 };
    set(atom(MotifWmHints), atom(MotifWmHints), 32, motif.size(), motif.data());

    if (owner) {
        set(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &owner);
        xcb_atom_t dialog = atom(NetWmWindowTypeDialog);
        set(atom(NetWmWindowType), XCB_ATOM_ATOM, 32, 1, &dialog);
    }

    // A process id means something only on its machine, so the machine goes beside it.
    auto pid = static_cast<std::uint32_t>(getpid());
    set(atom(NetWmPid), XCB_ATOM_CARDINAL, 32, 1, &pid);
    std::array<char, 256> host {};
    if (gethostname(host.data(), host.size() - 1) == 0)
        set(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host.data())),
            host.data());

    if (auto icon = software::decode_icon(m_form.design().icon)) {
        std::vector<std::uint32_t> data { static_cast<std::uint32_t>(icon->width),
            static_cast<std::uint32_t>(icon->height) };
        data.insert(data.end(), icon->pixels.begin(), icon->pixels.end());
        set(atom(NetWmIcon), XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()), data.data());
    }
}

void Window::make_base()
{
    if (const Picture* backdrop = m_form.backdrop()) {
        PixelRect rect = m_form.pixel_rect(*backdrop);
        m_painter.prepare_picture(backdrop->bytes(), rect.width(), rect.height());
        stamp("picture_decoded");
    }
    // Nothing is shown yet.
    m_form.invalidate_all();
}

void Window::map()
{
    xcb_map_window(m_connection.get(), m_window);
    xcb_flush(m_connection.get());
}

void Window::compose()
{
    if (!std::exchange(m_base_made, true))
        make_base();
    DirtyRegion changed = m_form.take_dirty(m_painter);
    if (m_pending.empty()) {
        m_pending = std::move(changed);
        return;
    }
    for (const PixelRect& rect : changed.rects())
        m_pending.add(rect);
}

void Window::update()
{
    compose();
    show_pending();
}

void Window::show_pending()
{
    // Bands that fill each half of the scratch before the next is begun: a half is handed to the
    // server, and waited for, as seldom as the pixels allow.
    m_pending.bands(m_scratch->half_size(), m_bands);
    m_pending = {};
    for (const PixelRect& band : m_bands) {
        software::PixelView piece = m_scratch->reserve(band.width(), band.height());
        m_painter.set_target(piece, { band.left, band.top });
        m_form.paint(m_painter, band);
        m_scratch->put(m_window, m_gc, piece, { band.left, band.top });
    }
    m_scratch->finish();
    m_painter.end_frame();
    // The frame is on its way to the server. A page turn takes its lines' glyphs and layout from
    // the heap and gives them back, leaving free pages between the blocks that stay: returned
    // to the system, they are not resident between turns, and the process's memory after hours
    // of turning is what it is after the first few pages.
    malloc_trim(0);
}

Point Window::client_origin()
{
    xcb_connection_t* c = m_connection.get();
    auto* origin = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, m_window, m_connection.screen()->root, 0, 0), nullptr);
    Point p = origin ? Point { origin->dst_x, origin->dst_y } : Point {};
    std::free(origin);
    return p;
}

void Window::resized(int width, int height)
{
    m_client_width = width;
    m_client_height = height;
}

void Window::present(PixelRect area)
{
    area = intersect(area, PixelRect { 0, 0, m_client_width, m_client_height });
    fill_outside_form(area);
    area = intersect(area, PixelRect { 0, 0, m_width, m_height });
    if (!area.empty()) {
        stamp("present");
        // Whatever changed since is shown with it, from the same composition.
        compose();
        m_pending.add(area);
        show_pending();
    }
    xcb_flush(m_connection.get());
    if (!area.empty())
        stamp("presented");
}

void Window::fill_outside_form(PixelRect area)
{
    // Right of the form, the full height of the area; below it, as far as the form is wide.
    std::array<PixelRect, 2> outside { PixelRect { std::max(area.left, m_width), area.top, area.right, area.bottom },
        PixelRect { area.left, std::max(area.top, m_height), std::min(area.right, m_width), area.bottom } };
    std::array<xcb_rectangle_t, 2> rectangles {};
    std::uint32_t count = 0;
    for (const PixelRect& r : outside) {
        if (!r.empty())
            rectangles[count++] = { static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.top),
                static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height()) };
    }
    if (count)
        xcb_poly_fill_rectangle(m_connection.get(), m_window, m_gc, count, rectangles.data());
}

} // namespace form::x11
