// cotejotabs-launcher.exe: what the Start-menu shortcut runs. The program keeps its settings
// and its last summary in its current folder and shows the help text from there, so it must
// not run in the installation folder: this starts it in %LOCALAPPDATA%\cotejotabs, copying the
// help text there the first time (a copy the user edited is kept), and waits for it.
#include <windows.h>

#include <string>

namespace {

std::wstring own_folder() {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(n);
    return path.substr(0, path.find_last_of(L"\\/"));
}

int fail(const wchar_t* what) {
    MessageBoxW(nullptr, what, L"cotejotabs", MB_OK | MB_ICONSTOP);
    return 1;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    std::wstring base(32768, L'\0');
    const DWORD n =
        GetEnvironmentVariableW(L"LOCALAPPDATA", base.data(), static_cast<DWORD>(base.size()));
    if (n == 0 || n >= base.size())
        return fail(L"LOCALAPPDATA is not set.");
    base.resize(n);
    const std::wstring folder = base + L"\\cotejotabs";
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return fail(L"The folder %LOCALAPPDATA%\\cotejotabs cannot be created.");

    const std::wstring here = own_folder();
    const std::wstring help = folder + L"\\ayuda.txt";
    if (CopyFileW((here + L"\\ayuda.txt").c_str(), help.c_str(), TRUE)) {
        const DWORD attributes = GetFileAttributesW(help.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES)
            SetFileAttributesW(help.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }

    const std::wstring program = here + L"\\cotejotabs.exe";
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process))
        return fail(L"cotejotabs.exe cannot be started.");
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}
