#include "platform/win32_shim.h"

#include <memory>
#include <thread>
#include <type_traits>

#include "platform/platform.h"
#include "popups/probe_events.h"
#include "popups/probe_state.h"

namespace {

constexpr std::size_t k_max_children = 20;

const char* event_kind(DWORD event) {
    switch (event) {
        case EVENT_OBJECT_CREATE: return "create";
        case EVENT_OBJECT_SHOW: return "show";
        case EVENT_OBJECT_NAMECHANGE: return "title";
        default: return nullptr;
    }
}

WindowFacts read_window(HWND hwnd) {
    const auto handle = reinterpret_cast<WindowHandle>(hwnd);
    WindowFacts f;
    f.hwnd = handle;
    f.class_name = window_class(handle);
    f.title = window_text(handle);
    RECT r{};
    if (GetWindowRect(hwnd, &r)) {
        f.left = r.left;
        f.top = r.top;
        f.width = static_cast<std::int64_t>(r.right) - r.left;
        f.height = static_cast<std::int64_t>(r.bottom) - r.top;
    }
    f.visible = IsWindowVisible(hwnd) != FALSE;
    f.ex_style = static_cast<std::uint32_t>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    auto children = child_windows(handle);
    if (children.size() > k_max_children) children.resize(k_max_children);
    for (const WindowHandle c : children) f.children.push_back({window_class(c), window_text(c)});
    return f;
}

// Owns a window-event hook.
class EventHook {
public:
    EventHook(DWORD first, DWORD last, WINEVENTPROC proc, DWORD flags)
        : hook_(SetWinEventHook(first, last, nullptr, proc, 0, 0, flags)) {}
    ~EventHook() {
        if (hook_) UnhookWinEvent(hook_);
    }
    EventHook(const EventHook&) = delete;
    EventHook& operator=(const EventHook&) = delete;

private:
    HWINEVENTHOOK hook_;
};

struct WindowDestroyer {
    void operator()(HWND h) const { DestroyWindow(h); }
};
// Owns the self-test window.
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

HWND create_self_test_window() {
    HWND h = CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, L"STATIC", L"vimlo-agent self-test", WS_POPUP,
                             -32000, -32000, 10, 10, nullptr, nullptr, nullptr, nullptr);
    if (h) ShowWindow(h, SW_SHOWNOACTIVATE);
    return h;
}

void refresh_targets(const std::string& exe_name) {
    const std::lock_guard lock(probe_state_mutex());
    ProbeState& st = probe_state();
    if (!st.active) return;
    for (const ProcessId id : find_processes(exe_name)) st.targets.insert(id);
}

}  // namespace

// The window-event callback; runs on the probe's thread inside GetMessageW.
void CALLBACK on_win_event(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object_id, LONG child_id, DWORD, DWORD) {
    if (object_id != OBJID_WINDOW || child_id != CHILDID_SELF || !hwnd) return;
    if (GetAncestor(hwnd, GA_ROOT) != hwnd) return;
    const std::lock_guard lock(probe_state_mutex());
    ProbeState& st = probe_state();
    if (!st.active) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (st.targets.empty() || !st.targets.contains(pid)) return;
    const char* kind = event_kind(event);
    if (!kind) return;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - st.start;
    Json e = build_window_event(read_window(hwnd), kind, elapsed.count(), st.show_text);
    platform::write_stdout(event_line(e, st.json_output ? EventLines::json : EventLines::text, st.show_text));
    platform::flush_stdout();
    st.events.push_back(std::move(e));
}

Json probe_popups(const ProbeOptions& o) {
    std::set<ProcessId> targets;
    if (o.self_test) {
        targets.insert(GetCurrentProcessId());
    } else {
        const auto found = find_processes(o.exe_name);
        if (found.empty()) return not_running_result(o.exe_name);
        targets.insert(found.begin(), found.end());
    }
    const auto start = std::chrono::steady_clock::now();
    {
        const std::lock_guard lock(probe_state_mutex());
        probe_state() = ProbeState{true, Json::array(), start, targets, o.show_text, o.lines == EventLines::json};
    }
    {
        OwnedWindow self_test_window;  // declared first: it goes after the hooks
        const DWORD flags = WINEVENT_OUTOFCONTEXT | (o.self_test ? 0 : WINEVENT_SKIPOWNPROCESS);
        const EventHook range_hook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, on_win_event, flags);
        const EventHook title_hook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, on_win_event, flags);
        if (o.lines == EventLines::text) platform::write_stderr(waiting_line(o.seconds));

        if (o.self_test) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            self_test_window.reset(create_self_test_window());
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.seconds);
        // A thread timer wakes GetMessageW at least twice a second, so the
        // deadline is noticed even when no window event comes.
        SetTimer(nullptr, 0, 500, nullptr);
        MSG msg{};
        while (std::chrono::steady_clock::now() < deadline && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
            if (!o.self_test) refresh_targets(o.exe_name);
        }
    }  // hooks removed, self-test window destroyed
    Json events;
    {
        const std::lock_guard lock(probe_state_mutex());
        events = std::move(probe_state().events);
        probe_state().events = Json::array();
        probe_state().active = false;
    }
    return probe_summary(events, o.self_test, o.seconds);
}
