#pragma once
// What the probe records about one window and how it prints it; no Win32
// here, so the forms are the same on every build.
#include <cstdint>
#include <string>
#include <vector>

#include "popups/probe.h"
#include "util/json.h"

// Extended style bits reported by name, in this order.
struct ExFlagName {
    std::uint32_t bit;
    const char* name;
};
inline constexpr ExFlagName EX_FLAG_NAMES[] = {
    {0x00000008u, "topmost"}, {0x00000080u, "toolwindow"}, {0x08000000u, "noactivate"}};

struct ChildFacts {
    std::string class_name;
    std::string text;
};

// What the window queries returned for one window.
struct WindowFacts {
    std::uintptr_t hwnd = 0;
    std::string class_name;
    std::string title;
    std::int64_t left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    std::uint32_t ex_style = 0;
    std::vector<ChildFacts> children;  // the first 20 descendants
};

// Seconds rounded to one decimal, halves away from zero; negative is 0.
double rounded_elapsed(double seconds);

// The WindowEvent object, members in output order; "title" and child
// "text" only with show_text.
Json build_window_event(const WindowFacts& facts, const std::string& kind, double elapsed_seconds, bool show_text);

// The event's line as the probe prints it in the given mode, with "\n".
std::string event_line(const Json& event, EventLines lines, bool show_text);

// The summary object over the recorded events.
Json probe_summary(const Json& events, bool self_test, std::int64_t seconds);

// The failure result when the messenger is not running.
Json not_running_result(const std::string& exe_name);

// The line written to standard error in text mode before waiting.
std::string waiting_line(std::int64_t seconds);
