// The JSON text writers: for any value, each written form parses back to
// the same value, and the command-line form is pure ASCII.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "util/json.h"

namespace {

bool all_finite(const Json& v) {
    if (v.is_number_float()) return std::isfinite(v.get<double>());
    if (v.is_structured())
        for (const auto& e : v)
            if (!all_finite(e)) return false;
    return true;
}

void check_round_trip(const Json& value, const std::string& text) {
    const Json back = json_parse(text);
    if (back != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const Json value = json_parse(input);
    if (value.is_discarded() || !all_finite(value)) return 0;
    const std::string ascii = json_text(value, true);
    for (unsigned char c : ascii)
        if (c >= 0x80) std::abort();
    check_round_trip(value, ascii);
    check_round_trip(value, json_text(value, false));
    check_round_trip(value, json_compact(value));
    check_round_trip(value, json_pretty_utf8(value));
    return 0;
}
