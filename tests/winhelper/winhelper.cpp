// A small Windows program for the end-to-end tests: copied under the
// messenger's or the companion application's file name, it stands in for
// them as a process, as the messenger's main window, or as a source of
// popups for the probe. Prints "ready" once it is in place, then runs for
// the given milliseconds and exits.
//
//   winhelper sleep <ms>
//   winhelper keeper <ms>                 holds the window desktop
//   winhelper window locked|online|plain <ms>
//   winhelper popups <count> <interval_ms> <ms>
//   winhelper lock <file> <ms>            opens the file without sharing
#include "platform/win32_shim.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

const wchar_t k_messenger_title[] = L"\uBE54\uB85C\uD1A1";  // the messenger's main window title

void ready() {
    std::printf("ready\n");
    std::fflush(stdout);
}

// Window creation fails while a Wine desktop process started without a
// display is alive (any program of the prefix using user32 starts one);
// retry until it has gone.
HWND create_retrying(DWORD ex, const wchar_t* cls, const wchar_t* title, DWORD style, int x, int y, int w, int h,
                     HWND parent) {
    for (int i = 0; i < 150; ++i) {
        HWND hwnd = CreateWindowExW(ex, cls, title, style, x, y, w, h, parent, nullptr, GetModuleHandleW(nullptr),
                                    nullptr);
        if (hwnd) return hwnd;
        Sleep(200);
    }
    std::fprintf(stderr, "CreateWindowExW failed: %lu\n", GetLastError());
    std::exit(3);
}

HWND child(HWND parent, const wchar_t* text, bool visible) {
    return create_retrying(0, L"STATIC", text, WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 50, 20, parent);
}

// Pumps messages until ms have passed, running tick every 100 ms.
template <class Tick>
void pump_for(DWORD ms, Tick tick) {
    const ULONGLONG end = GetTickCount64() + ms;
    SetTimer(nullptr, 0, 100, nullptr);
    MSG msg{};
    while (GetTickCount64() < end && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        tick();
    }
}

void pump_for(DWORD ms) {
    pump_for(ms, [] {});
}

int main_window(const std::wstring& state, DWORD ms) {
    HWND main = create_retrying(0, L"STATIC", k_messenger_title, WS_OVERLAPPEDWINDOW, 10, 10, 400, 300, nullptr);
    if (state == L"locked") {
        // The lock view sits two levels down: descendants, not only children.
        HWND online = child(main, L"OnlineMainView_1", true);
        child(online, L"LockModeView_2", true);
    } else if (state == L"online") {
        child(main, L"LockModeView_hidden", false);  // invisible: does not count
        child(child(main, L"Frame", true), L"OnlineMainView_1", true);
    } else {
        child(main, L"Other", true);
    }
    ShowWindow(main, SW_SHOWNOACTIVATE);
    ready();
    pump_for(ms);
    return 0;
}

int popups(int count, DWORD interval, DWORD ms) {
    ready();
    const ULONGLONG start = GetTickCount64();
    int made = 0;
    pump_for(ms, [&] {
        if (made >= count || GetTickCount64() < start + 1000 + static_cast<ULONGLONG>(made) * interval) return;
        HWND p = create_retrying(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"STATIC", L"popup-title", WS_POPUP, 50 + made * 5,
                                 60, 200, 50, nullptr);
        child(p, L"sender: hello", true);
        ShowWindow(p, SW_SHOWNOACTIVATE);
        ++made;
    });
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const auto ms_arg = [&](int i) { return static_cast<DWORD>(std::wcstoul(argv[i], nullptr, 10)); };
    if (mode == L"sleep") {
        ready();
        Sleep(ms_arg(2));
        return 0;
    }
    if (mode == L"keeper") {
        HWND w = create_retrying(0, L"STATIC", L"vimlo-test-keeper", WS_POPUP, 0, 0, 1, 1, nullptr);
        ShowWindow(w, SW_SHOWNOACTIVATE);
        ready();
        pump_for(ms_arg(2));
        return 0;
    }
    if (mode == L"window" && argc >= 4) return main_window(argv[2], ms_arg(3));
    if (mode == L"popups" && argc >= 5) return popups(static_cast<int>(ms_arg(2)), ms_arg(3), ms_arg(4));
    if (mode == L"lock" && argc >= 4) {
        HANDLE h = CreateFileW(argv[2], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 3;
        ready();
        Sleep(ms_arg(3));
        CloseHandle(h);
        return 0;
    }
    return 2;
}
