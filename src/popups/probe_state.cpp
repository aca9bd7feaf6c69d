#include "popups/probe_state.h"

ProbeState& probe_state() {
    static ProbeState state;
    return state;
}

std::mutex& probe_state_mutex() {
    static std::mutex m;
    return m;
}
