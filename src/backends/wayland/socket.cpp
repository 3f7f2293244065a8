#include "backends/wayland/socket.h"

#include "backends/wayland/connection.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace form::wayland {

namespace {

// A descriptor the program was started with, connected already by whoever started it.
int handed_descriptor(const char* number)
{
    char* end = nullptr;
    errno = 0;
    const long fd = std::strtol(number, &end, 10);
    if (errno != 0 || end == number || *end != '\0' || fd < 0 || fd > INT_MAX)
        throw CompositorError(std::string("cannot connect to the Wayland compositor: WAYLAND_SOCKET \"") + number
            + "\" is not a descriptor");
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags < 0)
        throw CompositorError(std::string("cannot connect to the Wayland compositor: WAYLAND_SOCKET \"") + number
            + "\" is not an open descriptor");
    fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    // The descriptor is this program's now: a program it starts must not take it for its own.
    unsetenv("WAYLAND_SOCKET");
    return static_cast<int>(fd);
}

} // namespace

int connect_to_compositor(const std::string& name)
{
    if (const char* handed = std::getenv("WAYLAND_SOCKET"); handed && *handed)
        return handed_descriptor(handed);

    const std::string cannot = "cannot connect to the Wayland compositor \"" + name + "\"";
    std::string path = name;
    if (!name.starts_with('/')) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            throw CompositorError(cannot + ": XDG_RUNTIME_DIR is not set");
        if (runtime[0] != '/')
            throw CompositorError(cannot + ": XDG_RUNTIME_DIR \"" + runtime + "\" is not an absolute path");
        path = std::string(runtime) + "/" + name;
    }
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw CompositorError(cannot + ": the socket path \"" + path + "\" is longer than the "
            + std::to_string(sizeof address.sun_path - 1) + " bytes a socket path may have");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        throw CompositorError(cannot + ": " + std::strerror(errno));
    // A local socket connects at once or not at all: without waiting where the listener's queue
    // is full (EAGAIN), which a blocking connect would wait on for as long as the listener
    // accepts nothing.
    const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), size) == 0)
        return fd;
    const int error = errno;
    close(fd);
    if (error == ENOENT || error == ENOTDIR)
        throw CompositorError(cannot); // nothing there: the session has no compositor of that name
    if (error == EAGAIN)
        throw UnusableCompositor(
            "the Wayland compositor \"" + name + "\" accepts no connections: its socket's queue is full");
    throw UnusableCompositor(cannot + ": " + std::strerror(error));
}

} // namespace form::wayland
