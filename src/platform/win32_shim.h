#pragma once
// The one way Win32 headers are included, and the UTF-8/UTF-16 boundary.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace win {

std::wstring widen(std::string_view utf8);
// Absent when the text holds an unpaired surrogate.
std::optional<std::string> narrow_strict(std::wstring_view wide);
// Unpaired surrogates become U+FFFD.
std::string narrow(std::wstring_view wide);
// FormatMessageW text for code, trailing line break removed.
std::string error_text(DWORD code);

// Owns a HANDLE; closes it on every path.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& o) noexcept : h_(o.h_) { o.h_ = INVALID_HANDLE_VALUE; }
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    void reset() {
        if (valid()) CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE h_;
};

}  // namespace win
