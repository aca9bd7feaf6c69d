// Stand-in: processes come from /proc; there are no Win32 windows.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "win32/lookup.h"

namespace {

// Accepts only names made entirely of ASCII digits, which is how /proc names process folders, so
// entries such as "self" or "12a" give nothing. Values above 32 bits are rejected so that the cast
// to ProcessId cannot wrap.
std::optional<ProcessId> pid_of(const char* name) {
    if (!*name) return std::nullopt;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return std::nullopt;
    const unsigned long v = std::strtoul(name, nullptr, 10);
    if (v > 0xFFFFFFFFul) return std::nullopt;
    return static_cast<ProcessId>(v);
}

// The file name of the process's executable; empty when it cannot be read
// (another user's process, a kernel thread).
std::string executable_file_name(ProcessId pid) {
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    char buf[4096];
    // readlink adds no terminating zero, so the target string is built from the returned length n;
    // 0 or -1 means the link could not be read.
    const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf);
    if (n <= 0) return {};
    std::string target(buf, static_cast<std::size_t>(n));
    // A replaced or removed executable shows with this suffix.
    const std::string deleted = " (deleted)";
    // The length check keeps a target that is only the suffix. Example: "/usr/bin/app (deleted)"
    // becomes "/usr/bin/app", then "app" after the last slash.
    if (target.size() > deleted.size() && target.ends_with(deleted)) target.resize(target.size() - deleted.size());
    const auto slash = target.find_last_of('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

}  // namespace

// Every numeric /proc entry is collected and sorted first, so ids come out in ascending order
// rather than readdir order. Processes whose executable cannot be read give an empty name and are
// skipped. The unique_ptr closes the directory on each return path.
std::vector<ProcessId> find_processes(std::string_view exe_name) {
    std::vector<ProcessId> pids;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("/proc"), ::closedir);
    if (!dir) return {};
    while (const dirent* e = ::readdir(dir.get()))
        if (auto pid = pid_of(e->d_name)) pids.push_back(*pid);
    std::sort(pids.begin(), pids.end());
    std::vector<ProcessId> ids;
    for (const ProcessId pid : pids)
    {
        const std::string name = executable_file_name(pid);
        if (!name.empty() && executable_name_matches(name, exe_name)) ids.push_back(pid);
    }
    return ids;
}

// With no windows to query, each window function answers empty, and window_visible answers false.
std::string window_text(WindowHandle) { return {}; }
std::string window_class(WindowHandle) { return {}; }
std::vector<WindowHandle> child_windows(WindowHandle) { return {}; }
std::optional<WindowHandle> find_top_window(std::string_view) { return std::nullopt; }
bool window_visible(WindowHandle) { return false; }
