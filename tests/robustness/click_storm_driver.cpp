#include "robustness/storm_points.h"

#include "backends/headless/screen.h"
#include "editions/text_set.h"
#include "viewer/form1.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

// Drives a running program's window with synthetic pointer input (XTest) and checks what the
// window shows against pages rendered headlessly. First it proves that the headless screen and
// the window agree pixel for pixel; then it sends a seeded storm of clicks, drags and
// double-clicks and, every few events, looks at the window: it must show one whole page.
//   click_storm_driver en|de WINDOW_ID SEED EVENTS CHECK_EVERY [DIFF_DIR]
namespace {

using Clock = std::chrono::steady_clock;
using Pixels = std::vector<std::uint32_t>;

struct Reference {
    std::string name;
    Pixels pixels;
};

template<class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<class T> Reply<T> reply(T* value) { return Reply<T>(value, &std::free); }

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "click storm: %s\n", message.c_str());
    std::exit(1);
}

Pixels render(viewer::Form1& window)
{
    form::headless::Screen screen(window.form());
    screen.update();
    Pixels pixels(screen.image().pixels.begin(), screen.image().pixels.end());
    for (auto& p : pixels)
        p &= 0xffffff;
    return pixels;
}

// The start-up state (which in one edition differs from the Welcome page) and the thirteen pages.
std::vector<Reference> references(const editions::TextSet& texts, int& width, int& height)
{
    std::vector<Reference> out;
    viewer::Form1 window(texts);
    width = window.form().client_rect().width();
    height = window.form().client_rect().height();
    out.push_back({ "start-up", render(window) });
    for (const manual::PageRecord& page : window.catalogue().pages()) {
        viewer::Form1 w(texts);
        w.WelcomeUp.Caption(page.heading_key);
        w.welcome.Caption(page.body);
        w.nextp.Visible(page.next_shown);
        w.prev.Visible(page.previous_shown);
        out.push_back({ std::string(page.name), render(w) });
    }
    return out;
}

void write_ppm(const std::string& path, const Pixels& pixels, int width, int height)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << ' ' << height << "\n255\n";
    for (std::uint32_t p : pixels) {
        const char rgb[] = { static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p) };
        out.write(rgb, 3);
    }
}

class Driver {
public:
    Driver(xcb_window_t window, int width, int height)
        : m_window(window)
        , m_width(width)
        , m_height(height)
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            fail("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        auto geometry = reply(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        if (!geometry)
            fail("no such window");
        if (geometry->width != width || geometry->height != height)
            fail("the window is " + std::to_string(geometry->width) + "x" + std::to_string(geometry->height)
                + ", the form " + std::to_string(width) + "x" + std::to_string(height));
        auto origin = reply(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        if (!origin)
            fail("cannot place the window on the screen");
        m_origin = { origin->dst_x, origin->dst_y };
    }
    ~Driver() { xcb_disconnect(m_connection); }

    // None when the window is gone or the connection broke.
    std::optional<Pixels> capture()
    {
        auto image = reply(xcb_get_image_reply(m_connection,
            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, 0, 0, static_cast<std::uint16_t>(m_width),
                static_cast<std::uint16_t>(m_height), ~0u),
            nullptr));
        if (!image)
            return std::nullopt;
        int length = xcb_get_image_data_length(image.get());
        if (length != m_width * m_height * 4)
            fail("the window's image has " + std::to_string(length) + " bytes; a 32-bit TrueColor screen is needed");
        const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get()));
        Pixels pixels(data, data + static_cast<std::ptrdiff_t>(m_width) * m_height);
        for (auto& p : pixels)
            p &= 0xffffff;
        return pixels;
    }

    void move(form::Point p) { fake(XCB_MOTION_NOTIFY, 0, p); }
    void press(int button, form::Point p) { fake(XCB_BUTTON_PRESS, button, p); }
    void release(int button, form::Point p) { fake(XCB_BUTTON_RELEASE, button, p); }

    // Returns once the server has handled every request sent so far.
    void sync() { std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

private:
    void fake(std::uint8_t type, int button, form::Point p)
    {
        // Points outside the screen are clamped by the server, which is what a real pointer does.
        auto x = static_cast<std::int16_t>(std::max(0, m_origin.x + p.x));
        auto y = static_cast<std::int16_t>(std::max(0, m_origin.y + p.y));
        xcb_test_fake_input(m_connection, type, static_cast<std::uint8_t>(button), XCB_CURRENT_TIME, m_root, x, y, 0);
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_window;
    int m_width;
    int m_height;
    form::Point m_origin;
};

const Reference* matching(const std::vector<Reference>& refs, const Pixels& pixels)
{
    for (const Reference& r : refs) {
        if (r.pixels == pixels)
            return &r;
    }
    return nullptr;
}

// The program handles events on its own schedule, so a look that matches no page is tried
// again for a while before it counts as a fault; any page it settles on is a whole page. The
// while is long enough for a sanitizer build on two loaded cores, which may be seconds behind
// the storm, and costs nothing when the program keeps up.
const Reference* settled_page(Driver& driver, const std::vector<Reference>& refs, const Reference* wanted, Pixels& last)
{
    auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
        driver.sync();
        std::optional<Pixels> pixels = driver.capture();
        if (!pixels)
            fail("the window is gone");
        last = std::move(*pixels);
        const Reference* found = matching(refs, last);
        if (found && (!wanted || found == wanted))
            return found;
        if (Clock::now() > deadline)
            return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void report_difference(const Pixels& shown, const Reference& reference, int width, int height, const char* diff_dir)
{
    int count = 0;
    form::PixelRect box { width, height, 0, 0 };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::size_t i = static_cast<std::size_t>(y) * width + x;
            if (shown[i] != reference.pixels[i]) {
                ++count;
                box = { std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                    std::max(box.bottom, y + 1) };
            }
        }
    }
    std::fprintf(stderr,
        "click storm: the window differs from the headless %s page in %d pixels, within (%d,%d)-(%d,%d)\n",
        reference.name.c_str(), count, box.left, box.top, box.right, box.bottom);
    if (diff_dir) {
        write_ppm(std::string(diff_dir) + "/window.ppm", shown, width, height);
        write_ppm(std::string(diff_dir) + "/headless.ppm", reference.pixels, width, height);
    }
}

form::Point centre(const form::Form& form, const char* name)
{
    form::PixelRect r = form.pixel_rect(*form.find(name));
    return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: click_storm_driver en|de WINDOW_ID SEED EVENTS CHECK_EVERY [DIFF_DIR]\n");
        return 2;
    }
    const editions::TextSet& texts = std::string(argv[1]) == "de" ? editions::german : editions::english;
    auto window = static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0));
    auto seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    long events = std::strtol(argv[4], nullptr, 10);
    long check_every = std::max(1L, std::strtol(argv[5], nullptr, 10));
    const char* diff_dir = argc > 6 ? argv[6] : nullptr;

    int width = 0;
    int height = 0;
    const std::vector<Reference> refs = references(texts, width, height);
    Driver driver(window, width, height);
    Pixels shown;

    // The headless screen stands for the window in every other test: check that it does.
    if (settled_page(driver, refs, &refs[0], shown) != &refs[0]) {
        report_difference(shown, refs[0], width, height, diff_dir);
        return 1;
    }

    viewer::Form1 layout(texts);
    StormPoints points(layout.form());
    std::mt19937 rng(seed);
    std::vector<int> seen(refs.size(), 0);
    auto started = Clock::now();
    for (long i = 1; i <= events; ++i) {
        form::Point p = points.next(rng);
        int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        driver.move(p);
        if (kind < 50) {
            driver.press(1, p);
            driver.release(1, p);
        } else if (kind < 65) {
            driver.press(1, p);
            driver.release(1, p);
            driver.press(1, p);
            driver.release(1, p);
        } else if (kind < 90) {
            // A drag, sometimes ending where it began and so still a click.
            form::Point q = kind < 80 ? points.next(rng) : p;
            driver.press(1, p);
            driver.move({ (p.x + q.x) / 2, (p.y + q.y) / 2 });
            driver.move(q);
            driver.release(1, q);
        } else {
            // Other buttons start no click.
            int button = kind < 95 ? 3 : 2;
            driver.press(button, p);
            driver.release(button, p);
        }
        if (i % check_every == 0 || i == events) {
            const Reference* page = settled_page(driver, refs, nullptr, shown);
            if (!page) {
                std::fprintf(stderr, "click storm: after event %ld (seed %u) the window shows no page\n", i, seed);
                report_difference(shown, refs[0], width, height, diff_dir);
                return 1;
            }
            ++seen[static_cast<std::size_t>(page - refs.data())];
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();

    // Still alive and still right: the next clicks, well apart from the storm's last so that
    // none is taken for a double-click, go where they should.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const char* steps[][2] = { { "Label3", "Interface 1" }, { "nextp", "Interface 2" }, { "prev", "Interface 1" } };
    for (const auto& [label, page_name] : steps) {
        form::Point c = centre(layout.form(), label);
        driver.move(c);
        driver.press(1, c);
        driver.release(1, c);
        const Reference* wanted = nullptr;
        for (const Reference& r : refs)
            wanted = r.name == page_name ? &r : wanted;
        if (settled_page(driver, refs, wanted, shown) != wanted) {
            std::fprintf(stderr, "click storm: after the storm a click on %s does not show %s\n", label, page_name);
            report_difference(shown, *wanted, width, height, diff_dir);
            return 1;
        }
    }

    std::printf("click storm: %ld events in %.1f s, pages seen at checks:", events, seconds);
    for (std::size_t i = 0; i < refs.size(); ++i) {
        if (seen[i])
            std::printf(" %s=%d", refs[i].name.c_str(), seen[i]);
    }
    std::printf("\n");
    return 0;
}
