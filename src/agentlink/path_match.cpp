/*
 * Decides whether a folder already appears in PATH text. It compares each entry with the folder in
 * one normalised form: expand_env_references first, then trimming, stripping trailing backslashes
 * and lower-casing.
 */
#include "agentlink/user_path.h"
#include "platform/platform.h"
#include "util/utf8.h"

namespace {

std::string normalise(const std::string& text) {
    std::string s = trim_unicode(expand_env_references(text));
    while (!s.empty() && s.back() == '\\') s.pop_back();
    return lower_unicode(s);
}

}  // namespace

// Each pair of % signs is consumed as one reference. An unset or empty name is copied back as
// written, and an unpaired % ends the scan with the rest copied verbatim: "%X%\bin%" with X set to
// "C:" gives "C:\bin%".
std::string expand_env_references(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto open = text.find('%', i);
        if (open == std::string::npos) break;
        const auto close = text.find('%', open + 1);
        if (close == std::string::npos) break;
        out.append(text, i, open - i);
        const std::string name = text.substr(open + 1, close - open - 1);
        const auto value = name.empty() ? std::nullopt : platform::env_var(name);
        out += value ? *value : "%" + name + "%";
        i = close + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

bool path_contains(const std::string& path_text, const std::string& folder) {
    const std::string want = normalise(folder);
    std::size_t start = 0;
    for (;;) {
        const auto end = path_text.find(';', start);
        const std::string entry = path_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Entries that trim to nothing are skipped, so ";;" never matches an empty folder.
        if (!trim_unicode(entry).empty() && normalise(entry) == want) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}
