#pragma once
// The probe's one process-wide record: window-event callbacks carry no
// context, so they find the running probe here, under its mutex.
#include <chrono>
#include <mutex>
#include <set>

#include "popups/probe.h"
#include "win32/lookup.h"

struct ProbeState {
    bool active = false;
    Json events = Json::array();
    std::chrono::steady_clock::time_point start{};
    std::set<ProcessId> targets;
    bool show_text = false;
    bool json_output = false;
};

// The record and the mutex that guards it. Recursive because a callback
// that ends up pumping messages may be entered again on the same thread.
ProbeState& probe_state();
std::recursive_mutex& probe_state_mutex();
