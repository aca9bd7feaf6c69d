#include "schedule/regex.h"

#include <pcre2.h>

#include <cstdio>
#include <cstdlib>

void Regex::CodeFree::operator()(pcre2_code* code) const { pcre2_code_free(code); }
void RegexMatch::DataFree::operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }

Regex::Regex(const char* pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, PCRE2_UTF, &error,
                              &offset, nullptr));
    if (!code_) {
        // The patterns are fixed texts in the program; this is a build fault.
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        std::fprintf(stderr, "pattern does not compile at %zu: %s\n", static_cast<std::size_t>(offset),
                     reinterpret_cast<const char*>(message));
        std::abort();
    }
    // Without JIT support (or memory for it) the interpreter gives the same
    // matches, only slower.
    jit_ = pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE) == 0;
}

std::optional<RegexMatch> Regex::search(std::string_view subject) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_.get(), nullptr);
    if (!data) return std::nullopt;
    RegexMatch match(*this, subject, data);
    const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data,
                               nullptr);
    if (rc < 0) return std::nullopt;
    return match;
}

std::size_t RegexMatch::begin() const { return pcre2_get_ovector_pointer(data_.get())[0]; }
std::size_t RegexMatch::end() const { return pcre2_get_ovector_pointer(data_.get())[1]; }

std::optional<std::string_view> RegexMatch::group(const char* name) const {
    const int number = pcre2_substring_number_from_name(regex_->code_.get(), reinterpret_cast<PCRE2_SPTR>(name));
    if (number < 0 || static_cast<std::uint32_t>(number) >= pcre2_get_ovector_count(data_.get())) return std::nullopt;
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_.get());
    const PCRE2_SIZE b = ov[2 * number], e = ov[2 * number + 1];
    if (b == PCRE2_UNSET || e == PCRE2_UNSET) return std::nullopt;
    return subject_.substr(b, e - b);
}
