#pragma once

#include "backends/win32/accessible.h"
#include "backends/win32/back_buffer.h"
#include "backends/win32/gdi_painter.h"
#include "form/accessibility.h"
#include "form/backend.h"
#include "form/form.h"
#include "form/session.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace form::win32 {

// The form's top-level window: fixed size with a caption, the program icon and the minimise
// and close buttons; painted from a back buffer so that a click repaints only what changed.
class Window final : private SessionHost {
public:
    Window(Form& form, const ProgramIdentity& identity);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Shows the window and dispatches messages until it is gone; returns the exit status.
    int run_until_closed();

private:
    static constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    static constexpr DWORD ex_style = 0;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    void on_paint();
    void on_press(LPARAM lparam, bool second_of_double_click);
    void on_release(LPARAM lparam);
    void on_click_request(WPARAM object);
    LRESULT on_get_object(WPARAM wparam, LPARAM lparam);
    void on_dpi_changed(int dpi, const RECT& suggested);
    void on_destroy() { PostQuitMessage(m_exit_status); }
    LRESULT on_nc_destroy(WPARAM wparam, LPARAM lparam);

    void use_density(int dpi);
    void size_to_form(const RECT* position);
    void paint(PixelRect area);
    void present() override;
    void announce() override;
    void after_input(bool close_requested = false);
    void end_with_untrapped_error(const std::string& message);

    // The model lays text out as the window paints it, with whichever painter the density chose.
    class PainterMeasurer final : public TextMeasurer {
    public:
        explicit PainterMeasurer(const std::unique_ptr<GdiPainter>& painter)
            : m_painter(painter)
        {
        }
        FontMetrics metrics(const FontSpec& font) override { return m_painter->metrics(font); }
        void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override
        {
            m_painter->advances(font, text, x_after);
        }

    private:
        const std::unique_ptr<GdiPainter>& m_painter;
    };

    Form& m_form;
    const ProgramIdentity& m_identity;
    HINSTANCE m_instance;
    std::u16string m_class_name;
    HWND m_window = nullptr;
    std::unique_ptr<BackBuffer> m_back_buffer;
    std::unique_ptr<GdiPainter> m_painter;
    PainterMeasurer m_measurer { m_painter };
    Accessibility m_accessibility;
    Accessible* m_accessible = nullptr; // made when assistive technology first asks for it
    bool m_com_initialized = false;     // by that first request, on this thread
    SessionPolicy m_policy { m_form, *this };
    int m_exit_status = 0;
    std::optional<std::string> m_failure; // an error that reached the window procedure
};

} // namespace form::win32
