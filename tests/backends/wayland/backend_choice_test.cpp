// Which backend a session gets, where its compositor's socket is, and the arithmetic of output
// scales.
#include "backends/wayland/connection.h"
#include "backends/wayland/scale.h"
#include "backends/wayland/socket.h"
#include "viewer/form1.h"
#include "editions/text_set.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using form::wayland::CompositorError;
using form::wayland::Connection;
using form::wayland::Scale;
using form::wayland::UnusableCompositor;

// Sets the session's variables for one case and puts the old ones back afterwards.
class Session {
public:
    // Copies every value before clearing any, so a case starts with none of the variables,
    // whatever the tests were started from.
    Session()
    {
        for (const char* name : names)
            m_saved.push_back(std::getenv(name) ? std::optional<std::string>(std::getenv(name)) : std::nullopt);
        for (const char* name : names)
            unsetenv(name);
    }
    // A variable that was unset is unset again instead of being left empty, since the two can mean
    // different things to the code that reads them.
    ~Session()
    {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (m_saved[i])
                setenv(names[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }

private:
    // m_saved holds one entry for each name in this order; the destructor pairs them by index.
    static constexpr const char* names[] = { "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY", "XDG_RUNTIME_DIR" };
    std::vector<std::optional<std::string>> m_saved;
};

// A runtime directory of the test's own, with the process id in its name so that test processes
// running side by side don't share sockets.
struct RuntimeDir {
    std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("pagewise-choice-" + std::to_string(getpid()));
    // Stays -1 until listen_on runs, which tells the destructor whether there is a descriptor to
    // close.
    int socket_fd = -1;
    RuntimeDir() { std::filesystem::create_directories(path); }
    ~RuntimeDir()
    {
        if (socket_fd >= 0)
            close(socket_fd);
        // Closing a bound socket leaves its file behind; this removes it along with the directory.
        std::filesystem::remove_all(path);
    }
    // Binds without calling listen: the socket file exists, but a connection to it is refused. It
    // returns void because ASSERT_EQ leaves the function with a plain return.
    void listen_on(const std::string& name)
    {
        socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (path / name).c_str());
        ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
};

TEST(BackendChoice, FollowsTheSessionsOwnVariables)
{
    // A null variable stays unset, as Session left it.
    struct Case {
        const char* what;
        const char* wayland_display;
        const char* display;
        const char* default_socket; // "socket", "file" or none in the runtime directory
        bool wayland;
    };
    const Case cases[] = {
        { "WAYLAND_DISPLAY names a compositor", "wayland-1", nullptr, nullptr, true },
        { "both are named: Wayland first", "wayland-1", ":0", nullptr, true },
        { "an X session", nullptr, ":0", nullptr, false },
        { "no variables, the default socket is there", nullptr, nullptr, "socket", true },
        { "an X session beside another session's default socket", nullptr, ":0", "socket", false },
        { "a file where the socket would be", nullptr, nullptr, "file", false },
        { "nothing at all", nullptr, nullptr, nullptr, false },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so that neither a variable nor a "wayland-0" from the case
        // before can decide this one. The directory goes first at the end of the pass, then the
        // variables come back.
        Session session;
        RuntimeDir runtime;
        setenv("XDG_RUNTIME_DIR", runtime.path.c_str(), 1);
        if (c.wayland_display)
            setenv("WAYLAND_DISPLAY", c.wayland_display, 1);
        if (c.display)
            setenv("DISPLAY", c.display, 1);
        if (c.default_socket && std::string(c.default_socket) == "socket")
            runtime.listen_on("wayland-0");
        if (c.default_socket && std::string(c.default_socket) == "file")
            std::ofstream(runtime.path / "wayland-0") << "";
        EXPECT_EQ(Connection::session_offers_wayland(), c.wayland) << c.what;
    }
    // The loop's last Session has put the original variables back, so they must be cleared once
    // more; this time XDG_RUNTIME_DIR stays unset too.
    Session session;
    EXPECT_FALSE(Connection::session_offers_wayland()) << "no runtime directory";
}

// A socket at `path` that listens, with its queue of connections to accept filled where `full`.
class Listener {
public:
    // Failures are reported with EXPECT because a constructor can't contain the return that ASSERT
    // makes.
    Listener(const std::string& path, bool full)
    {
        m_fds.push_back(socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(bind(m_fds[0], reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        // With a backlog of 0 the queue is full after very few connections, which keeps the loop
        // below short.
        EXPECT_EQ(listen(m_fds[0], full ? 0 : 8), 0);
        // Connects until one attempt fails, and nothing ever accepts. The clients must be
        // non-blocking: a blocking connect to a full queue would wait here forever. Their
        // descriptors, the failed one included, stay in m_fds until the destructor closes them.
        while (full) {
            m_fds.push_back(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0));
            full = connect(m_fds.back(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        }
    }
    ~Listener()
    {
        for (int fd : m_fds)
            close(fd);
    }

private:
    std::vector<int> m_fds;
};

// The table below expects absent where no socket can be reached under the name, and unusable where
// a socket is there but takes no connection.
enum class Outcome { connected, absent, unusable };

// What connecting to `name` comes to, and the message where it fails; a descriptor it gets must be
// non-blocking and closed on exec.
std::pair<Outcome, std::string> connect_to(const std::string& name)
{
    // UnusableCompositor is caught first, so that it keeps its own outcome even if it is a kind of
    // CompositorError.
    try {
        const int fd = form::wayland::connect_to_compositor(name);
        EXPECT_TRUE(fcntl(fd, F_GETFL) & O_NONBLOCK) << name;
        EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << name;
        close(fd);
        return { Outcome::connected, "" };
    } catch (const UnusableCompositor& error) {
        return { Outcome::unusable, error.what() };
    } catch (const CompositorError& error) {
        return { Outcome::absent, error.what() };
    }
}

TEST(CompositorSocket, IsFoundWhereTheClientLibraryLooksAndNeverWaits)
{
    Session session;
    RuntimeDir runtime;
    const std::string dir = runtime.path.string();
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    // The longest path a socket address holds, 107 bytes and the terminator, and one more.
    const std::string longest(107 - dir.size() - 1, 'w');
    Listener listening(dir + "/listening", false);
    Listener full(dir + "/full", true);
    // With a directory of 25 bytes the name has 81: 25 + 1 + 81 = 107. The directory itself may
    // have at most 105 bytes, or no name is left to fill up with.
    Listener at_the_limit(dir + "/" + longest, false);
    runtime.listen_on("bound"); // bound, but nobody listens
    // An absolute name works with the runtime directory unset or relative; only a bare name needs
    // that directory, and then it must be absolute.
    const struct {
        const char* runtime_dir; // nullptr: unset
        std::string name;
        Outcome outcome;
        std::string message; // what it must contain
    } cases[] = {
        { dir.c_str(), "listening", Outcome::connected, "" },
        { nullptr, dir + "/listening", Outcome::connected, "" },
        { "relative", dir + "/listening", Outcome::connected, "" },
        { dir.c_str(), longest, Outcome::connected, "" },
        { dir.c_str(), "none", Outcome::absent, "" },
        { dir.c_str(), longest + "w", Outcome::absent, "is longer than the 107 bytes a socket path may have" },
        { nullptr, "listening", Outcome::absent, "XDG_RUNTIME_DIR is not set" },
        { "relative", "listening", Outcome::absent, "XDG_RUNTIME_DIR \"relative\" is not an absolute path" },
        { dir.c_str(), "bound", Outcome::unusable, "refused" },
        { dir.c_str(), "full", Outcome::unusable, "accepts no connections: its socket's queue is full" },
    };
    for (const auto& c : cases) {
        // Set or unset on each pass, because the case before may have changed it.
        if (c.runtime_dir)
            setenv("XDG_RUNTIME_DIR", c.runtime_dir, 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        const auto [outcome, message] = connect_to(c.name);
        EXPECT_EQ(outcome, c.outcome) << c.name << " in " << (c.runtime_dir ? c.runtime_dir : "no directory");
        // An empty expected message is found in any string, so those cases check the outcome
        // alone.
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Whatever the failure, its message has to name the socket that was asked for.
        EXPECT_NE(message.find(c.outcome == Outcome::connected ? "" : c.name), std::string::npos) << message;
    }
}

TEST(CompositorSocket, AHandedDescriptorIsTakenAsItIs)
{
    Session session;
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // One end of a connected pair stands in for the connection a parent process hands over.
    setenv("WAYLAND_SOCKET", std::to_string(pair[0]).c_str(), 1);
    // Nothing listens at this path, so getting pair[0] back shows that the descriptor wins over
    // the name.
    setenv("WAYLAND_DISPLAY", "/nowhere", 1);
    EXPECT_EQ(form::wayland::connect_to_compositor("/nowhere"), pair[0]);
    EXPECT_TRUE(fcntl(pair[0], F_GETFD) & FD_CLOEXEC);
    EXPECT_EQ(std::getenv("WAYLAND_SOCKET"), nullptr) << "a program it starts must not take it too";
    close(pair[0]);
    close(pair[1]);
    // Trailing text, a negative number, one too large for a 32-bit int, and one that parses but is
    // far above the descriptors open here. The variable is set each time because a successful call
    // removes it.
    for (const char* number : { "3x", "-1", "99999999999", "1000000" }) {
        setenv("WAYLAND_SOCKET", number, 1);
        EXPECT_EQ(connect_to(".").first, Outcome::absent) << number;
    }
}

TEST(OutputScale, DrawsAtTheMatchingDensity)
{
    // One 120th of a scale is 0.8 dpi, or 8 tenths: 138 x 8 = 1104. Zero and negative scales count
    // as 1, and anything above 4 as 4, so 600 gives 3840 and not 4800. The last case, 1 << 30,
    // would overflow an int if it were multiplied by 8 before being limited.
    const struct {
        int in_120ths;
        int tenths_of_dpi;
        bool integer;
    } cases[] = { { 120, 960, true }, { 138, 1104, false }, { 150, 1200, false }, { 180, 1440, false },
        { 210, 1680, false }, { 240, 1920, true }, { 360, 2880, true }, { 0, 960, true }, { -240, 960, true },
        { 600, 3840, true }, { 1 << 30, 3840, true } };
    for (const auto& c : cases) {
        Scale scale(c.in_120ths);
        EXPECT_EQ(scale.density().tenths_of_dpi(), c.tenths_of_dpi) << c.in_120ths;
        EXPECT_EQ(scale.is_integer(), c.integer) << c.in_120ths;
    }
    // The whole-dpi densities are the ones every other backend and the page renderer use.
    EXPECT_EQ(Scale::integer(1).density(), form::Density(96));
    EXPECT_EQ(Scale::integer(2).density(), form::Density(192));
    EXPECT_EQ(Scale::integer(3).density(), form::Density(288));
    // Limited to 4 as well: 4 x 96 = 384.
    EXPECT_EQ(Scale::integer(1000).density(), form::Density(384));
    // The pointer's logical position lands on the form's pixel at the scale's density.
    EXPECT_EQ(Scale::integer(2).to_form_pixels(10.5, 3.75).x, 21);
    // Positions round down, unlike sizes: 3.75 x 2 = 7.5 is still inside pixel 7.
    EXPECT_EQ(Scale::integer(2).to_form_pixels(10.5, 3.75).y, 7);
    EXPECT_EQ(Scale(150).to_form_pixels(100, 0).x, 125);
    // 638.9 x 1.15 = 734.7 is pixel 734, the last one of a form 735 pixels wide. Rounding to the
    // nearest would give 735, just outside it.
    EXPECT_EQ(Scale(138).to_form_pixels(638.9, 0).x, 734);
}

// A fractional scale's buffer is the logical size times the scale, rounded halfway away from
// zero (639 x 1.15 = 734.85 is 735); the viewport then maps it onto exactly the logical size.
TEST(OutputScale, TheFormIsTheLogicalSizeTimesAFractionalScale)
{
    viewer::Form1 window(editions::english);
    const form::FormDesign& design = window.form().design();
    // In design units, not pixels, so each density below converts the original size and not one
    // already rounded at 96 dpi.
    const form::UnitRect client { 0, 0, design.client_width, design.client_height };
    const struct {
        int in_120ths;
        int width;
        int height;
    } cases[] = { { 121, 644, 482 }, { 138, 735, 550 }, { 150, 799, 598 }, { 159, 847, 633 }, { 165, 879, 657 },
        { 175, 932, 697 }, { 210, 1118, 837 }, { 222, 1182, 884 }, { 270, 1438, 1076 }, { 450, 2396, 1793 } };
    // The heights cover the exact halves: 478 x 1.25 = 597.5 must give 598, and 478 x 1.75 = 836.5
    // must give 837.
    for (const auto& c : cases) {
        const form::PixelRect scaled = Scale(c.in_120ths).density().to_pixels(client);
        EXPECT_EQ(scaled.width(), c.width) << c.in_120ths;
        EXPECT_EQ(scaled.height(), c.height) << c.in_120ths;
    }
}

// An integer buffer scale needs a buffer whose sides are multiples of the scale: the window's
// size at 96 n dpi must be exactly n times its size at 96 dpi.
TEST(OutputScale, TheWindowIsWholePixelsAtEveryIntegerScale)
{
    viewer::Form1 window(editions::english);
    const form::FormDesign& design = window.form().design();
    const form::UnitRect client { 0, 0, design.client_width, design.client_height };
    const form::PixelRect logical = form::Density(96).to_pixels(client);
    // Up to 4, the largest scale there is. A design size that isn't whole at 96 dpi would fail
    // here: 638.6 rounds to 639, but twice that is 1277.2, so 1277 and not 1278.
    for (int n = 1; n <= 4; ++n) {
        const form::PixelRect scaled = Scale::integer(n).density().to_pixels(client);
        EXPECT_EQ(scaled.width(), n * logical.width()) << "scale " << n;
        EXPECT_EQ(scaled.height(), n * logical.height()) << "scale " << n;
    }
}

} // namespace
