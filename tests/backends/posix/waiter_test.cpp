// The one wait: descriptors ready at once, deadlines, and callbacks that change what is waited for.
#include "backends/posix/waiter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

using form::posix::Waiter;

struct Pipe {
    int read = -1, write = -1;
    Pipe()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        read = fds[0];
        write = fds[1];
    }
    ~Pipe()
    {
        close_write();
        ::close(read);
    }
    void put() { EXPECT_EQ(::write(write, "x", 1), 1); }
    void close_write()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

TEST(Waiter, RunsTheCallbacksOfWhatIsReadyAndOnlyThose)
{
    Pipe quiet, busy, gone;
    std::vector<std::string> seen;
    Waiter waiter;
    waiter.add(quiet.read, POLLIN, [&](short) { seen.emplace_back("quiet"); });
    waiter.add(busy.read, POLLIN, [&](short revents) { seen.push_back(revents & POLLIN ? "busy in" : "busy"); });
    waiter.add(gone.read, POLLIN, [&](short revents) { seen.push_back(revents & POLLHUP ? "gone hup" : "gone"); });
    busy.put();
    gone.close_write();
    waiter.wait();
    EXPECT_EQ(seen, (std::vector<std::string> { "busy in", "gone hup" }));

    // What a callback removes, its own descriptor or a later one, runs no more.
    seen.clear();
    Waiter second;
    second.add(gone.read, POLLIN, [&](short) {
        seen.emplace_back("gone");
        second.remove(gone.read);
        second.remove(busy.read);
    });
    second.add(busy.read, POLLIN, [&](short) { seen.emplace_back("busy"); });
    second.wait();
    EXPECT_EQ(seen, std::vector<std::string> { "gone" });
    EXPECT_FALSE(second.contains(gone.read));
    EXPECT_FALSE(second.contains(busy.read));
}

TEST(Waiter, AsksWhatEachWantsBeforeEveryWait)
{
    Pipe p;
    Waiter waiter;
    int asked = 0;
    std::vector<short> seen;
    // The write end is writable at once, but only while POLLOUT is asked for; then a deadline
    // that has passed ends the wait with nothing ready.
    waiter.add(
        p.write,
        [&]() -> Waiter::Interest {
            ++asked;
            if (asked == 1)
                return { POLLOUT, {} };
            return { 0, Waiter::now_usec() - 1 };
        },
        [&](short revents) { seen.push_back(revents); });
    waiter.wait();
    waiter.wait();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(seen, (std::vector<short> { POLLOUT, 0 }));
}

TEST(Waiter, TakesTheNearestDeadlineOnly)
{
    Pipe far, near;
    std::vector<std::string> seen;
    Waiter waiter;
    waiter.add(
        far.read,
        [] {
            return Waiter::Interest { POLLIN, Waiter::now_usec() + 3600u * 1000000u };
        },
        [&](short) { seen.emplace_back("far"); });
    waiter.add(
        near.read,
        [] {
            return Waiter::Interest { POLLIN, 0 };
        },
        [&](short) { seen.emplace_back("near"); });
    waiter.wait();
    EXPECT_EQ(seen, std::vector<std::string> { "near" });
}

} // namespace
