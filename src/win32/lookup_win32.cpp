/*
 * Implements process and window lookup with Win32 calls. Processes come from a Toolhelp snapshot,
 * with each executable name narrowed to UTF-8 before matching. Window text and class names are
 * read into fixed UTF-16 buffers and narrowed. Child windows are gathered by an enumeration
 * callback that appends to a vector. Handles travel as integers and are cast back with as_hwnd.
 */
#include "platform/win32_shim.h"
// windows.h first: tlhelp32.h depends on it.
#include <tlhelp32.h>

#include "win32/lookup.h"

namespace {

HWND as_hwnd(WindowHandle w) { return reinterpret_cast<HWND>(w); }

// param carries the address of the caller's vector. Returning TRUE keeps the enumeration going, so
// every descendant is appended.
BOOL CALLBACK collect_child(HWND hwnd, LPARAM param) {
    reinterpret_cast<std::vector<WindowHandle>*>(param)->push_back(reinterpret_cast<WindowHandle>(hwnd));
    return TRUE;
}

}  // namespace

std::vector<ProcessId> find_processes(std::string_view exe_name) {
    std::vector<ProcessId> ids;
    win::Handle snap(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snap.valid()) return ids;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    // dwSize must be set before the first call. A snapshot with no first entry gives an empty
    // result.
    if (!Process32FirstW(snap.get(), &entry)) return ids;
    do {
        // szExeFile is a MAX_PATH array, so wcsnlen stops at its end even when no terminator is
        // present.
        const std::wstring_view file(entry.szExeFile, wcsnlen(entry.szExeFile, MAX_PATH));
        if (executable_name_matches(win::narrow(file), exe_name)) ids.push_back(entry.th32ProcessID);
    } while (Process32NextW(snap.get(), &entry));
    return ids;
}

std::string window_text(WindowHandle window) {
    wchar_t buf[512] = {};
    // A 512-unit buffer holds at most 511 units plus the terminator. n is the count copied, and it
    // is 0 when there is no text or the call fails.
    const int n = GetWindowTextW(as_hwnd(window), buf, 512);
    return n > 0 ? win::narrow(std::wstring_view(buf, static_cast<std::size_t>(n))) : std::string();
}

std::string window_class(WindowHandle window) {
    wchar_t buf[256] = {};
    const int n = GetClassNameW(as_hwnd(window), buf, 256);
    return n > 0 ? win::narrow(std::wstring_view(buf, static_cast<std::size_t>(n))) : std::string();
}

std::vector<WindowHandle> child_windows(WindowHandle window) {
    std::vector<WindowHandle> out;
    // A zero handle is skipped, because EnumChildWindows with a null parent enumerates the
    // top-level windows instead.
    if (window != 0) EnumChildWindows(as_hwnd(window), collect_child, reinterpret_cast<LPARAM>(&out));
    return out;
}

std::optional<WindowHandle> find_top_window(std::string_view title) {
    // With a null parent and null child-after, only top-level windows are searched. A null class
    // matches any class, so the title alone decides.
    const HWND h = FindWindowExW(nullptr, nullptr, nullptr, win::widen(title).c_str());
    if (!h) return std::nullopt;
    return reinterpret_cast<WindowHandle>(h);
}

bool window_visible(WindowHandle window) { return window != 0 && IsWindowVisible(as_hwnd(window)); }
