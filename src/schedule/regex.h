#pragma once
// A compiled PCRE2 pattern (8-bit, UTF mode) and the result of one search.
// Patterns are immutable after construction, so one instance may serve many
// searches; each search owns its own match data.
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

class Regex;

class RegexMatch {
public:
    // Byte offsets of the whole match in the subject.
    std::size_t begin() const;
    std::size_t end() const;
    std::string_view text() const { return subject_.substr(begin(), end() - begin()); }
    // The text of a named group, or none when the group took no part.
    std::optional<std::string_view> group(const char* name) const;

private:
    friend class Regex;
    struct DataFree {
        void operator()(pcre2_real_match_data_8* data) const;
    };
    RegexMatch(const Regex& regex, std::string_view subject, pcre2_real_match_data_8* data)
        : regex_(&regex), subject_(subject), data_(data) {}
    const Regex* regex_;
    std::string_view subject_;
    std::unique_ptr<pcre2_real_match_data_8, DataFree> data_;
};

class Regex {
public:
    // Compiles the pattern in UTF mode (\d and \s stay ASCII) and
    // JIT-compiles it when the platform allows. A pattern that fails to
    // compile is a programming error: it aborts.
    explicit Regex(const char* pattern);

    // The leftmost match in subject (valid UTF-8), or none. A matching
    // error (invalid UTF-8, match limit) counts as no match.
    std::optional<RegexMatch> search(std::string_view subject) const;
    bool matches(std::string_view subject) const { return search(subject).has_value(); }

    bool jit_compiled() const { return jit_; }

private:
    friend class RegexMatch;
    struct CodeFree {
        void operator()(pcre2_real_code_8* code) const;
    };
    std::unique_ptr<pcre2_real_code_8, CodeFree> code_;
    bool jit_ = false;
};
