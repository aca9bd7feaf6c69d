#pragma once
// The popup probe: watches the new top-level windows of the messenger's
// processes (or, in self-test, of a window it makes itself) for a while,
// prints one line per window event and returns a summary with a verdict.
#include <cstdint>
#include <string>

#include "util/json.h"

enum class EventLines { text, json };

struct ProbeOptions {
    std::string exe_name = "VimloTalk.exe";
    std::int64_t seconds = 120;  // already clamped to 1..3600
    bool show_text = false;
    bool self_test = false;
    EventLines lines = EventLines::text;
};

// The summary object, or the "not_running" failure result when no process
// has the executable name (outside self-test; no hooks are installed then).
Json probe_popups(const ProbeOptions& options);

// "— 이벤트 N개 · 창 종류 {...} · 판정: ..." for a summary object.
std::string render_probe_text(const Json& summary);
