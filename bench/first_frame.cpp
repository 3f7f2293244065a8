// Starts a program on the X display and watches it from outside: when its first complete frame
// reaches the screen, what it costs in memory and CPU, whether it wakes up while idle, and how
// long a click takes to show. It is a separate client so that every program, ours or not, is
// measured the same way and none of them needs to cooperate.
//
//   first_frame [--settle MS] [--idle SECONDS] [--click X,Y] [--timeout SECONDS] [--name NAME]
//               [--stamps] [--turns N --other X,Y [--pause MS]] -- PROGRAM [ARGUMENTS...]
//
// --stamps reads the program's stderr for the "stamp NAME MS" lines a bench build writes and
// adds each first stamp as stamp_NAME_ms, from the moment the program was started.
//
// --turns N turns N pages after the first frame, clicking in turn at --click and at --other, and
// times each turn from the click to the damage that completes the new page, with no settling
// time: each page is first shown once the slow way (until it settles), which gives its picture
// and the pixels a turn to it draws, and a later turn is complete once it has drawn all of those
// pixels and the window shows that picture. It adds the percentiles of the turns to the --click
// page (turn_*) and to the other (other_*), the program's CPU for each, and its memory before,
// after 1,000 and after all the turns. --pause MS waits that long after each turn, so that the
// program is back at rest when the next click comes, as it is for a person.
//
// Prints one line of key=value figures; exits non-zero when a figure could not be measured.

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

double now_ms()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    double settle_ms = 300;
    double idle_s = 0;
    std::optional<std::pair<int, int>> click;
    double timeout_s = 10;
    std::string name;
    bool stamps = false;
    int turns = 0;
    std::optional<std::pair<int, int>> other;
    double pause_ms = 0;
    std::vector<char*> argv;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool intersects(int ox, int oy, int ow, int oh) const
    {
        return ox < x + width && x < ox + ow && oy < y + height && y < oy + oh;
    }
};

template<class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

template<class T> Reply<T> reply(T* value) { return Reply<T>(value, &std::free); }

// What the process has used so far, from /proc.
struct ProcessFigures {
    long rss_kib = -1;
    long hwm_kib = -1;
    long context_switches = -1; // voluntary + nonvoluntary: each one is a wakeup or a preemption
    double cpu_ms = -1;         // utime + stime, in clock ticks' resolution
    double sched_cpu_ms = -1;   // time on a CPU in nanoseconds' resolution, where the kernel keeps it
    int shared_libraries = -1;
    long minor_faults = -1; // pages touched for the first time: most of a start-up's kernel time
};

// The process's time on a CPU so far, alone: cheap enough to read around every page turn.
double sched_cpu_ms(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double on_cpu_ns = -1;
    return schedstat >> on_cpu_ns ? on_cpu_ns / 1e6 : -1;
}

ProcessFigures read_process(pid_t pid)
{
    ProcessFigures figures;
    std::string dir = "/proc/" + std::to_string(pid);
    std::ifstream status(dir + "/status");
    long voluntary = -1, nonvoluntary = -1;
    for (std::string line; std::getline(status, line);) {
        auto value = [&](std::string_view key, long& out) {
            if (line.starts_with(key))
                out = std::strtol(line.c_str() + key.size(), nullptr, 10);
        };
        value("VmRSS:", figures.rss_kib);
        value("VmHWM:", figures.hwm_kib);
        value("voluntary_ctxt_switches:", voluntary);
        value("nonvoluntary_ctxt_switches:", nonvoluntary);
    }
    if (voluntary >= 0 && nonvoluntary >= 0)
        figures.context_switches = voluntary + nonvoluntary;

    // The command name in parentheses may hold spaces: the fields are counted after its end.
    std::ifstream stat_file(dir + "/stat");
    std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    if (auto end = stat.rfind(')'); end != std::string::npos) {
        std::istringstream fields(stat.substr(end + 2));
        std::vector<std::string> f;
        for (std::string field; fields >> field;)
            f.push_back(field);
        // After the name: state is field 3 of stat(5), minflt 10, utime 14 and stime 15.
        if (f.size() > 12) {
            figures.minor_faults = std::strtol(f[7].c_str(), nullptr, 10);
            double ticks = std::strtod(f[11].c_str(), nullptr) + std::strtod(f[12].c_str(), nullptr);
            figures.cpu_ms = ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }

    figures.sched_cpu_ms = sched_cpu_ms(pid);

    std::ifstream maps(dir + "/maps");
    std::set<std::string> libraries;
    for (std::string line; std::getline(maps, line);) {
        auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        std::string path = line.substr(slash);
        auto base = path.substr(path.rfind('/') + 1);
        if (base.find(".so") != std::string::npos)
            libraries.insert(path);
    }
    figures.shared_libraries = static_cast<int>(libraries.size());
    return figures;
}

// Parts of the window's rows, as sorted, disjoint [first, second) spans of each row: a turn
// draws a few large rectangles, so these stay short and are cheap to change per rectangle.
using Span = std::pair<int, int>;
using RowSpans = std::vector<std::vector<Span>>;

// Adds [left, right) to a row's spans.
void add_span(std::vector<Span>& row, int left, int right)
{
    std::vector<Span> spans;
    bool placed = false;
    for (auto [first, second] : row) {
        if (second < left) {
            spans.push_back({ first, second });
        } else if (right < first) {
            if (!placed)
                spans.push_back({ left, right }), placed = true;
            spans.push_back({ first, second });
        } else {
            left = std::min(left, first), right = std::max(right, second);
        }
    }
    if (!placed)
        spans.push_back({ left, right });
    row = std::move(spans);
}

// Takes [left, right) out of a row's spans; returns how many pixels it took.
std::size_t remove_span(std::vector<Span>& row, int left, int right)
{
    std::size_t removed = 0;
    std::vector<Span> spans;
    for (auto [first, second] : row) {
        if (second <= left || right <= first) {
            spans.push_back({ first, second });
            continue;
        }
        removed += static_cast<std::size_t>(std::min(second, right) - std::max(first, left));
        if (first < left)
            spans.push_back({ first, left });
        if (right < second)
            spans.push_back({ right, second });
    }
    row = std::move(spans);
    return removed;
}

// What a page turn ends on: the picture of the window (as a capture's hash) and the pixels that
// a turn to it draws.
struct Page {
    std::size_t hash = 0;
    RowSpans drawn;
    std::size_t area = 0;
};

// One capture of the window's area, reduced to a hash: the frames are only ever compared.
struct Capture {
    double damage_ms; // the last damage reported before the capture was asked for
    std::size_t hash;
};

class Observer {
public:
    Observer()
    {
        m_c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_c))
            throw Failure("cannot open the display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            throw Failure("the display has no DAMAGE extension");
        m_damage_event = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The client must say which version it speaks before DAMAGE answers anything.
        reply(xcb_damage_query_version_reply(m_c, xcb_damage_query_version(m_c, 1, 1), nullptr));
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(m_c, &xcb_test_id);
        m_have_xtest = xtest && xtest->present;

        std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &mask);
        // Raw rectangles: every drawing operation is reported as it happens, none is merged.
        m_damage = xcb_generate_id(m_c);
        xcb_damage_create(m_c, m_damage, m_root, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        sync();
    }
    ~Observer() { xcb_disconnect(m_c); }
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    bool have_xtest() const { return m_have_xtest; }
    const Rect& window_area() const { return m_area; }
    double map_ms() const { return m_map_ms; }

    // Follows the drawing on the window's area until nothing has changed for settle_ms, and
    // returns when the frame that stayed first reached the screen.
    double until_settled(double settle_ms, double deadline_ms, const std::function<bool()>& alive)
    {
        m_captures.clear();
        double last_damage = -1;
        bool capture_due = false;
        for (;;) {
            double now = now_ms();
            if (now > deadline_ms) {
                if (!m_window)
                    throw Failure("no window was mapped in time");
                throw Failure(last_damage < 0 ? "nothing was drawn on the window"
                                              : "the window's content did not settle in time");
            }
            if (!alive())
                throw Failure("the program ended before its window settled");
            if (m_window && last_damage >= 0 && !capture_due && now - last_damage >= settle_ms)
                break;
            // While a capture is due, a millisecond without drawing is enough to take it; taking
            // it earlier would only compete with the program for the server.
            int timeout = capture_due ? 1 : 20;
            bool drew = wait_for_drawing(timeout, last_damage);
            if (drew) {
                capture_due = true;
            } else if (capture_due) {
                m_captures.push_back({ last_damage, capture() });
                capture_due = false;
            }
        }
        std::size_t settled = capture();
        double first = -1;
        for (auto it = m_captures.rbegin(); it != m_captures.rend() && it->hash == settled; ++it)
            first = it->damage_ms;
        if (first < 0)
            throw Failure("the window's content changed after it settled");
        m_settled_hash = settled;
        return first;
    }

    std::size_t settled_hash() const { return m_settled_hash; }

    // From here on what is drawn on the window is marked: as drawn, or, when a page is expected,
    // as no longer left to draw of it.
    void begin_turn(const Page* expected)
    {
        m_marking = true;
        m_drawn.assign(static_cast<std::size_t>(m_area.height), {});
        m_expecting = expected && expected->drawn.size() == m_drawn.size();
        m_left = m_expecting ? expected->drawn : RowSpans();
        m_left_pixels = m_expecting ? expected->area : 0;
    }
    void end_turns() { m_marking = false; }
    // The page shown now, with what was drawn since begin_turn: how the next turn to it looks.
    Page page_drawn() const
    {
        Page page { m_settled_hash, m_drawn, 0 };
        for (const auto& row : m_drawn)
            for (auto [first, second] : row)
                page.area += static_cast<std::size_t>(second - first);
        return page;
    }

    // Waits until the window shows the page and returns when the drawing that completed it
    // reached the screen: the first moment every pixel that a turn to it draws has been drawn
    // and the capture then shows its picture. A turn that draws less (or otherwise) is taken
    // from a capture once nothing has been drawn for a while (counted in uncovered()).
    double until_shows(const Page& page, double deadline_ms, const std::function<bool()>& alive)
    {
        begin_turn(&page);
        double last_damage = -1;
        bool unchecked = false; // drawn on since the last capture
        for (;;) {
            if (now_ms() > deadline_ms)
                throw Failure("the page did not appear in time after a click");
            if (!alive())
                throw Failure("the program ended while turning pages");
            bool drew = wait_for_drawing(20, last_damage);
            bool covered = m_left_pixels == 0;
            if (drew)
                unchecked = true;
            // Drawing goes on until the page's pixels are all drawn; a capture before that would
            // only take the server from the program.
            if (!unchecked || (drew && !covered))
                continue;
            unchecked = false;
            if (capture() == page.hash) {
                m_uncovered += covered ? 0 : 1;
                return last_damage;
            }
        }
    }
    int uncovered() const { return m_uncovered; }
    std::size_t frames() const { return m_captures.size(); }

    // A primary-button click at a point of the window, as the user's pointer would make it.
    double click(int x, int y)
    {
        auto root_x = static_cast<std::int16_t>(m_area.x + x), root_y = static_cast<std::int16_t>(m_area.y + y);
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, root_x, root_y, 0);
        sync();
        double at = now_ms();
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
        return at;
    }

    // After the program ended: its window must be gone before the next program is measured,
    // or the next one's first frame would be mixed up with this one's removal.
    void until_destroyed(double deadline_ms)
    {
        while (m_window && now_ms() < deadline_ms) {
            pollfd fd { xcb_get_file_descriptor(m_c), POLLIN, 0 };
            poll(&fd, 1, 20);
            while (Reply<xcb_generic_event_t> event = reply(xcb_poll_for_event(m_c)))
                on_event(*event);
            if (xcb_connection_has_error(m_c))
                return;
        }
    }

private:
    void sync() { reply(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // Waits up to timeout_ms for events and takes all that came; returns whether any drew on the
    // window's area, last_damage set to when the last of them was read.
    bool wait_for_drawing(int timeout_ms, double& last_damage)
    {
        pollfd fd { xcb_get_file_descriptor(m_c), POLLIN, 0 };
        poll(&fd, 1, timeout_ms);
        bool drew = false;
        while (Reply<xcb_generic_event_t> event = reply(xcb_poll_for_event(m_c))) {
            double at = now_ms();
            if (on_event(*event))
                drew = true, last_damage = at;
        }
        if (xcb_connection_has_error(m_c))
            throw Failure("lost the connection to the display");
        return drew;
    }

    // Returns whether the event is drawing on the window's area.
    bool on_event(const xcb_generic_event_t& event)
    {
        auto type = event.response_type & 0x7f;
        if (type == m_damage_event) {
            const auto& e = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
            if (!m_window || !m_area.intersects(e.area.x, e.area.y, e.area.width, e.area.height))
                return false;
            mark(e.area.x - m_area.x, e.area.y - m_area.y, e.area.width, e.area.height);
            return true;
        }
        if (type == XCB_MAP_NOTIFY) {
            const auto& e = reinterpret_cast<const xcb_map_notify_event_t&>(event);
            if (!m_window && e.event == m_root) {
                m_map_ms = now_ms();
                auto geometry = reply(xcb_get_geometry_reply(m_c, xcb_get_geometry(m_c, e.window), nullptr));
                if (!geometry)
                    return false;
                m_window = e.window;
                m_area = { geometry->x + geometry->border_width, geometry->y + geometry->border_width, geometry->width,
                    geometry->height };
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            const auto& e = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
            if (e.window == m_window)
                m_window = 0;
        }
        return false;
    }

    // Marks a drawn rectangle (window coordinates) after begin_turn: a few spans a row, so that
    // the next event is read without delay.
    void mark(int x, int y, int width, int height)
    {
        if (!m_marking)
            return;
        int left = std::max(x, 0), right = std::min(x + width, m_area.width);
        int top = std::max(y, 0), bottom = std::min(y + height, m_area.height);
        if (left >= right)
            return;
        for (int row = top; row < bottom; ++row) {
            auto at = static_cast<std::size_t>(row);
            if (m_expecting)
                m_left_pixels -= remove_span(m_left[at], left, right);
            else
                add_span(m_drawn[at], left, right);
        }
    }

    std::size_t capture()
    {
        auto image = reply(xcb_get_image_reply(m_c,
            xcb_get_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(m_area.x),
                static_cast<std::int16_t>(m_area.y), static_cast<std::uint16_t>(m_area.width),
                static_cast<std::uint16_t>(m_area.height), ~0u),
            nullptr));
        if (!image)
            throw Failure("cannot read the window's area back from the screen");
        std::string_view bytes(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
            static_cast<std::size_t>(xcb_get_image_data_length(image.get())));
        return std::hash<std::string_view> {}(bytes);
    }

    xcb_connection_t* m_c = nullptr;
    xcb_window_t m_root = 0;
    xcb_damage_damage_t m_damage = 0;
    std::uint8_t m_damage_event = 0;
    bool m_have_xtest = false;
    xcb_window_t m_window = 0;
    Rect m_area;
    double m_map_ms = -1;
    std::vector<Capture> m_captures;
    std::size_t m_settled_hash = 0;
    bool m_marking = false;   // between begin_turn and end_turns
    bool m_expecting = false; // a page: what is left of it to draw, else what was drawn
    RowSpans m_drawn;
    RowSpans m_left;
    std::size_t m_left_pixels = 0;
    int m_uncovered = 0;
};

Options parse(int argc, char** argv)
{
    Options options;
    int i = 1;
    auto value = [&](const char* option) -> std::string {
        if (i + 1 >= argc)
            throw Failure(std::string(option) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--settle") {
            options.settle_ms = std::stod(value("--settle"));
        } else if (arg == "--idle") {
            options.idle_s = std::stod(value("--idle"));
        } else if (arg == "--timeout") {
            options.timeout_s = std::stod(value("--timeout"));
        } else if (arg == "--stamps") {
            options.stamps = true;
        } else if (arg == "--name") {
            options.name = value("--name");
        } else if (arg == "--click" || arg == "--other") {
            std::string point = value(argv[i]);
            auto comma = point.find(',');
            if (comma == std::string::npos)
                throw Failure(std::string(arg) + " takes X,Y");
            (arg == "--click" ? options.click : options.other)
                = std::pair { std::stoi(point.substr(0, comma)), std::stoi(point.substr(comma + 1)) };
        } else if (arg == "--turns") {
            options.turns = std::stoi(value("--turns"));
        } else if (arg == "--pause") {
            options.pause_ms = std::stod(value("--pause"));
        } else {
            throw Failure("unknown option " + std::string(arg));
        }
    }
    for (; i < argc; ++i)
        options.argv.push_back(argv[i]);
    if (options.argv.empty())
        throw Failure("usage: first_frame [--settle MS] [--idle S] [--click X,Y] [--timeout S] [--name N] [--stamps]"
                      " [--turns N --other X,Y [--pause MS]] -- PROGRAM [ARGS...]");
    if (options.turns > 0 && (!options.click || !options.other))
        throw Failure("--turns needs --click and --other");
    options.argv.push_back(nullptr);
    if (options.name.empty()) {
        std::string_view program = options.argv[0];
        options.name = program.substr(program.rfind('/') + 1);
    }
    return options;
}

// The program under measurement; ended and reaped on every path out.
class Child {
public:
    Child(std::vector<char*>& argv, bool capture_stderr)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (capture_stderr) {
            if (pipe(m_stderr) != 0)
                throw Failure("cannot make a pipe");
            posix_spawn_file_actions_adddup2(&actions, m_stderr[1], 2);
            posix_spawn_file_actions_addclose(&actions, m_stderr[0]);
        }
        int error = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (capture_stderr)
            close(m_stderr[1]);
        if (error)
            throw Failure(std::string("cannot start ") + argv[0] + ": " + std::strerror(error));
    }
    ~Child()
    {
        end();
        if (m_stderr[0] >= 0)
            close(m_stderr[0]);
    }
    // What the program wrote on stderr; call it after it has ended.
    std::string stderr_text()
    {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while (m_stderr[0] >= 0 && (n = read(m_stderr[0], buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(n));
        return text;
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }
    bool alive()
    {
        if (m_reaped)
            return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_reaped = true;
        return !m_reaped;
    }
    void end()
    {
        if (m_reaped)
            return;
        // A program that ignores the request (or a wrapper that waits for its own child) must
        // not hold up the run.
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int waited_ms = 0; waited_ms < 2000; waited_ms += 5) {
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_reaped = true;
                return;
            }
            usleep(5000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_reaped = true;
    }

private:
    pid_t m_pid = 0;
    bool m_reaped = false;
    int m_stderr[2] = { -1, -1 };
};

// "stamp NAME MS" lines: the first of each name, as milliseconds from start.
std::string stamp_fields(const std::string& text, double start)
{
    std::string fields;
    std::set<std::string> seen;
    std::istringstream lines(text);
    std::string word, name;
    double at = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        if (!(in >> word >> name >> at) || word != "stamp" || !seen.insert(name).second)
            continue;
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", at - start);
        fields += " stamp_" + name + "_ms=" + value;
    }
    return fields;
}

std::string fixed(double value, int decimals = 2)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// p50, p90, p99 and the largest as NAME_p50_ms=... fields, nearest rank (p99 of 200 is the
// second largest), then every value in the order measured as NAME_all_ms=A,B,..., so that the
// turns of several runs can be pooled.
std::string percentile_fields(const std::string& name, std::vector<double> values, int decimals)
{
    std::string all;
    for (double value : values) {
        if (!all.empty())
            all += ',';
        all += fixed(value, decimals);
    }
    std::sort(values.begin(), values.end());
    auto rank = [&](double p) {
        auto at = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
        return values[std::clamp<std::size_t>(at, 1, values.size()) - 1];
    };
    return " " + name + "_p50_ms=" + fixed(rank(0.50), decimals) + " " + name + "_p90_ms=" + fixed(rank(0.90), decimals)
        + " " + name + "_p99_ms=" + fixed(rank(0.99), decimals) + " " + name
        + "_max_ms=" + fixed(values.back(), decimals) + " " + name + "_all_ms=" + all;
}

void pause_for(double ms)
{
    timespec left { static_cast<time_t>(ms / 1e3), static_cast<long>(std::fmod(ms, 1e3) * 1e6) };
    while (nanosleep(&left, &left) != 0) { }
}

// The pages turned fast, in turn to the --click page and to the other one; see the top.
std::string turn_fields(const Options& options, Observer& observer, Child& child, const std::function<bool()>& alive)
{
    auto timeout_ms = options.timeout_s * 1e3;
    auto settled_on = [&](std::pair<int, int> at) {
        observer.begin_turn(nullptr);
        double clicked = observer.click(at.first, at.second);
        observer.until_settled(options.settle_ms, clicked + timeout_ms, alive);
        return observer.page_drawn();
    };
    // Shown here from the --click page, so that each is drawn as a later turn draws it.
    std::array<std::pair<int, int>, 2> points { *options.other, *options.click };
    std::array<Page, 2> pages;
    pages[0] = settled_on(points[0]);
    pages[1] = settled_on(points[1]);
    if (pages[0].hash == pages[1].hash)
        throw Failure("--click and --other show the same page");

    std::array<std::vector<double>, 2> times, cpu;
    long rss_start = read_process(child.pid()).rss_kib, rss_1000 = -1;
    for (int turn = 0; turn < options.turns; ++turn) {
        int to = turn % 2;
        double cpu_before = sched_cpu_ms(child.pid());
        double clicked = observer.click(points[to].first, points[to].second);
        double shown = observer.until_shows(pages[to], clicked + timeout_ms, alive);
        times[to].push_back(shown - clicked);
        cpu[to].push_back(sched_cpu_ms(child.pid()) - cpu_before);
        if (turn + 1 == 1000)
            rss_1000 = read_process(child.pid()).rss_kib;
        if (options.pause_ms > 0)
            pause_for(options.pause_ms);
    }
    observer.end_turns();
    ProcessFigures after = read_process(child.pid());
    std::string fields = " turns=" + std::to_string(options.turns);
    if (!times[1].empty())
        fields += percentile_fields("turn", times[1], 3) + percentile_fields("turn_cpu", cpu[1], 3);
    if (!times[0].empty())
        fields += percentile_fields("other", times[0], 3);
    // How much of the window a turn to each page draws: what the turn has to compose and put.
    fields += " turn_pixels=" + std::to_string(pages[1].area) + " other_pixels=" + std::to_string(pages[0].area);
    fields += " uncovered=" + std::to_string(observer.uncovered()) + " rss_turns_start_kib=" + std::to_string(rss_start)
        + " rss_turns_1000_kib=" + std::to_string(rss_1000) + " rss_turns_end_kib=" + std::to_string(after.rss_kib)
        + " hwm_turns_end_kib=" + std::to_string(after.hwm_kib);
    return fields;
}

int measure(const Options& options)
{
    Observer observer;
    if (options.click && !observer.have_xtest())
        throw Failure("the display has no XTEST extension");
    std::vector<char*> argv = options.argv;
    double start = now_ms();
    Child child(argv, options.stamps);
    auto alive = [&] { return child.alive(); };
    double first_frame = observer.until_settled(options.settle_ms, start + options.timeout_s * 1e3, alive);
    ProcessFigures after_start = read_process(child.pid());

    std::string line = "program=" + options.name + " first_frame_ms=" + fixed(first_frame - start)
        + " map_ms=" + fixed(observer.map_ms() - start) + " frames=" + std::to_string(observer.frames())
        + " rss_kib=" + std::to_string(after_start.rss_kib) + " hwm_kib=" + std::to_string(after_start.hwm_kib)
        + " cpu_ms=" + fixed(after_start.cpu_ms, 0) + " sched_cpu_ms=" + fixed(after_start.sched_cpu_ms) + " libraries="
        + std::to_string(after_start.shared_libraries) + " minor_faults=" + std::to_string(after_start.minor_faults);

    if (options.idle_s > 0) {
        pause_for(options.idle_s * 1e3);
        if (!child.alive())
            throw Failure("the program ended while idle");
        ProcessFigures after_idle = read_process(child.pid());
        line += " idle_s=" + fixed(options.idle_s, 1)
            + " idle_wakeups=" + std::to_string(after_idle.context_switches - after_start.context_switches)
            + " idle_cpu_ms=" + fixed(after_idle.cpu_ms - after_start.cpu_ms, 0)
            + " idle_sched_cpu_ms=" + fixed(after_idle.sched_cpu_ms - after_start.sched_cpu_ms, 3);
    }

    if (options.click) {
        std::size_t before = observer.settled_hash();
        ProcessFigures before_click = read_process(child.pid());
        double clicked = observer.click(options.click->first, options.click->second);
        double shown = observer.until_settled(options.settle_ms, clicked + options.timeout_s * 1e3, alive);
        if (observer.settled_hash() == before)
            throw Failure("the click did not change the window");
        // The program's own time on a CPU for the click: what a loaded machine does not stretch.
        ProcessFigures after_click = read_process(child.pid());
        line += " click_ms=" + fixed(shown - clicked)
            + " click_cpu_ms=" + fixed(after_click.sched_cpu_ms - before_click.sched_cpu_ms, 3);
    }

    if (options.turns > 0)
        line += turn_fields(options, observer, child, alive);

    child.end();
    if (options.stamps)
        line += stamp_fields(child.stderr_text(), start);
    observer.until_destroyed(now_ms() + 2000);
    std::printf("%s\n", line.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return measure(parse(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "first_frame: %s\n", error.what());
        return 1;
    }
}
