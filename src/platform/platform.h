#pragma once
// Every operating-system call of the program goes through this header. Text
// and paths are UTF-8; the Win32 implementation converts at the boundary.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/result.h"

namespace platform {

// Once at start: binary standard streams (Windows), a closed pipe reported
// as a write error instead of a signal (POSIX).
void init_process();

// The arguments after the program name as UTF-8; an error text when one is
// not valid Unicode.
Result<std::vector<std::string>> command_line_arguments(int argc, char** argv);

// Absent when the variable is not set (set-but-empty is present and empty).
std::optional<std::string> env_var(const std::string& name);
// Sets (or, with no value, removes) a variable of this process.
void set_env_var(const std::string& name, const std::optional<std::string>& value);

// The user's temporary folder, without a trailing separator.
std::string temp_folder();
std::optional<std::string> current_folder();
Result<std::string> executable_path();

char path_separator();
bool is_absolute_path(std::string_view path);
std::string join_path(std::string_view folder, std::string_view name);

struct FileInfo {
    bool exists = false;
    bool is_folder = false;
    std::uint64_t size = 0;
};
FileInfo file_info(const std::string& path);

Result<std::string> read_file(const std::string& path);
// Creates or truncates, writes everything and flushes it to the disk.
Status write_file_synced(const std::string& path, std::string_view bytes);
// Replaces the destination atomically (write-through on Windows).
Status rename_replace(const std::string& from, const std::string& to);
Status copy_file(const std::string& from, const std::string& to);
Status remove_file(const std::string& path);
// Marks a file as a program the user may run (POSIX mode 0755; nothing to
// do on Windows).
Status make_executable(const std::string& path);
Status create_folders(const std::string& path);
// Removes a folder with everything in it.
Status remove_tree(const std::string& path);
// Entry names, without "." and "..".
Result<std::vector<std::string>> list_folder(const std::string& path);

// An exclusive advisory lock on a file, created if missing; released by the
// destructor and by the system when the process ends.
class FileLock {
public:
    FileLock() = default;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
    static Result<FileLock> acquire(const std::string& path);

private:
    std::intptr_t handle_ = -1;
};

std::int64_t process_id();

struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime local_now();

// Standard streams. A console gets UTF-16; files and pipes get the bytes.
bool write_stdout(std::string_view text);
bool flush_stdout();
bool write_stderr(std::string_view text);

enum class ReadStatus { ok, eof, error };
// Appends the next chunk of standard input (UTF-8) to out.
ReadStatus read_stdin(std::string& out);

// The operating system's description of the last error, or of code.
std::string last_error_text();

}  // namespace platform
