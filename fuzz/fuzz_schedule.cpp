// The schedule extractor on arbitrary message text and sent_at values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "schedule/extract.h"
#include "util/json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first line is sent_at, the rest the body.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto cut = input.find('\n');
    ScheduleMessage m;
    m.sent_at = input.substr(0, cut);
    m.body = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    m.sender = "s";
    m.room = "r";
    const CivilTime now{{2025, 2, 28}, 23, 59, 59};
    if (auto c = schedule_candidate(m, now)) {
        (void)candidate_key(*c);
        (void)json_compact(candidate_json(*c));
    }
    return 0;
}
