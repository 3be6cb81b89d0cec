// Starts a program and reports how long it took from exec until its first
// top-level window was mapped, and its peak resident memory once it shows.
// It listens for MapNotify on the root window instead of polling, so the
// figure is the X server's own moment of mapping.
//
// Usage: map_probe PROGRAM [ARGS...]   prints "<milliseconds> <VmHWM kB>"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

long peakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

enum class Outcome { Mapped, Ended, TimedOut };

// Waits for the program's first top-level window, but not for ever: a
// program that ends, or shows nothing, is reported instead.
Outcome waitForFirstMap(Display *display, Window root, pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root &&
                !event.xmap.override_redirect)
                return Outcome::Mapped;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return Outcome::Ended;
        // The map event ends the wait at once; the timeout only paces the
        // check that the program still runs.
        poll(&connection, 1, 50);
    }
    return Outcome::TimedOut;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "map_probe: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }

    const Outcome outcome = waitForFirstMap(display, root, pid);
    if (outcome != Outcome::Mapped) {
        std::fprintf(stderr, "map_probe: %s %s\n", argv[1],
                     outcome == Outcome::Ended ? "ended without mapping a window"
                                               : "mapped no window within 30 s");
        if (outcome == Outcome::TimedOut) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        XCloseDisplay(display);
        return 1;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    // Let the first paint finish, so that the peak includes what showing costs.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long peakKb = peakResidentKb(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);

    std::printf("%.1f %ld\n", milliseconds, peakKb);
    return 0;
}
