#include "backends/win32/window.h"

#include "backends/win32/dpi.h"
#include "backends/win32/message_box.h"
#include "backends/win32/oleacc_library.h"
#include "backends/win32/system_library.h"
#include "backends/win32/text.h"
#include "form/failure_report.h"
#include "form/utf8.h"

#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace form::win32 {

// COM, which hands the window's object to assistive technology in other processes: mapped, and
// the thread's apartment made, when assistive technology first asks for the object. A program
// that nobody reads with a screen reader never loads it.
#define PAGEWISE_OLE32_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(CoInitialize) SYMBOL(CoUninitialize) SYMBOL(CoDisconnectObject)

PAGEWISE_SYSTEM_LIBRARY(Ole32, L"ole32.dll", PAGEWISE_OLE32_SYMBOLS);

namespace {

constexpr int program_icon = 1; // icon group 1 of the program's resources

Point client_point(LPARAM lparam) { return { GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam) }; }

// Fills what of the area lies right of or below the form with black, the window's plain
// background beside the picture.
void fill_beyond(HDC dc, PixelRect area, PixelRect form)
{
    const PixelRect beyond[] = {
        { std::max(area.left, form.right), area.top, area.right, area.bottom },
        { area.left, std::max(area.top, form.bottom), std::min(area.right, form.right), area.bottom },
    };
    for (const PixelRect& part : beyond) {
        if (part.empty())
            continue;
        RECT rect { part.left, part.top, part.right, part.bottom };
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
}

} // namespace

Window::Window(Form& form, const ProgramIdentity& identity)
    : m_form(form)
    , m_identity(identity)
    , m_instance(GetModuleHandleW(nullptr))
    , m_class_name(from_utf8(identity.class_name))
    , m_accessibility(form, m_measurer)
{
    WNDCLASSEXW window_class {};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = m_instance;
    window_class.hIcon = LoadIconW(m_instance, MAKEINTRESOURCEW(program_icon));
    window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
    window_class.lpszClassName = wide(m_class_name);
    if (!RegisterClassExW(&window_class))
        throw std::runtime_error("the window class could not be registered");

    // Sized for the system DPI first; the monitor the window lands on is known only once it exists.
    use_density(system_dpi());
    PixelRect client = m_form.client_rect();
    SIZE outer = window_size_for_client(client.width(), client.height(), style, ex_style, system_dpi());
    std::u16string caption(m_form.caption());
    m_window = CreateWindowExW(ex_style, wide(m_class_name), wide(caption), style, CW_USEDEFAULT, CW_USEDEFAULT,
        outer.cx, outer.cy, nullptr, nullptr, m_instance, this);
    if (!m_window) {
        UnregisterClassW(wide(m_class_name), m_instance);
        throw std::runtime_error("the window could not be created");
    }
    if (int dpi = window_dpi(m_window); dpi != m_form.density().whole_dpi()) {
        use_density(dpi);
        size_to_form(nullptr);
    }
    // NotifyWinEvent costs next to nothing while no assistive technology listens, and one that
    // starts later learns of the window from the system; so every change is announced.
    m_accessibility.set_announcing(true);
}

Window::~Window()
{
    if (m_window)
        DestroyWindow(m_window);
    m_painter.reset();
    m_back_buffer.reset();
    UnregisterClassW(wide(m_class_name), m_instance);
    if (m_com_initialized)
        CoUninitialize();
}

int Window::run_until_closed()
{
    // Shown before the first frame is composed: the system maps the window meanwhile, and the
    // frame is painted as soon as it is ready, before the events of the mapping are taken. A
    // picture the build has no pixels for fails here, outside the window procedure.
    ShowWindow(m_window, SW_SHOWDEFAULT);
    present();
    UpdateWindow(m_window);
    announce();
    MSG message;
    // Blocks until something happens: nothing runs while the window is idle.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (m_failure) {
        report_failure(m_identity.name, *m_failure);
        return 1;
    }
    return static_cast<int>(message.wParam);
}

LRESULT CALLBACK Window::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    // Exceptions must not unwind through the system's frames that called us.
    try {
        return self->handle(message, wparam, lparam);
    } catch (...) {
        self->m_failure = current_error_message();
    }
    PostQuitMessage(1);
    return 0;
}

LRESULT Window::handle(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: return on_paint(), 0;
    case WM_ERASEBKGND: return 1; // painting covers the whole client area; erasing would only flicker
    case WM_LBUTTONDOWN: return on_press(lparam, false), 0;
    case WM_LBUTTONDBLCLK: return on_press(lparam, true), 0;
    case WM_LBUTTONUP: return on_release(lparam), 0;
    case click_request: return on_click_request(wparam), 0;
    case WM_GETOBJECT: return on_get_object(wparam, lparam);
    case WM_DPICHANGED: return on_dpi_changed(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam)), 0;
    case WM_CLOSE: return after_input(true), 0;
    case WM_DESTROY: return on_destroy(), 0;
    case WM_NCDESTROY: return on_nc_destroy(wparam, lparam);
    default: return DefWindowProcW(m_window, message, wparam, lparam);
    }
}

void Window::on_paint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_window, &ps);
    PixelRect area { ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom };
    PixelRect form = m_form.client_rect();
    if (PixelRect inside = intersect(area, form); !inside.empty())
        m_back_buffer->copy_to(dc, { inside.left, inside.top, inside.right, inside.bottom });
    // A window manager may enlarge the window whatever its frame style says (a maximise that
    // ignores the missing maximise box): the client area beyond the form is painted plainly, on
    // every paint, so that nothing stale shows there.
    fill_beyond(dc, area, form);
    EndPaint(m_window, &ps);
}

// The last message a window gets: from here on nothing may reach this object through it.
LRESULT Window::on_nc_destroy(WPARAM wparam, LPARAM lparam)
{
    HWND window = std::exchange(m_window, nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Clients may hold the object for longer; their calls now fail instead of reaching the form.
    if (Accessible* accessible = std::exchange(m_accessible, nullptr)) {
        accessible->disconnect();
        CoDisconnectObject(accessible, 0);
        accessible->Release();
    }
    return DefWindowProcW(window, WM_NCDESTROY, wparam, lparam);
}

void Window::on_press(LPARAM lparam, bool second_of_double_click)
{
    // Captured so that the release comes to us even off the window; it then hits no label.
    SetCapture(m_window);
    m_form.press(client_point(lparam), second_of_double_click);
}

void Window::on_release(LPARAM lparam)
{
    m_form.release(client_point(lparam));
    ReleaseCapture();
    after_input();
}

// Assistive technology's "click" action: the same dispatch as a mouse click and the same failure
// path. A disabled window (one behind the report of an untrapped error) takes no click from either.
void Window::on_click_request(WPARAM object)
{
    if (IsWindowEnabled(m_window) && object < static_cast<WPARAM>(m_accessibility.count()))
        m_accessibility.do_action(static_cast<int>(object), 0);
    after_input();
}

// The client area's object for assistive technology; the frame's is the system's own.
LRESULT Window::on_get_object(WPARAM wparam, LPARAM lparam)
{
    if (static_cast<LONG>(static_cast<DWORD>(lparam)) != OBJID_CLIENT)
        return DefWindowProcW(m_window, WM_GETOBJECT, wparam, lparam);
    if (!load_library<Ole32>() || !load_library<Oleacc>())
        return 0;
    if (!m_accessible) {
        m_com_initialized = SUCCEEDED(CoInitialize(nullptr));
        m_accessible = new Accessible(m_accessibility, m_window);
    }
    return LresultFromObject(__uuidof(IAccessible), wparam, m_accessible);
}

// What follows any input is the session policy's; the window only carries out how it ends.
void Window::after_input(bool close_requested)
{
    std::optional<SessionEnd> end = m_policy.after_input(close_requested);
    if (!end)
        return;
    if (end->kind == SessionEnd::Kind::Failed)
        end_with_untrapped_error(end->message);
    else
        DestroyWindow(m_window);
}

void Window::on_dpi_changed(int dpi, const RECT& suggested)
{
    use_density(dpi);
    size_to_form(&suggested);
    present();
    announce();
}

void Window::use_density(int dpi)
{
    m_form.set_density(Density(dpi));
    PixelRect client = m_form.client_rect();
    m_painter.reset();
    m_back_buffer = std::make_unique<BackBuffer>(client.width(), client.height());
    m_painter = std::make_unique<GdiPainter>(m_back_buffer->dc(), dpi);
}

// The outer size follows from the client size at the form's density; the position stays where
// the system put the window, or moves to where it suggests after a DPI change.
void Window::size_to_form(const RECT* position)
{
    PixelRect client = m_form.client_rect();
    SIZE outer = window_size_for_client(client.width(), client.height(), style, ex_style, m_form.density().whole_dpi());
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (position ? 0 : SWP_NOMOVE);
    SetWindowPos(
        m_window, nullptr, position ? position->left : 0, position ? position->top : 0, outer.cx, outer.cy, flags);
}

void Window::paint(PixelRect area) { m_form.paint(*m_painter, area); }

// Paints what the form reports dirty into the back buffer and has just that copied to the screen.
void Window::present()
{
    PixelRect dirty = m_form.take_dirty(*m_painter).bounds();
    if (dirty.empty())
        return;
    paint(dirty);
    RECT rect { dirty.left, dirty.top, dirty.right, dirty.bottom };
    InvalidateRect(m_window, &rect, FALSE);
}

// Each change goes out once it is on the screen, so that a screen reader reads what the window
// shows. A handler writes each visibility at most once, so the state now is the one written.
void Window::announce()
{
    std::vector<AccessChange> changes = m_accessibility.take_changes();
    if (changes.empty())
        return;
    UpdateWindow(m_window);
    for (const AccessChange& change : changes) {
        DWORD event = change.kind != AccessChangeKind::Showing ? EVENT_OBJECT_NAMECHANGE
            : m_accessibility.showing(change.object)           ? EVENT_OBJECT_SHOW
                                                               : EVENT_OBJECT_HIDE;
        NotifyWinEvent(event, m_window, OBJID_CLIENT, change.object);
    }
}

// What the handler wrote before it failed is on the screen before the report appears.
void Window::end_with_untrapped_error(const std::string& message)
{
    UpdateWindow(m_window);
    show_message_box(m_window, report_untrapped_error(m_identity.name, message));
    m_exit_status = 1;
    DestroyWindow(m_window);
}

} // namespace form::win32
