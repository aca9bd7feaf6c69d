// parse_cursor on arbitrary text, and the cursor file reader on arbitrary
// file contents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "feed/cursor.h"
#include "feed/cursor_file.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = [] {
        const std::string f =
            platform::join_path(platform::temp_folder(), "vimlo-fuzz-cursor-" + std::to_string(platform::process_id()));
        platform::create_folders(f);
        return f;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto c = parse_cursor(text)) {
        // The written form reads back as the same cursor.
        auto back = parse_cursor(format_cursor(*c));
        if (!back || format_cursor(*back) != format_cursor(*c)) std::abort();
    }
    platform::write_file_synced(cursor_file_path(folder), text);
    const Json map = load_cursor_map(folder);
    if (!map.is_object()) std::abort();
    for (const auto& [name, value] : map.items()) (void)stored_cursor(map, name);
    (void)stored_cursor(map, "default");
    return 0;
}
