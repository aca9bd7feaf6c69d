#pragma once
// The rules that turn one stored message into a schedule candidate.
#include <optional>
#include <string>

#include "schedule/calendar.h"
#include "util/json.h"

struct ScheduleMessage {
    std::string body;
    std::string sender;
    std::string room;  // the room's title
    std::optional<std::string> sent_at;
};

// The candidate object for one message, or none when the rules skip it.
// Relative expressions are resolved against sent_at when it reads as a valid
// time, else against now.
std::optional<Json> schedule_candidate(const ScheduleMessage& message, const CivilTime& now);

// The de-duplication key: room title, start hint ("None" when null) and the
// first 40 characters of the evidence.
std::string candidate_key(const Json& candidate);
