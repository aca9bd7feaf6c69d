#include "schedule/regex.h"

#include <pcre2.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void pattern_fault(const char* what, int error) {
    PCRE2_UCHAR message[256] = {};
    if (error) pcre2_get_error_message(error, message, sizeof message);
    std::fprintf(stderr, "pattern fault: %s %s\n", what, reinterpret_cast<const char*>(message));
    std::abort();
}

struct MatchDataFree {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// One match block per thread, large enough for every pattern, so a search
// allocates nothing.
pcre2_match_data* thread_match_data() {
    thread_local std::unique_ptr<pcre2_match_data, MatchDataFree> data(
        pcre2_match_data_create(RegexMatch::max_groups + 1, nullptr));
    return data.get();
}

}  // namespace

void Regex::CodeFree::operator()(pcre2_code* code) const { pcre2_code_free(code); }

Regex::Regex(const char* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error,
                              &offset, nullptr));
    // The patterns are fixed texts of the program: failing here is a build fault.
    if (!code_) pattern_fault(pattern, error);
    std::uint32_t groups = 0;
    pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groups);
    if (groups > RegexMatch::max_groups) pattern_fault(pattern, 0);
    // Without JIT support (or memory for it) the interpreter gives the same
    // matches, only slower.
    jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
}

std::optional<RegexMatch> Regex::search(std::string_view subject) const {
    pcre2_match_data* data = thread_match_data();
    if (!data) return std::nullopt;
    // An empty view may carry no pointer; PCRE2 wants one.
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? "" : subject.data());
    const int rc = pcre2_match(code_.get(), text, subject.size(), 0, PCRE2_NO_UTF_CHECK, data, nullptr);
    if (rc <= 0) return std::nullopt;
    RegexMatch match(*this, subject);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    match.groups_ = static_cast<std::size_t>(rc);
    for (std::size_t i = 0; i < 2 * match.groups_; ++i) match.spans_[i] = ov[i];
    return match;
}

std::optional<std::string_view> RegexMatch::group(const char* name) const {
    const int number = pcre2_substring_number_from_name(regex_->code_.get(), reinterpret_cast<PCRE2_SPTR>(name));
    // Groups at or after rc did not take part.
    if (number < 0 || static_cast<std::size_t>(number) >= groups_) return std::nullopt;
    const std::size_t b = spans_[2 * number], e = spans_[2 * number + 1];
    if (b == PCRE2_UNSET || e == PCRE2_UNSET) return std::nullopt;
    return subject_.substr(b, e - b);
}
