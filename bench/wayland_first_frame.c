/* Watches a program start on sway, from outside, through sway's IPC: how long from its start
 * until its first window is mapped (the compositor has its first complete frame), its memory
 * then, the shared libraries it has mapped, and optionally what it does while idle. Works for
 * native Wayland clients and for X11 clients through XWayland alike.
 *
 *   wayland_first_frame --name NAME [--idle SECONDS] -- COMMAND [ARGUMENT...]
 *
 * Needs SWAYSOCK. Prints one line of key=value figures, as bench/first_frame does for X11.
 */
#define _GNU_SOURCE
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const char magic[] = "i3-ipc";
static const uint32_t subscribe = 2, window_event = 0x80000003u;

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int send_message(int fd, uint32_t type, const char* payload)
{
    char header[14];
    uint32_t length = (uint32_t)strlen(payload);
    memcpy(header, magic, 6);
    memcpy(header + 6, &length, 4);
    memcpy(header + 10, &type, 4);
    return write(fd, header, sizeof header) == (ssize_t)sizeof header && write(fd, payload, length) == (ssize_t)length
        ? 0
        : -1;
}

static int read_all(int fd, char* into, size_t n)
{
    while (n) {
        ssize_t got = read(fd, into, n);
        if (got <= 0)
            return -1;
        into += got;
        n -= (size_t)got;
    }
    return 0;
}

/* The next message; its payload is NUL-terminated and freed by the caller. */
static char* read_message(int fd, uint32_t* type)
{
    char header[14];
    if (read_all(fd, header, sizeof header) < 0 || memcmp(header, magic, 6) != 0)
        return NULL;
    uint32_t length;
    memcpy(&length, header + 6, 4);
    memcpy(type, header + 10, 4);
    char* payload = malloc((size_t)length + 1);
    if (!payload || read_all(fd, payload, length) < 0) {
        free(payload);
        return NULL;
    }
    payload[length] = 0;
    return payload;
}

/* A figure from /proc/PID/status, e.g. "VmRSS:". */
static long status_field(pid_t pid, const char* key)
{
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* f = fopen(path, "r");
    long value = -1;
    while (f && fgets(line, sizeof line, f)) {
        if (strncmp(line, key, strlen(key)) == 0)
            value = strtol(line + strlen(key), NULL, 10);
    }
    if (f)
        fclose(f);
    return value;
}

static long cpu_ms(pid_t pid)
{
    char path[64], text[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return -1;
    size_t n = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[n] = 0;
    char* p = strrchr(text, ')');
    unsigned long utime = 0, stime = 0;
    if (!p || sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2)
        return -1;
    return (long)((utime + stime) * 1000 / sysconf(_SC_CLK_TCK));
}

static int libraries(pid_t pid)
{
    char path[64], line[512], seen[256][160];
    int count = 0;
    snprintf(path, sizeof path, "/proc/%d/maps", (int)pid);
    FILE* f = fopen(path, "r");
    while (f && fgets(line, sizeof line, f)) {
        char* name = strchr(line, '/');
        if (!name || !strstr(name, ".so"))
            continue;
        name[strcspn(name, "\n")] = 0;
        int known = 0;
        for (int i = 0; i < count && !known; ++i)
            known = strncmp(seen[i], name, sizeof seen[i] - 1) == 0;
        if (!known && count < 256)
            snprintf(seen[count++], sizeof seen[0], "%s", name);
    }
    if (f)
        fclose(f);
    return count;
}

/* Whether a window event says that a window of PID was mapped. */
static int is_new_window_of(const char* payload, pid_t pid)
{
    char compact[1 << 16];
    size_t n = 0;
    for (const char* p = payload; *p && n + 1 < sizeof compact; ++p)
        if (*p != ' ' && *p != '\n')
            compact[n++] = *p;
    compact[n] = 0;
    char wanted[32];
    snprintf(wanted, sizeof wanted, "\"pid\":%d,", (int)pid);
    return strstr(compact, "\"change\":\"new\"") && strstr(compact, wanted);
}

int main(int argc, char** argv)
{
    const char* name = NULL;
    int idle = 0, first = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            name = argv[++i];
        else if (strcmp(argv[i], "--idle") == 0 && i + 1 < argc)
            idle = atoi(argv[++i]);
        else if (strcmp(argv[i], "--") == 0) {
            first = i + 1;
            break;
        }
    }
    const char* socket_path = getenv("SWAYSOCK");
    if (!name || !first || first >= argc || !socket_path) {
        fprintf(stderr, "usage: SWAYSOCK=... wayland_first_frame --name NAME [--idle S] -- COMMAND...\n");
        return 2;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address = { .sun_family = AF_UNIX };
    snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path);
    uint32_t type;
    char* reply;
    if (fd < 0 || connect(fd, (struct sockaddr*)&address, sizeof address) < 0
        || send_message(fd, subscribe, "[\"window\"]") < 0 || !(reply = read_message(fd, &type))) {
        fprintf(stderr, "wayland_first_frame: cannot subscribe to sway's window events\n");
        return 1;
    }
    free(reply);

    double started = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    double mapped = 0;
    while (!mapped) {
        struct pollfd p = { .fd = fd, .events = POLLIN };
        int left = (int)(started + 10000 - now_ms());
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        char* event = read_message(fd, &type);
        if (!event)
            break;
        if (type == window_event && is_new_window_of(event, pid))
            mapped = now_ms();
        free(event);
    }
    int status = 0;
    if (!mapped) {
        fprintf(stderr, "wayland_first_frame: %s showed no window within 10 s\n", name);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return 1;
    }
    long rss = status_field(pid, "VmRSS:"), hwm = status_field(pid, "VmHWM:");
    printf("program=%s first_frame_ms=%.2f rss_kib=%ld hwm_kib=%ld libraries=%d", name, mapped - started, rss, hwm,
        libraries(pid));
    if (idle > 0) {
        /* The compositor configures the window once more and says which output it entered: a moment
         * after the map, and once only. */
        sleep(1);
        long switches
            = status_field(pid, "voluntary_ctxt_switches:") + status_field(pid, "nonvoluntary_ctxt_switches:");
        long cpu = cpu_ms(pid);
        sleep((unsigned)idle);
        printf(" idle_wakeups=%ld idle_cpu_ms=%ld",
            status_field(pid, "voluntary_ctxt_switches:") + status_field(pid, "nonvoluntary_ctxt_switches:") - switches,
            cpu_ms(pid) - cpu);
    }
    printf("\n");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    return 0;
}
