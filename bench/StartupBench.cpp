// Start-up of the program against a bare Qt window, and the window-level
// latencies of the program, under one private Xvfb.
//
// Start-up: the program and the bare window (bench/BareWindow.cpp) are
// started in turn, N times each (the order rotated every round, after one
// unmeasured start of each). A start is timed from just before exec to
// two X events this process receives:
// - the MapNotify of the child's top-level window, by selecting
//   SubstructureNotify on the root window (the window is told apart by its
//   _NET_WM_PID);
// - the window's first frame: the first DamageNotify of a DAMAGE object
//   made on each top-level window as it is created (CreateNotify), that is
//   the first time anything is drawn into the mapped window.
// The child is then left 300 ms to paint, asked to close through
// WM_DELETE_WINDOW, and its peak memory taken from wait4's rusage, with its
// CPU time.
//
// Window latencies: window_bench (bench/WindowBench.cpp) runs the real
// window K times under the same Xvfb and prints its measurements, one
// "name milliseconds" line each; they are gathered here.
//
// Both run with a private session bus, as on a desktop, and a private HOME.
//
// A third contender, --text-window (bench/TextWindow.cpp), is the bare
// window drawing one line of text in the program's font: it shows how much
// of the program's start-up is the fonts that any text needs.
//
// Usage: startup_bench --program PATH --bare PATH --window-bench PATH
//                      [--text-window PATH] [--starts N] [--window-runs K]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The environment every child gets: the private display and folders, the
// caller's PATH and language, nothing else.
std::vector<std::string> childEnvironment(const std::string& display, const std::string& root)
{
    std::vector<std::string> env = {"DISPLAY=" + display, "HOME=" + root + "/home",
                                    "XDG_RUNTIME_DIR=" + root + "/runtime", "QT_QPA_PLATFORM=xcb",
                                    "TMPDIR=" + root};
    for (const char* name : {"PATH", "LANG", "LC_ALL"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    return env;
}

struct Child {
    pid_t pid = -1;
    int pidfd = -1;
};

// Starts argv with env; stdoutFd, when >= 0, becomes the child's stdout,
// keepFd stays open in the child, quiet sends its stderr to /dev/null.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, int stdoutFd = -1,
            int keepFd = -1, const char* directory = nullptr, bool quiet = false)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    if (keepFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd); // clears close-on-exec
    if (directory)
        posix_spawn_file_actions_addchdir_np(&actions, directory);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Child child;
    const int error = posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail("cannot start " + argv[0] + ": " + std::strerror(error));
    child.pidfd = static_cast<int>(syscall(SYS_pidfd_open, child.pid, 0));
    if (child.pidfd < 0)
        fail("pidfd_open: " + std::string(std::strerror(errno)));
    return child;
}

struct Ended {
    int status = 0;
    long maxRssKiB = 0;
    double cpuMs = 0; // user + system time of the whole run
    bool killed = false;
};

// Waits up to timeout for the child to end (SIGKILL after that) and reaps it.
Ended reap(Child& child, std::chrono::milliseconds timeout)
{
    pollfd p{child.pidfd, POLLIN, 0};
    Ended ended;
    if (poll(&p, 1, static_cast<int>(timeout.count())) == 0) {
        kill(child.pid, SIGKILL);
        ended.killed = true;
    }
    rusage usage{};
    while (wait4(child.pid, &ended.status, 0, &usage) < 0 && errno == EINTR) {
    }
    close(child.pidfd);
    ended.maxRssKiB = usage.ru_maxrss;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    ended.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return ended;
}

// A private server that reports where it listens on a file descriptor: the
// "{fd}" in argv is replaced by one, and the first line written to it kept.
// Xvfb -displayfd reports its display number, dbus-daemon --print-address
// its bus address.
struct Server {
    Child child;
    std::string reported;

    Server(std::vector<std::string> argv, const std::vector<std::string>& env)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            fail("pipe");
        for (auto& a : argv) {
            const std::size_t at = a.find("{fd}");
            if (at != std::string::npos)
                a.replace(at, 4, std::to_string(fds[1]));
        }
        child = spawn(argv, env, -1, fds[1], nullptr, true);
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            reported += c;
        close(fds[0]);
        if (reported.empty())
            fail(argv[0] + " did not report where it listens");
    }
    ~Server()
    {
        kill(child.pid, SIGTERM);
        reap(child, std::chrono::milliseconds(5000));
    }
};

// This process's own connection: it watches the root window for top-level
// windows being created and mapped, and for their first drawing.
struct Watcher {
    xcb_connection_t* connection;
    xcb_window_t root;
    xcb_atom_t netWmPid, wmProtocols, wmDeleteWindow;
    std::uint8_t damageNotify = 0;
    // The top-level windows created since drain(), each given a DAMAGE
    // object (freed with its window), and the time the first drawing into
    // each window was reported.
    std::set<xcb_window_t> watched;
    std::map<xcb_window_t, Clock::time_point> firstDrawn;

    explicit Watcher(const std::string& display)
    {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            fail("cannot connect to " + display);
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        netWmPid = atom("_NET_WM_PID");
        wmProtocols = atom("WM_PROTOCOLS");
        wmDeleteWindow = atom("WM_DELETE_WINDOW");
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            connection,
            xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
    }
    ~Watcher() { xcb_disconnect(connection); }

    // Notes what event says: a new top-level window gets a DAMAGE object, a
    // window's first drawing its time. Returns the window when event is the
    // MapNotify of a top-level window.
    std::optional<xcb_window_t> note(const xcb_generic_event_t* event, Clock::time_point arrived)
    {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (created->parent == root && !created->override_redirect) {
                const xcb_damage_damage_t damage = xcb_generate_id(connection);
                xcb_damage_create(connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
                watched.insert(created->window);
            }
        } else if (type == damageNotify) {
            const auto* drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            firstDrawn.emplace(drawn->drawable, arrived);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == root && !map->override_redirect)
                return map->window;
        }
        return std::nullopt;
    }

    xcb_atom_t atom(const char* name)
    {
        auto* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        if (!reply)
            fail(std::string("cannot intern ") + name);
        const xcb_atom_t a = reply->atom;
        std::free(reply);
        return a;
    }

    std::optional<std::uint32_t> pidOf(xcb_window_t window)
    {
        auto* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<std::uint32_t> pid;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<std::uint32_t*>(xcb_get_property_value(reply));
        std::free(reply);
        return pid;
    }

    // Handles events until done(mapped window, arrival) holds, or fails with
    // what once timeout passes.
    template <typename Done> void awaitEvents(Done done, std::chrono::milliseconds timeout, const char* what)
    {
        const auto deadline = Clock::now() + timeout;
        const int fd = xcb_get_file_descriptor(connection);
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto arrived = Clock::now();
                const std::optional<xcb_window_t> mapped = note(event, arrived);
                std::free(event);
                if (done(mapped, arrived))
                    return;
            }
            if (xcb_connection_has_error(connection))
                fail("the X connection broke");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                fail(what);
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        }
    }

    // Waits until a top-level window of process pid is mapped; returns it
    // and the time its MapNotify arrived.
    std::pair<xcb_window_t, Clock::time_point> awaitMap(pid_t pid, std::chrono::milliseconds timeout)
    {
        std::pair<xcb_window_t, Clock::time_point> found{};
        awaitEvents(
            [&](std::optional<xcb_window_t> mapped, Clock::time_point arrived) {
                if (!mapped || pidOf(*mapped) != static_cast<std::uint32_t>(pid))
                    return false;
                found = {*mapped, arrived};
                return true;
            },
            timeout, "no window was mapped in time");
        return found;
    }

    // Waits until something is drawn into window; returns when that was
    // first reported.
    Clock::time_point awaitFirstDrawing(xcb_window_t window, std::chrono::milliseconds timeout)
    {
        if (!watched.count(window))
            fail("the window's creation was not seen");
        awaitEvents(
            [&](std::optional<xcb_window_t>, Clock::time_point) { return firstDrawn.count(window) > 0; },
            timeout, "nothing was drawn into the window in time");
        return firstDrawn[window];
    }

    // Drops the events that arrived meanwhile and forgets the windows seen.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        watched.clear();
        firstDrawn.clear();
    }

    // Asks window to close, as a window manager's close box does.
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = wmProtocols;
        message.data.data32[0] = wmDeleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection);
    }
};

struct Start {
    double ms;
    double firstFrameMs;
    double peakMiB;
    double cpuMs;
};

Start startOnce(Watcher& watcher, const std::string& path, const std::vector<std::string>& env)
{
    watcher.drain();
    const auto started = Clock::now();
    Child child = spawn({path}, env);
    xcb_window_t window;
    Clock::time_point mapped, drawn;
    try {
        std::tie(window, mapped) = watcher.awaitMap(child.pid, std::chrono::seconds(20));
        drawn = watcher.awaitFirstDrawing(window, std::chrono::seconds(20));
    } catch (...) {
        kill(child.pid, SIGKILL);
        reap(child, std::chrono::seconds(5));
        throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    watcher.requestClose(window);
    const Ended ended = reap(child, std::chrono::seconds(10));
    watcher.drain();
    if (ended.killed || !WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0)
        fail(path + " did not end by itself with status 0 when asked to close");
    return {milliseconds(mapped - started), milliseconds(drawn - started),
            static_cast<double>(ended.maxRssKiB) / 1024.0, ended.cpuMs};
}

std::string argument(int argc, char** argv, const std::string& name, const char* fallback = nullptr)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (argv[i] == name)
            return argv[i + 1];
    if (!fallback)
        fail("missing " + name);
    return fallback;
}

std::string absolute(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        fail("no such program: " + path);
    std::string result = resolved;
    std::free(resolved);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const std::string program = absolute(argument(argc, argv, "--program"));
        const std::string bare = absolute(argument(argc, argv, "--bare"));
        const std::string windowBench = absolute(argument(argc, argv, "--window-bench"));
        const std::string textOption = argument(argc, argv, "--text-window", "");
        const std::string textWindow = textOption.empty() ? "" : absolute(textOption);
        const int starts = std::stoi(argument(argc, argv, "--starts", "25"));
        const int windowRuns = std::stoi(argument(argc, argv, "--window-runs", "5"));

        char rootTemplate[] = "/tmp/auto-startup-XXXXXX";
        if (!mkdtemp(rootTemplate))
            fail("mkdtemp");
        const std::string root = rootTemplate;
        // Removes the private folders however the run ends.
        struct RemoveOnExit {
            std::string path;
            ~RemoveOnExit()
            {
                const std::string command = "rm -rf '" + path + "'";
                if (std::system(command.c_str()) != 0)
                    std::fprintf(stderr, "could not remove %s\n", path.c_str());
            }
        } removeRoot{root};
        for (const char* folder : {"/home", "/runtime", "/work"})
            if (mkdir((root + folder).c_str(), 0700) != 0)
                fail("mkdir");

        const std::vector<std::string> serverEnv = childEnvironment("", root);
        const Server xvfb({"/usr/bin/Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24", "-nolisten",
                           "tcp", "-noreset"},
                          serverEnv);
        const std::string display = ":" + xvfb.reported;
        // A desktop session has a session bus, which Qt's accessibility
        // bridge asks whether an accessibility bus is there (none is).
        const Server bus({"/usr/bin/dbus-daemon", "--session", "--nofork", "--print-address={fd}"},
                         serverEnv);
        std::vector<std::string> env = childEnvironment(display, root);
        env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus.reported);
        Watcher watcher(display);

        const char* lang = std::getenv("LANG");
        std::printf("Private Xvfb %s and session bus, LANG=%s; %d starts of each, in turn, after one "
                    "unmeasured start of each.\n",
                    display.c_str(), lang ? lang : "(unset)", starts);
        std::fflush(stdout);

        // The program and its references, started in turn; the order is
        // rotated every round so that none always follows another.
        struct Contender {
            std::string path;
            std::vector<double> mapMs, frameMs, peakMiB, cpuMs;
        };
        std::vector<Contender> contenders = {{program, {}, {}, {}, {}}, {bare, {}, {}, {}, {}}};
        if (!textWindow.empty())
            contenders.push_back({textWindow, {}, {}, {}, {}});
        for (const Contender& c : contenders)
            startOnce(watcher, c.path, env);
        for (int i = 0; i < starts; ++i) {
            for (std::size_t k = 0; k < contenders.size(); ++k) {
                Contender& c = contenders[(k + static_cast<std::size_t>(i)) % contenders.size()];
                const Start s = startOnce(watcher, c.path, env);
                c.mapMs.push_back(s.ms);
                c.frameMs.push_back(s.firstFrameMs);
                c.peakMiB.push_back(s.peakMiB);
                c.cpuMs.push_back(s.cpuMs);
            }
        }

        const Contender& p = contenders[0];
        const Contender& b = contenders[1];
        const Contender* t = contenders.size() > 2 ? &contenders[2] : nullptr;
        std::printf("\n| start-up (median of %d) | program | bare window | program vs bare | target |%s\n"
                    "|---|---:|---:|---:|---:|%s\n",
                    starts, t ? " window with text | program vs it |" : "", t ? "---:|---:|" : "");
        const auto row = [&](const char* what, const char* unit, const char* target,
                             std::vector<double> Contender::*values, bool difference) {
            const double pv = median(p.*values), bv = median(b.*values);
            std::printf("| %s | %.1f %s | %.1f %s | ", what, pv, unit, bv, unit);
            std::printf(difference ? "%+.1f %s" : "%.2f x", difference ? pv - bv : pv / bv, unit);
            std::printf(" | %s |", target);
            if (t) {
                const double tv = median(t->*values);
                std::printf(" %.1f %s | ", tv, unit);
                std::printf(difference ? "%+.1f %s" : "%.2f x", difference ? pv - tv : pv / tv, unit);
                std::printf(" |");
            }
            std::printf("\n");
        };
        row("exec to MapNotify", "ms", "<= 1.10 x", &Contender::mapMs, false);
        row("exec to the first frame drawn", "ms", "-", &Contender::frameMs, false);
        row("peak memory (ru_maxrss)", "MiB", "<= +5 MiB", &Contender::peakMiB, true);
        row("CPU time of the whole run (user + system)", "ms", "-", &Contender::cpuMs, false);
        const auto range = [](const std::vector<double>& v) {
            return std::make_pair(*std::min_element(v.begin(), v.end()),
                                  *std::max_element(v.begin(), v.end()));
        };
        std::printf("(MapNotify ranges: program %.1f-%.1f ms, bare %.1f-%.1f ms", range(p.mapMs).first,
                    range(p.mapMs).second, range(b.mapMs).first, range(b.mapMs).second);
        if (t)
            std::printf(", text %.1f-%.1f ms", range(t->mapMs).first, range(t->mapMs).second);
        std::printf(")\n");
        std::fflush(stdout);

        // Window latencies, from window_bench runs in the same server.
        std::map<std::string, std::vector<double>> latencies;
        for (int run = 0; run < windowRuns; ++run) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0)
                fail("pipe");
            Child child = spawn({windowBench}, env, fds[1], -1, (root + "/work").c_str());
            close(fds[1]);
            std::string output;
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            for (;;) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                pollfd p{fds[0], POLLIN, 0};
                if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
                    break; // reap() below ends it
                char buffer[4096];
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                output.append(buffer, static_cast<std::size_t>(n));
            }
            close(fds[0]);
            const Ended ended = reap(child, std::chrono::seconds(5));
            watcher.drain();
            if (ended.killed || !WIFEXITED(ended.status) || WEXITSTATUS(ended.status) != 0)
                fail(windowBench + " failed");
            std::size_t at = 0;
            while (at < output.size()) {
                const std::size_t end = std::min(output.find('\n', at), output.size());
                const std::string line = output.substr(at, end - at);
                at = end + 1;
                const std::size_t space = line.find(' ');
                if (space != std::string::npos)
                    latencies[line.substr(0, space)].push_back(std::stod(line.substr(space + 1)));
            }
        }
        struct Row {
            const char* key;
            const char* what;
            const char* target;
        };
        const Row rows[] = {
            {"open_first", "click \"Načíst mapu\" to the dialog painted, first time", "<= 100 ms"},
            {"open_later", "click \"Načíst mapu\" to the dialog painted, later times", "-"},
            {"ok_256x256", "OK to the board painted, 256 x 256 map", "<= 16 ms"},
            {"ok_1x256", "OK to the board painted, one row of 256 cells", "<= 16 ms"},
        };
        std::printf("\n| window latency (%d runs of the window) | median | samples | target |\n"
                    "|---|---:|---:|---:|\n",
                    windowRuns);
        for (const Row& row : rows) {
            const std::vector<double>& values = latencies[row.key];
            std::printf("| %s | %.1f ms | %zu | %s |\n", row.what, median(values), values.size(), row.target);
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        return 1;
    }
}
