#include "popups/probe_state.h"

ProbeState& probe_state() {
    static ProbeState state;
    return state;
}

std::recursive_mutex& probe_state_mutex() {
    static std::recursive_mutex m;
    return m;
}
