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

// One candidate; see candidate_json for the members.
struct ScheduleCandidate {
    std::string title;
    std::optional<std::string> start_hint;
    std::optional<std::string> location_hint;
    std::string room;
    std::string sender;
    std::optional<std::string> sent_at;
    std::string evidence;
    double confidence = 0;
    const char* kind = "todo";
};

// The candidate for one message, or none when the rules skip it. Relative
// expressions are resolved against sent_at when it reads as a valid time,
// else against now. Invalid UTF-8 in the body reads as U+FFFD.
std::optional<ScheduleCandidate> schedule_candidate(ScheduleMessage message, const CivilTime& now);

// The de-duplication key: room title, start hint ("None" when null) and the
// first 40 characters of the evidence.
std::string candidate_key(const ScheduleCandidate& candidate);

// The candidate as its JSON object, members in output order.
Json candidate_json(const ScheduleCandidate& candidate);
