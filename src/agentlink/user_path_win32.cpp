/*
 * Reads and writes the per-user Path value under HKEY_CURRENT_USER\Environment through the wide
 * registry API, then broadcasts WM_SETTINGCHANGE so running programs can pick up the change.
 * RegKey closes the key it opened when it goes out of scope, so every early return releases the
 * key.
 */
#include "agentlink/user_path.h"
#include "platform/win32_shim.h"

namespace {

// Owns an open registry key.
class RegKey {
public:
    RegKey() = default;
    ~RegKey() {
        if (key_) RegCloseKey(key_);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    HKEY* out() { return &key_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

}  // namespace

Result<UserPath> read_user_path() {
    RegKey key;
    LSTATUS rc = RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_READ, key.out());
    if (rc != ERROR_SUCCESS) return Error{win::error_text(static_cast<DWORD>(rc))};
    DWORD type = 0;
    DWORD size = 0;
    rc = RegQueryValueExW(key.get(), L"Path", nullptr, &type, nullptr, &size);
    // A missing value is not an error; it reads as empty text with expand true.
    if (rc == ERROR_FILE_NOT_FOUND) return UserPath{};
    // The value may grow between the two calls; ask again until it fits.
    std::wstring buf;
    // Each attempt sizes the buffer from the last reported byte count plus one spare wchar_t.
    // ERROR_MORE_DATA takes the new size from got and retries; any other failure code leaves the
    // loop.
    while (rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA) {
        buf.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(buf.size() * sizeof(wchar_t));
        rc = RegQueryValueExW(key.get(), L"Path", nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &got);
        if (rc == ERROR_SUCCESS) {
            // got counts bytes, and stored terminators are stripped: 12 bytes holding "abcde" and
            // a NUL give "abcde".
            buf.resize(got / sizeof(wchar_t));
            while (!buf.empty() && buf.back() == L'\0') buf.pop_back();
            return UserPath{win::narrow(buf), type == REG_EXPAND_SZ};
        }
        size = got;
    }
    // The value can vanish between the calls; it then reads as absent, just as in the first check.
    if (rc == ERROR_FILE_NOT_FOUND) return UserPath{};
    return Error{win::error_text(static_cast<DWORD>(rc))};
}

bool user_path_writable() { return true; }

Status write_user_path(const std::string& text, bool expand) {
    RegKey key;
    LSTATUS rc = RegOpenKeyExW(HKEY_CURRENT_USER, L"Environment", 0, KEY_SET_VALUE, key.out());
    if (rc != ERROR_SUCCESS) return Error{win::error_text(static_cast<DWORD>(rc))};
    const std::wstring value = win::widen(text);
    // For example, "C:\a" (4 characters) is written as 10 bytes.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));  // with the NUL
    rc = RegSetValueExW(key.get(), L"Path", 0, expand ? REG_EXPAND_SZ : REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    if (rc != ERROR_SUCCESS) return Error{win::error_text(static_cast<DWORD>(rc))};
    return success();
}

void broadcast_environment_change() {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, &result);
}
