#pragma once
// A compiled PCRE2 pattern (8-bit, UTF mode) and the result of one search.
// Patterns are immutable after construction, so one instance may serve many
// searches and threads.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

struct pcre2_real_code_8;

class Regex;

// The offsets of one match; refers to the subject and the pattern, which
// must outlive it.
class RegexMatch {
public:
    // Byte offsets of the whole match in the subject.
    std::size_t begin() const { return spans_[0]; }
    std::size_t end() const { return spans_[1]; }
    std::string_view text() const { return subject_.substr(begin(), end() - begin()); }
    // The text of a named group, or none when the group took no part.
    std::optional<std::string_view> group(const char* name) const;

    static constexpr std::size_t max_groups = 15;

private:
    friend class Regex;
    RegexMatch(const Regex& regex, std::string_view subject) : regex_(&regex), subject_(subject) {}
    const Regex* regex_;
    std::string_view subject_;
    std::size_t groups_ = 0;                        // pairs filled, the whole match included
    std::array<std::size_t, 2 * (max_groups + 1)> spans_{};
};

class Regex {
public:
    // Compiles the pattern in UTF mode (\d and \s stay ASCII) and
    // JIT-compiles it when the platform allows. A pattern that fails to
    // compile, or has more than max_groups groups, is a programming error:
    // it aborts.
    explicit Regex(const char* pattern);

    // The leftmost match in subject, which must be valid UTF-8 (it is not
    // checked again), or none. A matching error such as the match limit
    // counts as no match.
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
