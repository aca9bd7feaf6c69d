// Stand-in: the messenger is looked for in /proc, but there are no window
// events to watch, so the probe only waits out its time.
#include <thread>

#include "platform/platform.h"
#include "popups/probe_events.h"
#include "win32/lookup.h"

Json probe_popups(const ProbeOptions& o) {
    if (!o.self_test && find_processes(o.exe_name).empty()) return not_running_result(o.exe_name);
    if (o.lines == EventLines::text) platform::write_stderr(waiting_line(o.seconds));
    if (o.self_test) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::this_thread::sleep_for(std::chrono::seconds(o.seconds));
    return probe_summary(Json::array(), o.self_test, o.seconds);
}
