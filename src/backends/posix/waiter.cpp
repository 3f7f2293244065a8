#include "backends/posix/waiter.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>
#include <utility>

namespace form::posix {

void Waiter::add(int fd, short events, Ready ready)
{
    add(fd, Prepare {}, std::move(ready));
    find(fd)->interest.events = events;
}

void Waiter::add(int fd, Prepare prepare, Ready ready)
{
    remove(fd);
    m_entries.push_back({ fd, m_next_id++, std::move(prepare), std::move(ready), {} });
}

void Waiter::remove(int fd)
{
    std::erase_if(m_entries, [fd](const Entry& e) { return e.fd == fd; });
}

bool Waiter::contains(int fd) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [fd](const Entry& e) { return e.fd == fd; });
}

Waiter::Entry* Waiter::find(int fd)
{
    auto at = std::find_if(m_entries.begin(), m_entries.end(), [fd](const Entry& e) { return e.fd == fd; });
    return at == m_entries.end() ? nullptr : &*at;
}

std::uint64_t Waiter::now_usec()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

void Waiter::wait()
{
    m_fds.clear();
    std::optional<std::uint64_t> nearest;
    for (Entry& e : m_entries) {
        if (e.prepare)
            e.interest = e.prepare();
        m_fds.push_back({ e.fd, e.interest.events, 0 });
        if (e.interest.deadline)
            nearest = std::min(nearest.value_or(UINT64_MAX), *e.interest.deadline);
    }
    // No deadline, no time limit; a deadline far off wakes once a minute at most to look again.
    int timeout_ms = -1;
    if (nearest) {
        std::uint64_t now = now_usec();
        timeout_ms
            = *nearest <= now ? 0 : static_cast<int>(std::min<std::uint64_t>((*nearest - now + 999) / 1000, 60000));
    }
    if (poll(m_fds.data(), m_fds.size(), timeout_ms) < 0) {
        if (errno == EINTR)
            return;
        throw std::system_error(errno, std::generic_category(), "poll");
    }
    // The callbacks may change the entries: each is looked up again, and one added meanwhile
    // (a new id, perhaps on a reused descriptor) waits for the next round.
    struct Due {
        int fd;
        std::uint64_t id;
        short revents;
    };
    std::vector<Due> due;
    std::uint64_t now = nearest ? now_usec() : 0;
    for (std::size_t i = 0; i < m_fds.size(); ++i) {
        const Entry& e = m_entries[i];
        bool expired = e.interest.deadline && *e.interest.deadline <= now;
        if (m_fds[i].revents || expired)
            due.push_back({ e.fd, e.id, m_fds[i].revents });
    }
    for (const Due& d : due) {
        Entry* e = find(d.fd);
        if (!e || e->id != d.id)
            continue;
        Ready ready = e->ready; // the entry may go while its callback runs
        ready(d.revents);
    }
}

} // namespace form::posix
