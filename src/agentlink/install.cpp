/*
 * Installs the running program's bytes as bin/vimlo-agent.exe under the data folder and,
 * optionally, appends that bin folder to the user PATH. install_program creates the folder and
 * calls replace_installed_file with the platform rename. It then sweeps retired copies left by
 * earlier runs, updates PATH, and builds the result object that render_install_text turns into two
 * lines. Replacement goes through a staging file and a timestamped retired name: an existing copy
 * is moved aside before the new one takes its name, and it is moved back if that rename fails.
 */
#include "agentlink/install.h"

#include <chrono>

#include "agentlink/user_path.h"
#include "platform/platform.h"
#include "util/members.h"

namespace {

const char* const k_installed_name = "vimlo-agent.exe";
const char* const k_retired_prefix = "vimlo-agent.old-";

// Whole seconds since the epoch, clamped to 0 for a clock set before it; for example, 1000 seconds
// gives vimlo-agent.old-1000.exe.
std::string retired_name() {
    const auto secs =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return k_retired_prefix + std::to_string(secs < 0 ? 0 : secs) + ".exe";
}

// Deletes each file whose name starts with the retired prefix and ignores failures, so a copy
// still in use stays for a later sweep; an unreadable folder is skipped.
void remove_retired_files(const std::string& bin) {
    auto names = platform::list_folder(bin);
    if (!names) return;
    for (const auto& name : *names)
        if (name.starts_with(k_retired_prefix)) platform::remove_file(platform::join_path(bin, name));
}

// Appends the bin folder to the user PATH; whether it was added.
Result<bool> add_to_user_path(const std::string& bin) {
    auto current = read_user_path();
    if (!current) return Error{current.error()};
    // Returns false without writing when the folder is already present, or when this system's PATH
    // is read-only.
    if (path_contains(current->text, bin) || !user_path_writable()) return false;
    std::string old = current->text;
    while (!old.empty() && old.back() == ';') old.pop_back();
    const std::string value = old.empty() ? bin : old + ";" + bin;
    // Keeps REG_EXPAND_SZ when the stored value had that type or the PATH was empty or missing;
    // otherwise writes REG_SZ.
    auto written = write_user_path(value, current->expand || current->text.empty());
    if (!written) return Error{written.error()};
    broadcast_environment_change();
    return true;
}

bool bin_on_user_path(const std::string& bin) {
    auto current = read_user_path();
    return current && path_contains(current->text, bin);
}

}  // namespace

Result<bool> replace_installed_file(const std::string& bin, std::string_view exe_bytes, const RenameFn& rename) {
    const std::string installed = platform::join_path(bin, k_installed_name);
    // When the installed bytes are already identical, nothing is written and the result is false.
    if (auto existing = platform::read_file(installed); existing && *existing == exe_bytes) return false;

    const std::string staging = installed + ".new";
    if (auto s = platform::write_file_synced(staging, exe_bytes); !s) return Error{s.error()};
    if (auto s = platform::make_executable(staging); !s) return Error{s.error()};

    std::string retired;
    // Only an existing file is moved aside. The later steps use an empty retired name to know
    // there is no copy to restore or delete.
    if (platform::file_info(installed).exists) {
        retired = platform::join_path(bin, retired_name());
        if (auto s = rename(installed, retired); !s) return Error{"기존 파일 교체 실패: " + s.error()};
    }
    // The outcome of the restoring rename is ignored; the error returned is always the one from
    // the final rename.
    if (auto s = rename(staging, installed); !s) {
        // Never leave the user without a working program: the old copy
        // goes back under its name.
        if (!retired.empty()) rename(retired, installed);
        return Error{s.error()};
    }
    // A running old copy cannot be deleted on Windows; a later install's
    // clean-up removes it.
    if (!retired.empty()) platform::remove_file(retired);
    return true;
}

Result<Json> install_program(const std::string& data_folder, std::string_view exe_bytes, bool add_to_path) {
    const std::string bin = platform::join_path(data_folder, "bin");
    if (auto s = platform::create_folders(bin); !s) return Error{s.error()};
    auto copied = replace_installed_file(bin, exe_bytes, platform::rename_replace);
    if (!copied) return Error{copied.error()};
    remove_retired_files(bin);

    bool path_added = false;
    if (add_to_path) {
        auto added = add_to_user_path(bin);
        if (!added) return Error{added.error()};
        path_added = *added;
    }
    Json result = Json::object();
    result["ok"] = true;
    result["path"] = platform::join_path(bin, k_installed_name);
    result["copied"] = *copied;
    result["path_added"] = path_added;
    // Counts as on PATH when just added; otherwise PATH is read again to check.
    result["on_path"] = path_added || bin_on_user_path(bin);
    result["hint"] = "새로 연 터미널에서 vimlo-agent status 로 확인하세요.";
    return result;
}

// flag reads a missing member, a non-boolean member or a non-object result as false; path_added
// takes precedence over on_path.
std::string render_install_text(const Json& result) {
    const auto flag = [&](const char* name) {
        if (!result.is_object()) return false;
        const auto it = result.find(name);
        return it != result.end() && it->is_boolean() && it->get<bool>();
    };
    const char* path_line = flag("path_added") ? "추가함 — 새 터미널부터 적용" : flag("on_path") ? "이미 있음" : "추가 안 함";
    return "설치: " + string_member(result, "path") + "\n" + "PATH: " + path_line + "\n";
}
