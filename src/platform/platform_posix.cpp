/*
 * Implements the platform interface on POSIX with direct system calls. Paths are used as given, Fd
 * closes descriptors on scope exit, and failures become Error values carrying strerror text. File
 * writes go through write_file_synced, so copy_file fsyncs its output, and rename_replace also
 * syncs the folder. remove_tree recurses through list_folder. Standard output is written
 * unbuffered, so flush_stdout has nothing to do.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/platform.h"
#include "util/utf8.h"

namespace platform {
namespace {

Error errno_error(int code) { return Error{std::strerror(code)}; }

// Owns one descriptor. release hands it over so the destructor no longer closes it;
// write_file_synced uses this to check close's result, and FileLock::acquire uses it to keep the
// descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may accept fewer bytes than asked, so the loop continues with the rest, and
        // retries on EINTR.
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

// With SIGPIPE ignored, a write to a closed pipe fails with EPIPE. write_stdout then returns
// false, which ends the session loop.
void init_process() { ::signal(SIGPIPE, SIG_IGN); }

Result<std::vector<std::string>> command_line_arguments(int argc, char** argv) {
    std::vector<std::string> args;
    // Arguments are taken as bytes without a UTF-8 check, so this never returns an error.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
}

std::optional<std::string> env_var(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

void set_env_var(const std::string& name, const std::optional<std::string>& value) {
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
}

std::string temp_folder() {
    std::string t = env_var("TMPDIR").value_or("");
    if (t.empty()) t = "/tmp";
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return t;
}

std::optional<std::string> current_folder() {
    std::string buf(PATH_MAX, '\0');
    if (!::getcwd(buf.data(), buf.size())) return std::nullopt;
    // getcwd writes a NUL-terminated string into the PATH_MAX buffer; strlen cuts off the unused
    // rest.
    buf.resize(std::strlen(buf.c_str()));
    return buf;
}

Result<std::string> executable_path() {
    std::string buf(PATH_MAX, '\0');
    // readlink adds no NUL, so the returned count sizes the result.
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return errno_error(errno);
    buf.resize(static_cast<std::size_t>(n));
    return buf;
}

char path_separator() { return '/'; }

bool is_absolute_path(std::string_view path) { return !path.empty() && path[0] == '/'; }

std::string join_path(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // No separator is added after an empty folder or one already ending in '/'; join_path("/tmp",
    // "x") is "/tmp/x" and join_path("", "x") is "x".
    if (!out.empty() && out.back() != '/') out += '/';
    out += name;
    return out;
}

FileInfo file_info(const std::string& path) {
    struct stat st {};
    // A failed stat, for any reason, reads as not existing; stat follows symbolic links.
    if (::stat(path.c_str(), &st) != 0) return {};
    return FileInfo{true, S_ISDIR(st.st_mode), static_cast<std::uint64_t>(st.st_size)};
}

Result<std::string> read_file(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errno_error(errno);
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno_error(errno);
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    return data;
}

Status write_file_synced(const std::string& path, std::string_view bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) return errno_error(errno);
    if (!write_all(fd.get(), bytes)) return errno_error(errno);
    if (::fsync(fd.get()) != 0) return errno_error(errno);
    if (::close(fd.release()) != 0) return errno_error(errno);
    return success();
}

Status rename_replace(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return errno_error(errno);
    // Make the new directory entry itself durable.
    const auto slash = to.find_last_of('/');
    // Example: "a/b" syncs "a", "/b" syncs "/", and "b" syncs "."; if the folder cannot be opened
    // or synced, the rename still succeeds.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
    return success();
}

Status copy_file(const std::string& from, const std::string& to) {
    // The whole source is read into memory, then written and fsynced.
    auto data = read_file(from);
    if (!data) return Error{data.error()};
    return write_file_synced(to, *data);
}

Status remove_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return errno_error(errno);
    return success();
}

Status make_executable(const std::string& path) {
    if (::chmod(path.c_str(), 0755) != 0) return errno_error(errno);
    return success();
}

Status create_folders(const std::string& path) {
    if (path.empty()) return Error{std::strerror(ENOENT)};
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Each prefix ending before a '/' is created in turn; for "/tmp/a/b" that is "/tmp",
        // "/tmp/a", then "/tmp/a/b". Existing parts are accepted, and the final check fails if the
        // path is a file.
        pos = path.find('/', pos + 1);
        const std::string part = path.substr(0, pos);
        if (part.empty()) continue;
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return errno_error(errno);
    }
    if (!file_info(path).is_folder) return errno_error(ENOTDIR);
    return success();
}

Result<std::vector<std::string>> list_folder(const std::string& path) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return errno_error(errno);
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

Status remove_tree(const std::string& path) {
    struct stat st {};
    // lstat keeps a symbolic link to a folder from being followed: the link itself is unlinked,
    // not the folder it points to.
    if (::lstat(path.c_str(), &st) != 0) return errno_error(errno);
    if (S_ISDIR(st.st_mode)) {
        auto names = list_folder(path);
        if (!names) return Error{names.error()};
        for (const auto& n : *names) {
            auto s = remove_tree(join_path(path, n));
            // The first failure stops the removal and leaves the remaining entries in place.
            if (!s) return s;
        }
        if (::rmdir(path.c_str()) != 0) return errno_error(errno);
        return success();
    }
    return remove_file(path);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (handle_ >= 0) ::close(static_cast<int>(handle_));
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

Result<FileLock> FileLock::acquire(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) return errno_error(errno);
    // LOCK_EX without LOCK_NB waits until no other process holds the lock; only an interrupted
    // wait is retried.
    while (::flock(fd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) return errno_error(errno);
    }
    FileLock lock;
    lock.handle_ = fd.release();
    return lock;
}

std::int64_t process_id() { return static_cast<std::int64_t>(::getpid()); }

LocalTime local_now() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    ::localtime_r(&now, &tm);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

bool write_stdout(std::string_view text) { return write_all(STDOUT_FILENO, text); }
bool flush_stdout() { return true; }  // writes are unbuffered
bool write_stderr(std::string_view text) { return write_all(STDERR_FILENO, text); }

ReadStatus read_stdin(std::string& out) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // An interrupted read is retried; a successful read appends at most 64 KiB and returns at
        // once, without waiting for a full line.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadStatus::error;
        if (n == 0) return ReadStatus::eof;
        out.append(buf, static_cast<std::size_t>(n));
        return ReadStatus::ok;
    }
}

std::string last_error_text() { return std::strerror(errno); }

}  // namespace platform
