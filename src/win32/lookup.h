#pragma once
// Finding processes by executable name and reading other programs' windows.
// Nothing here fails: every problem gives an empty result. On systems
// without Win32 windows the window operations always answer empty.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using ProcessId = std::uint32_t;
// A window handle carried as an integer so that callers need no Win32 header.
using WindowHandle = std::uintptr_t;

// True when found has the same byte length as wanted and the bytes are equal
// once ASCII capitals are folded; other letters compare exactly.
bool executable_name_matches(std::string_view found, std::string_view wanted);

// Ids of the running processes whose executable file name matches, in the
// order the system lists them.
std::vector<ProcessId> find_processes(std::string_view exe_name);
bool process_running(std::string_view exe_name);

// The window's text (at most 511 UTF-16 units before conversion).
std::string window_text(WindowHandle window);
// The window's class name (at most 255 UTF-16 units before conversion).
std::string window_class(WindowHandle window);
// All descendants: children, their children and so on, in enumeration order.
std::vector<WindowHandle> child_windows(WindowHandle window);

// The first top-level window whose title is exactly title.
std::optional<WindowHandle> find_top_window(std::string_view title);
bool window_visible(WindowHandle window);
