// One start of a program under the X server of $DISPLAY, timed from just
// before exec to two X events: the MapNotify of the program's top-level
// window (told apart by its _NET_WM_PID), and the first DamageNotify of that
// window, that is its first frame drawn. The program is then left 300 ms to
// settle and asked to close through WM_DELETE_WINDOW, as a close box does.
// Prints one line:
//   MAP_MS FRAME_MS PEAK_MIB CPU_MS
// PEAK_MIB is the program's peak resident memory (VmHWM, as wait4 reports
// it); CPU_MS its user and system time.
// Usage: startup_bench PROGRAM [ARGUMENT...]
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::uint32_t pidOf(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmPid)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
}

int fail(const char* what, pid_t child)
{
    std::fprintf(stderr, "startup_bench: %s\n", what);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

// What the X events tell of the program's windows. Every top-level window
// gets a DAMAGE object as it is created, so that the first drawing into it
// is reported whenever it comes.
struct Watch {
    xcb_connection_t* connection;
    xcb_window_t root;
    std::uint8_t damageNotify;
    xcb_atom_t netWmPid;
    std::uint32_t pid;
    xcb_window_t window = XCB_WINDOW_NONE; // the program's, once mapped
    Clock::time_point mapped{};
    std::map<xcb_window_t, Clock::time_point> firstDrawn{};

    bool shown() const { return window != XCB_WINDOW_NONE && firstDrawn.count(window) != 0; }

    void note(const xcb_generic_event_t* event, Clock::time_point arrived)
    {
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (created->parent == root && created->override_redirect == 0) {
                xcb_damage_create(connection, xcb_generate_id(connection), created->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(connection);
            }
        } else if (type == damageNotify) {
            firstDrawn.emplace(reinterpret_cast<const xcb_damage_notify_event_t*>(event)->drawable, arrived);
        } else if (type == XCB_MAP_NOTIFY && window == XCB_WINDOW_NONE) {
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (map->event == root && map->override_redirect == 0 &&
                pidOf(connection, map->window, netWmPid) == pid) {
                window = map->window;
                mapped = arrived;
            }
        }
    }
};

// Asks window to close, as a window manager's close box does.
void requestClose(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
}

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2)
        return fail("usage: startup_bench PROGRAM [ARGUMENT...]", 0);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0)
        return fail("cannot connect to $DISPLAY", 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0)
        return fail("the X server has no DAMAGE extension", 0);
    std::free(xcb_damage_query_version_reply(
        connection, xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    const Clock::time_point started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }

    Watch watch{connection, root, static_cast<std::uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY),
                atom(connection, "_NET_WM_PID"), static_cast<std::uint32_t>(child)};
    const Clock::time_point deadline = started + std::chrono::seconds(20);
    while (!watch.shown()) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection); event != nullptr) {
            watch.note(event, Clock::now());
            std::free(event);
            continue;
        }
        if (xcb_connection_has_error(connection) != 0)
            return fail("the X connection broke", child);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return fail("no window of the program was mapped and drawn in time", child);
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }

    usleep(300'000);
    requestClose(connection, watch.window);
    // The program has 10 s to end by itself with status 0.
    int status = 0;
    rusage usage{};
    for (int waited = 0; wait4(child, &status, WNOHANG, &usage) == 0; ++waited) {
        if (waited == 1000)
            return fail("the program did not end when asked to close", child);
        usleep(10'000);
    }
    xcb_disconnect(connection);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the program did not end with status 0", 0);
    std::printf("%.3f %.3f %.3f %.3f\n", msSince(started, watch.mapped),
                msSince(started, watch.firstDrawn[watch.window]), static_cast<double>(usage.ru_maxrss) / 1024,
                ms(usage.ru_utime) + ms(usage.ru_stime));
    return 0;
}
