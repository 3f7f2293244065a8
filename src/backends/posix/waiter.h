#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace form::posix {

// The program's one wait: every descriptor it follows (the display's connection, the buses of
// assistive technology) joins it, and poll() blocks on all of them at once, with no time limit
// unless one of them has a deadline: idle, nothing wakes the program.
//
// Only the display's connection may hold the window up. Every other socket (the buses of
// assistive technology) is non-blocking from the moment it is made and is served here in
// bounded steps: so much read, so many messages handled, so much queued to send, each turn,
// and a peer that breaks a bound is dropped. A peer that is merely slow or stopped is not given
// up: waiting for it costs nothing, as nothing but this wait waits for it.
class Waiter {
public:
    // What a descriptor waits for now, asked before every wait.
    struct Interest {
        short events = POLLIN;
        std::optional<std::uint64_t> deadline; // CLOCK_MONOTONIC microseconds; none: no limit
    };
    using Prepare = std::function<Interest()>;
    // Runs after a wait with what poll() said of the descriptor, or with 0 once its deadline
    // has passed. It may add and remove descriptors, itself included.
    using Ready = std::function<void(short revents)>;

    Waiter() = default;
    Waiter(const Waiter&) = delete;
    Waiter& operator=(const Waiter&) = delete;

    // Follows `fd`, for the same events every time, or for what `prepare` says before each wait.
    // One entry per descriptor: adding one again replaces it.
    void add(int fd, short events, Ready ready);
    void add(int fd, Prepare prepare, Ready ready);
    void remove(int fd);
    bool contains(int fd) const;

    // Blocks until a descriptor is ready or the nearest deadline passes, then runs the
    // callbacks of those that are, in the order they were added.
    void wait();

    // Now on the clock the deadlines are on, in microseconds.
    static std::uint64_t now_usec();

private:
    struct Entry {
        int fd;
        std::uint64_t id;
        Prepare prepare;
        Ready ready;
        Interest interest;
    };
    Entry* find(int fd);

    std::vector<Entry> m_entries;
    std::vector<pollfd> m_fds;
    std::uint64_t m_next_id = 0;
};

} // namespace form::posix
