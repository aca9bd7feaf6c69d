#include "platform/win32_shim.h"
// windows.h first: shellapi.h depends on it.
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace platform {
namespace {

Error last_error() { return Error{win::error_text(GetLastError())}; }

bool is_console(HANDLE h) {
    DWORD mode = 0;
    return h != INVALID_HANDLE_VALUE && h != nullptr && GetConsoleMode(h, &mode);
}

bool write_handle(DWORD which, std::string_view text) {
    HANDLE h = GetStdHandle(which);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return false;
    if (is_console(h)) {
        // A console shows Korean whatever its code page only through UTF-16.
        const std::wstring w = win::widen(text);
        std::size_t done = 0;
        while (done < w.size()) {
            DWORD n = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(w.size() - done, 8192));
            if (!WriteConsoleW(h, w.data() + done, want, &n, nullptr) || n == 0) return false;
            done += n;
        }
        return true;
    }
    while (!text.empty()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 20));
        if (!WriteFile(h, text.data(), want, &n, nullptr) || n == 0) return false;
        text.remove_prefix(n);
    }
    return true;
}

std::string strip_trailing_separators(std::string s) {
    while (s.size() > 3 && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

}  // namespace

void init_process() {
    // Binary streams: "\n" is never written as "\r\n" and input bytes
    // arrive unchanged.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

Result<std::vector<std::string>> command_line_arguments(int, char**) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return last_error();
    std::vector<std::string> args;
    std::optional<Error> bad;
    for (int i = 1; i < argc; ++i) {
        auto a = win::narrow_strict(argv[i]);
        if (!a) {
            bad = Error{"인수가 올바른 유니코드가 아닙니다."};
            break;
        }
        args.push_back(std::move(*a));
    }
    LocalFree(argv);
    if (bad) return *bad;
    return args;
}

std::optional<std::string> env_var(const std::string& name) {
    const std::wstring w = win::widen(name);
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(w.c_str(), nullptr, 0);
    if (n == 0) {
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::string();
    }
    std::wstring buf(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(w.c_str(), buf.data(), n);
    buf.resize(got);
    return win::narrow(buf);
}

void set_env_var(const std::string& name, const std::optional<std::string>& value) {
    SetEnvironmentVariableW(win::widen(name).c_str(), value ? win::widen(*value).c_str() : nullptr);
}

std::string temp_folder() {
    wchar_t buf[MAX_PATH + 2];
    const DWORD n = GetTempPathW(MAX_PATH + 2, buf);
    if (n == 0 || n > MAX_PATH + 1) return "C:\\Windows\\Temp";
    return strip_trailing_separators(win::narrow(std::wstring_view(buf, n)));
}

std::optional<std::string> current_folder() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return std::nullopt;
    std::wstring buf(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, buf.data());
    if (got == 0 || got >= n) return std::nullopt;
    buf.resize(got);
    return win::narrow(buf);
}

Result<std::string> executable_path() {
    std::wstring buf(512, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return last_error();
        if (n < buf.size()) {
            buf.resize(n);
            return win::narrow(buf);
        }
        buf.resize(buf.size() * 2);
    }
}

char path_separator() { return '\\'; }

bool is_absolute_path(std::string_view p) {
    // Rooted paths ("\\server", "\\dir", "/dir") are not joined to the current
    // folder either: joining them would not name the folder the user meant.
    if (!p.empty() && (p[0] == '\\' || p[0] == '/')) return true;
    return p.size() >= 3 && p[1] == ':' && (p[2] == '\\' || p[2] == '/');
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && out.back() != '\\' && out.back() != '/') out += '\\';
    out += name;
    return out;
}

FileInfo file_info(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d{};
    if (!GetFileAttributesExW(win::widen(path).c_str(), GetFileExInfoStandard, &d)) return {};
    return FileInfo{true, (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                    (static_cast<std::uint64_t>(d.nFileSizeHigh) << 32) | d.nFileSizeLow};
}

Result<std::string> read_file(const std::string& path) {
    win::Handle h(CreateFileW(win::widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) return last_error();
    std::string data;
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h.get(), buf, sizeof buf, &n, nullptr)) return last_error();
        if (n == 0) break;
        data.append(buf, n);
    }
    return data;
}

Status write_file_synced(const std::string& path, std::string_view bytes) {
    win::Handle h(CreateFileW(win::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid()) return last_error();
    while (!bytes.empty()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        if (!WriteFile(h.get(), bytes.data(), want, &n, nullptr)) return last_error();
        bytes.remove_prefix(n);
    }
    if (!FlushFileBuffers(h.get())) return last_error();
    return success();
}

Status rename_replace(const std::string& from, const std::string& to) {
    const std::wstring wfrom = win::widen(from), wto = win::widen(to);
    // Windows refuses to replace a file while another process has it open,
    // even only to read it for a moment (another consumer loading its
    // cursor, a virus scanner): wait for that reader, a bounded time.
    DWORD pause_ms = 1, waited_ms = 0;
    while (!MoveFileExW(wfrom.c_str(), wto.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD code = GetLastError();
        const bool held_open = code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION;
        if (!held_open || waited_ms >= 2000) return Error{win::error_text(code)};
        Sleep(pause_ms);
        waited_ms += pause_ms;
        pause_ms = std::min<DWORD>(pause_ms * 2, 50);
    }
    return success();
}

Status copy_file(const std::string& from, const std::string& to) {
    if (!CopyFileW(win::widen(from).c_str(), win::widen(to).c_str(), FALSE)) return last_error();
    return success();
}

Status remove_file(const std::string& path) {
    if (!DeleteFileW(win::widen(path).c_str())) return last_error();
    return success();
}

Status make_executable(const std::string&) { return success(); }

Status create_folders(const std::string& path) {
    if (path.empty()) return Error{win::error_text(ERROR_PATH_NOT_FOUND)};
    const auto info = file_info(path);
    if (info.exists) {
        if (info.is_folder) return success();
        return Error{win::error_text(ERROR_ALREADY_EXISTS)};
    }
    const auto cut = strip_trailing_separators(path).find_last_of("\\/");
    if (cut != std::string::npos && cut > 0) {
        const std::string parent = path.substr(0, cut);
        if (parent.size() > 2 || (parent.size() == 2 && parent[1] != ':')) {
            auto s = create_folders(parent);
            if (!s) return s;
        }
    }
    if (!CreateDirectoryW(win::widen(path).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return last_error();
    return success();
}

Result<std::vector<std::string>> list_folder(const std::string& path) {
    WIN32_FIND_DATAW d{};
    HANDLE h = FindFirstFileW(win::widen(join_path(path, "*")).c_str(), &d);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    std::vector<std::string> names;
    do {
        const std::string name = win::narrow(d.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(h, &d));
    FindClose(h);
    return names;
}

Status remove_tree(const std::string& path) {
    const auto info = file_info(path);
    if (!info.exists) return Error{win::error_text(ERROR_PATH_NOT_FOUND)};
    if (!info.is_folder) return remove_file(path);
    auto names = list_folder(path);
    if (!names) return Error{names.error()};
    for (const auto& n : *names) {
        auto s = remove_tree(join_path(path, n));
        if (!s) return s;
    }
    if (!RemoveDirectoryW(win::widen(path).c_str())) return last_error();
    return success();
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));  // closing releases the lock
}

Result<FileLock> FileLock::acquire(const std::string& path) {
    HANDLE h = CreateFileW(win::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return last_error();
    OVERLAPPED ov{};
    if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov)) {
        Error e = last_error();
        CloseHandle(h);
        return e;
    }
    FileLock lock;
    lock.handle_ = reinterpret_cast<std::intptr_t>(h);
    return lock;
}

std::int64_t process_id() { return static_cast<std::int64_t>(GetCurrentProcessId()); }

LocalTime local_now() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

bool write_stdout(std::string_view text) { return write_handle(STD_OUTPUT_HANDLE, text); }
bool flush_stdout() { return true; }  // WriteFile and WriteConsoleW are unbuffered
bool write_stderr(std::string_view text) { return write_handle(STD_ERROR_HANDLE, text); }

ReadStatus read_stdin(std::string& out) {
    HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return ReadStatus::error;
    if (is_console(h)) {
        // A console delivers UTF-16; a surrogate pair may straddle two reads.
        static std::wstring pending;
        wchar_t buf[4096];
        DWORD n = 0;
        if (!ReadConsoleW(h, buf, 4096, &n, nullptr)) return ReadStatus::error;
        if (n == 0) return ReadStatus::eof;
        pending.append(buf, n);
        // Ctrl+Z at the start of a line ends console input.
        if (pending.size() >= 1 && pending[0] == 0x1A) return ReadStatus::eof;
        std::size_t keep = 0;
        if (!pending.empty() && pending.back() >= 0xD800 && pending.back() <= 0xDBFF) keep = 1;
        auto text = win::narrow_strict(std::wstring_view(pending).substr(0, pending.size() - keep));
        if (!text) return ReadStatus::error;
        out += *text;
        pending.erase(0, pending.size() - keep);
        return ReadStatus::ok;
    }
    char buf[65536];
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr)) {
        return GetLastError() == ERROR_BROKEN_PIPE ? ReadStatus::eof : ReadStatus::error;
    }
    if (n == 0) return ReadStatus::eof;
    out.append(buf, n);
    return ReadStatus::ok;
}

std::string last_error_text() { return win::error_text(GetLastError()); }

}  // namespace platform
