#pragma once

#include "backends/software/font_engine.h"
#include "backends/software/raster_painter.h"
#include "backends/wayland/connection.h"
#include "backends/wayland/scale.h"
#include "backends/wayland/shell.h"
#include "backends/wayland/shm_buffers.h"
#include "form/backend.h"
#include "form/form.h"

#include <memory>
#include <vector>

struct wp_viewport;
struct wp_fractional_scale_v1;

namespace form::wayland {

// The form's toplevel surface: fixed size in logical pixels, painted by the software painter at
// the density of the output it is on, into one of two shared-memory buffers while the
// compositor shows the other. Only what changed is repainted and damaged; nothing is attached
// before the compositor has configured the window and the whole first frame is painted.
class Window final : public ShellEvents {
public:
    // A window with an owner is a dialog of it. `prepared`, where given, is the memory of its
    // first buffers, made and partly allocated before (first_buffer_bytes); the window takes it.
    Window(Connection& connection, Form& form, const ProgramIdentity& identity, const Window* owner = nullptr,
        ShmFile* prepared = nullptr);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What the form's first buffer takes at the least scale: where its pages go at any scale.
    static std::size_t first_buffer_bytes(const Form& form);

    wl_surface* surface() const { return m_surface; }
    Scale scale() const { return m_scale; }
    bool close_requested() const { return m_close_requested; }
    bool draws_decorations() const { return m_shell->draws_decorations(); }
    xdg_toplevel* toplevel() const { return m_shell->toplevel(); }
    // Whether a frame has been committed to the compositor yet.
    bool shown() const { return m_shown; }
    bool active() const { return m_active; }
    // Lays text out as the window paints it now, across changes of density (which replace the
    // painter).
    TextMeasurer& measurer() { return m_measurer; }

    // Paints what the form reports dirty and shows it as soon as the compositor lets us.
    void update();

private:
    void configured() override;
    void asked_to_close() override { m_close_requested = true; }
    void activated(bool active) override { m_active = active; }

    // The constructor's work once the surface exists, and what undoes all of it.
    void start(const ProgramIdentity& identity, const Window* owner, ShmFile* prepared);
    void release() noexcept;
    void compose();
    void present();
    void follow_outputs();
    void set_scale(Scale scale);
    // Buffers (in `memory` where given) and fonts at the density of m_scale.
    void rebuild(ShmFile* memory = nullptr);

    static void enter(void* data, wl_surface* surface, wl_output* output);
    static void leave(void* data, wl_surface* surface, wl_output* output);
    static void preferred_scale(void* data, wp_fractional_scale_v1* fractional, std::uint32_t scale);

    class CurrentPainter final : public TextMeasurer {
    public:
        explicit CurrentPainter(Window& window)
            : m_window(window)
        {
        }
        FontMetrics metrics(const FontSpec& font) override { return m_window.m_painter->metrics(font); }
        void advances(const FontSpec& font, std::u16string_view text, std::vector<int>& x_after) override
        {
            m_window.m_painter->advances(font, text, x_after);
        }

    private:
        Window& m_window;
    };

    Connection& m_connection;
    Form& m_form;
    CurrentPainter m_measurer { *this };
    int m_logical_width = 0;
    int m_logical_height = 0;
    wl_surface* m_surface = nullptr;
    wp_viewport* m_viewport = nullptr;              // with fractional scaling only
    wp_fractional_scale_v1* m_fractional = nullptr; // likewise
    std::unique_ptr<Shell> m_shell;
    std::vector<wl_output*> m_entered;

    Scale m_scale;
    std::unique_ptr<software::FontEngine> m_fonts;
    std::unique_ptr<ShmBuffers> m_buffers;
    // One painter for both buffers, so that the lines are shaped once for both.
    std::unique_ptr<software::RasterPainter> m_painter;
    ShmBuffer* m_ready = nullptr; // painted, not yet attached
    PixelRect m_unpainted;        // changed, in no buffer yet
    PixelRect m_uncommitted;      // changed since the last commit: the damage of the next one
    bool m_scale_told = false;    // by the compositor, before the first frame
    bool m_configured = false;
    bool m_close_requested = false;
    bool m_shown = false;
    bool m_active = false;
};

} // namespace form::wayland
