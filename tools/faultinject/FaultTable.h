// The imported functions the hooks see: every fallible platform function
// that PowerkeepMain.exe, Menuglot.dll and PowerkeepSetupAction.dll import.
// One line per function:
//   X(convention, return type, name, (typed parameters), (arguments),
//     failure value, 1 when it sets the last-error code, path)
// The failure value may use `error` (the armed error) and the parameters;
// path is the argument list of FaultPathOf: the path or name the call is
// handed, recorded with the call.
// Functions left out cannot fail (GetCurrentProcess, GetLastError, lstrlenW,
// ...) or are the C run-time's own (see docs/fault-matrix.md).
#pragma once
#include <windows.h>
#include <aclapi.h>
#include <commctrl.h>
#include <msi.h>
#include <msiquery.h>
#include <ntsecapi.h>
#include <sddl.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <cerrno>
#include <cstdlib>

// The platform functions of an x64 build that a 32-bit one only has as macros.
#ifdef _WIN64
#define FAULT_FUNCTIONS_WIN64(X) \
    X(WINAPI, ULONG_PTR, SetClassLongPtrW, (HWND a, int b, LONG_PTR c), (a, b, c), 0, 1, ())
#else
// Expands to nothing, so FAULT_FUNCTIONS can end with this list in both builds and the 32-bit
// table is just one entry shorter.
#define FAULT_FUNCTIONS_WIN64(X)
#endif

// Parameter letters must match those in the arguments, failure value and path, as each entry is
// expanded with them in scope. With armed error 5, RegOpenKeyExW returns 5 itself, so its flag is
// 0; SHGetFolderPathW returns 0x80070005; CreateFileW returns INVALID_HANDLE_VALUE and has flag 1.
// LocalFree fails by returning its own argument. The errno values need their outer parentheses, or
// the comma would split them into two macro arguments. The convention must be the real one, since
// a 32-bit caller relies on it for stack cleanup. Use block comments here: a line comment would
// swallow the continued lines after it.
#define FAULT_FUNCTIONS(X) \
    /* kernel32: handles, files, folders */ \
    X(WINAPI, BOOL, CloseHandle, (HANDLE a), (a), FALSE, 1, ()) \
    X(WINAPI, HANDLE, CreateFileW, (LPCWSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g), (a, b, c, d, e, f, g), INVALID_HANDLE_VALUE, 1, (a)) \
    X(WINAPI, BOOL, ReadFile, (HANDLE a, LPVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e), (a, b, c, d, e), FALSE, 1, ()) \
    X(WINAPI, BOOL, WriteFile, (HANDLE a, LPCVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e), (a, b, c, d, e), FALSE, 1, ()) \
    X(WINAPI, HANDLE, GetStdHandle, (DWORD a), (a), INVALID_HANDLE_VALUE, 1, ()) \
    X(WINAPI, BOOL, DeleteFileW, (LPCWSTR a), (a), FALSE, 1, (a)) \
    X(WINAPI, BOOL, MoveFileA, (LPCSTR a, LPCSTR b), (a, b), FALSE, 1, (a, b)) \
    X(WINAPI, BOOL, MoveFileW, (LPCWSTR a, LPCWSTR b), (a, b), FALSE, 1, (a, b)) \
    X(WINAPI, BOOL, CreateDirectoryW, (LPCWSTR a, LPSECURITY_ATTRIBUTES b), (a, b), FALSE, 1, (a)) \
    X(WINAPI, BOOL, RemoveDirectoryW, (LPCWSTR a), (a), FALSE, 1, (a)) \
    X(WINAPI, HANDLE, FindFirstFileW, (LPCWSTR a, LPWIN32_FIND_DATAW b), (a, b), INVALID_HANDLE_VALUE, 1, (a)) \
    X(WINAPI, BOOL, FindNextFileW, (HANDLE a, LPWIN32_FIND_DATAW b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOL, FindClose, (HANDLE a), (a), FALSE, 1, ()) \
    X(WINAPI, DWORD, GetFileAttributesA, (LPCSTR a), (a), INVALID_FILE_ATTRIBUTES, 1, (a)) \
    X(WINAPI, DWORD, GetFileAttributesW, (LPCWSTR a), (a), INVALID_FILE_ATTRIBUTES, 1, (a)) \
    X(WINAPI, DWORD, GetFullPathNameW, (LPCWSTR a, DWORD b, LPWSTR c, LPWSTR* d), (a, b, c, d), 0, 1, (a)) \
    X(WINAPI, DWORD, GetLongPathNameW, (LPCWSTR a, LPWSTR b, DWORD c), (a, b, c), 0, 1, (a)) \
    X(WINAPI, UINT, GetDriveTypeW, (LPCWSTR a), (a), DRIVE_UNKNOWN, 0, (a)) \
    X(WINAPI, UINT, GetSystemWindowsDirectoryW, (LPWSTR a, UINT b), (a, b), 0, 1, ()) \
    X(WINAPI, DWORD, GetTempPathW, (DWORD a, LPWSTR b), (a, b), 0, 1, ()) \
    X(WINAPI, DWORD, GetPrivateProfileStringA, (LPCSTR a, LPCSTR b, LPCSTR c, LPSTR d, DWORD e, LPCSTR f), (a, b, c, d, e, f), FaultProfileDefault(c, d, e), 1, (f)) \
    X(WINAPI, DWORD, GetPrivateProfileStringW, (LPCWSTR a, LPCWSTR b, LPCWSTR c, LPWSTR d, DWORD e, LPCWSTR f), (a, b, c, d, e, f), FaultProfileDefault(c, d, e), 1, (f)) \
    /* kernel32: modules and resources */ \
    X(WINAPI, HMODULE, LoadLibraryA, (LPCSTR a), (a), nullptr, 1, (a)) \
    X(WINAPI, HMODULE, LoadLibraryW, (LPCWSTR a), (a), nullptr, 1, (a)) \
    X(WINAPI, HMODULE, LoadLibraryExW, (LPCWSTR a, HANDLE b, DWORD c), (a, b, c), nullptr, 1, (a)) \
    X(WINAPI, BOOL, FreeLibrary, (HMODULE a), (a), FALSE, 1, ()) \
    X(WINAPI, HMODULE, GetModuleHandleA, (LPCSTR a), (a), nullptr, 1, (a)) \
    X(WINAPI, HMODULE, GetModuleHandleW, (LPCWSTR a), (a), nullptr, 1, (a)) \
    X(WINAPI, DWORD, GetModuleFileNameW, (HMODULE a, LPWSTR b, DWORD c), (a, b, c), 0, 1, ()) \
    X(WINAPI, FARPROC, GetProcAddress, (HMODULE a, LPCSTR b), (a, b), nullptr, 1, (b)) \
    X(WINAPI, HRSRC, FindResourceW, (HMODULE a, LPCWSTR b, LPCWSTR c), (a, b, c), nullptr, 1, (b)) \
    X(WINAPI, HGLOBAL, LoadResource, (HMODULE a, HRSRC b), (a, b), nullptr, 1, ()) \
    X(WINAPI, LPVOID, LockResource, (HGLOBAL a), (a), nullptr, 0, ()) \
    X(WINAPI, DWORD, SizeofResource, (HMODULE a, HRSRC b), (a, b), 0, 1, ()) \
    /* kernel32: memory, text, process */ \
    X(WINAPI, HANDLE, GetProcessHeap, (), (), nullptr, 1, ()) \
    X(WINAPI, LPVOID, HeapAlloc, (HANDLE a, DWORD b, SIZE_T c), (a, b, c), nullptr, 0, ()) \
    X(WINAPI, BOOL, HeapFree, (HANDLE a, DWORD b, LPVOID c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, HLOCAL, LocalFree, (HLOCAL a), (a), a, 1, ()) \
    X(WINAPI, BOOL, VirtualProtect, (LPVOID a, SIZE_T b, DWORD c, PDWORD d), (a, b, c, d), FALSE, 1, ()) \
    X(WINAPI, SIZE_T, VirtualQuery, (LPCVOID a, PMEMORY_BASIC_INFORMATION b, SIZE_T c), (a, b, c), 0, 1, ()) \
    X(WINAPI, int, MultiByteToWideChar, (UINT a, DWORD b, LPCCH c, int d, LPWSTR e, int f), (a, b, c, d, e, f), 0, 1, ()) \
    X(WINAPI, int, WideCharToMultiByte, (UINT a, DWORD b, LPCWCH c, int d, LPSTR e, int f, LPCCH g, LPBOOL h), (a, b, c, d, e, f, g, h), 0, 1, ()) \
    X(WINAPI, int, CompareStringOrdinal, (LPCWCH a, int b, LPCWCH c, int d, BOOL e), (a, b, c, d, e), 0, 1, ()) \
    X(WINAPI, HANDLE, CreateMutexW, (LPSECURITY_ATTRIBUTES a, BOOL b, LPCWSTR c), (a, b, c), nullptr, 1, (c)) \
    X(WINAPI, HANDLE, CreateMutexExW, (LPSECURITY_ATTRIBUTES a, LPCWSTR b, DWORD c, DWORD d), (a, b, c, d), nullptr, 1, (b)) \
    X(WINAPI, HANDLE, OpenProcess, (DWORD a, BOOL b, DWORD c), (a, b, c), nullptr, 1, ()) \
    X(WINAPI, BOOL, DuplicateHandle, (HANDLE a, HANDLE b, HANDLE c, LPHANDLE d, DWORD e, BOOL f, DWORD g), (a, b, c, d, e, f, g), FALSE, 1, ()) \
    X(WINAPI, BOOL, GetHandleInformation, (HANDLE a, LPDWORD b), (a, b), FALSE, 1, ()) \
    /* kernel32: the threads and waits of the C++ run-time's thread library */ \
    X(WINAPI, HANDLE, CreateEventA, (LPSECURITY_ATTRIBUTES a, BOOL b, BOOL c, LPCSTR d), (a, b, c, d), nullptr, 1, (d)) \
    X(WINAPI, HANDLE, CreateSemaphoreA, (LPSECURITY_ATTRIBUTES a, LONG b, LONG c, LPCSTR d), (a, b, c, d), nullptr, 1, (d)) \
    X(WINAPI, BOOL, SetEvent, (HANDLE a), (a), FALSE, 1, ()) \
    X(WINAPI, BOOL, ResetEvent, (HANDLE a), (a), FALSE, 1, ()) \
    X(WINAPI, BOOL, ReleaseSemaphore, (HANDLE a, LONG b, LPLONG c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, DWORD, WaitForSingleObject, (HANDLE a, DWORD b), (a, b), WAIT_FAILED, 1, ()) \
    X(WINAPI, DWORD, WaitForMultipleObjects, (DWORD a, const HANDLE* b, BOOL c, DWORD d), (a, b, c, d), WAIT_FAILED, 1, ()) \
    X(WINAPI, DWORD, TlsAlloc, (), (), TLS_OUT_OF_INDEXES, 1, ()) \
    X(WINAPI, BOOL, TlsSetValue, (DWORD a, LPVOID b), (a, b), FALSE, 1, ()) \
    X(WINAPI, DWORD, SuspendThread, (HANDLE a), (a), static_cast<DWORD>(-1), 1, ()) \
    X(WINAPI, DWORD, ResumeThread, (HANDLE a), (a), static_cast<DWORD>(-1), 1, ()) \
    X(WINAPI, BOOL, GetThreadContext, (HANDLE a, LPCONTEXT b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOL, SetThreadContext, (HANDLE a, const CONTEXT* b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOL, GetVersionExW, (LPOSVERSIONINFOW a), (a), FALSE, 1, ()) \
    X(WINAPI, BOOL, ProcessIdToSessionId, (DWORD a, DWORD* b), (a, b), FALSE, 1, ()) \
    /* advapi32: tokens, security, registry, events, random numbers */ \
    X(WINAPI, BOOL, OpenProcessToken, (HANDLE a, DWORD b, PHANDLE c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, BOOL, OpenThreadToken, (HANDLE a, DWORD b, BOOL c, PHANDLE d), (a, b, c, d), FALSE, 1, ()) \
    X(WINAPI, BOOL, GetTokenInformation, (HANDLE a, TOKEN_INFORMATION_CLASS b, LPVOID c, DWORD d, PDWORD e), (a, b, c, d, e), FALSE, 1, ()) \
    X(WINAPI, BOOL, LookupPrivilegeValueW, (LPCWSTR a, LPCWSTR b, PLUID c), (a, b, c), FALSE, 1, (b)) \
    X(WINAPI, BOOL, AdjustTokenPrivileges, (HANDLE a, BOOL b, PTOKEN_PRIVILEGES c, DWORD d, PTOKEN_PRIVILEGES e, PDWORD f), (a, b, c, d, e, f), FALSE, 1, ()) \
    X(WINAPI, DWORD, GetSecurityInfo, (HANDLE a, SE_OBJECT_TYPE b, SECURITY_INFORMATION c, PSID* d, PSID* e, PACL* f, PACL* g, PSECURITY_DESCRIPTOR* h), (a, b, c, d, e, f, g, h), error, 0, ()) \
    X(WINAPI, DWORD, GetNamedSecurityInfoW, (LPCWSTR a, SE_OBJECT_TYPE b, SECURITY_INFORMATION c, PSID* d, PSID* e, PACL* f, PACL* g, PSECURITY_DESCRIPTOR* h), (a, b, c, d, e, f, g, h), error, 0, (a)) \
    X(WINAPI, BOOL, GetSecurityDescriptorDacl, (PSECURITY_DESCRIPTOR a, LPBOOL b, PACL* c, LPBOOL d), (a, b, c, d), FALSE, 1, ()) \
    X(WINAPI, BOOL, GetSecurityDescriptorOwner, (PSECURITY_DESCRIPTOR a, PSID* b, LPBOOL c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, BOOL, GetAce, (PACL a, DWORD b, LPVOID* c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, BOOL, ConvertSidToStringSidW, (PSID a, LPWSTR* b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOL, ConvertStringSidToSidW, (LPCWSTR a, PSID* b), (a, b), FALSE, 1, (a)) \
    X(WINAPI, BOOL, ConvertStringSecurityDescriptorToSecurityDescriptorW, (LPCWSTR a, DWORD b, PSECURITY_DESCRIPTOR* c, PULONG d), (a, b, c, d), FALSE, 1, (a)) \
    X(WINAPI, LSTATUS, RegOpenKeyExW, (HKEY a, LPCWSTR b, DWORD c, REGSAM d, PHKEY e), (a, b, c, d, e), static_cast<LSTATUS>(error), 0, (b)) \
    X(WINAPI, LSTATUS, RegQueryValueExW, (HKEY a, LPCWSTR b, LPDWORD c, LPDWORD d, LPBYTE e, LPDWORD f), (a, b, c, d, e, f), static_cast<LSTATUS>(error), 0, (b)) \
    X(WINAPI, LSTATUS, RegCloseKey, (HKEY a), (a), static_cast<LSTATUS>(error), 0, ()) \
    X(WINAPI, HANDLE, RegisterEventSourceW, (LPCWSTR a, LPCWSTR b), (a, b), nullptr, 1, (b)) \
    X(WINAPI, BOOL, ReportEventW, (HANDLE a, WORD b, WORD c, DWORD d, PSID e, WORD f, DWORD g, LPCWSTR* h, LPVOID i), (a, b, c, d, e, f, g, h, i), FALSE, 1, ()) \
    X(WINAPI, BOOL, DeregisterEventSource, (HANDLE a), (a), FALSE, 1, ()) \
    X(WINAPI, BOOL, CryptAcquireContextA, (HCRYPTPROV* a, LPCSTR b, LPCSTR c, DWORD d, DWORD e), (a, b, c, d, e), FALSE, 1, ()) \
    X(WINAPI, BOOL, CryptGenRandom, (HCRYPTPROV a, DWORD b, BYTE* c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, BOOL, CryptReleaseContext, (HCRYPTPROV a, DWORD b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOLEAN, SystemFunction036, (PVOID a, ULONG b), (a, b), FALSE, 0, ()) \
    /* user32, comctl32, shell32: windows, boxes, folders */ \
    X(WINAPI, HWINSTA, GetProcessWindowStation, (), (), nullptr, 1, ()) \
    X(WINAPI, BOOL, GetUserObjectInformationW, (HANDLE a, int b, PVOID c, DWORD d, LPDWORD e), (a, b, c, d, e), FALSE, 1, ()) \
    X(WINAPI, BOOL, InitCommonControlsEx, (const INITCOMMONCONTROLSEX* a), (a), FALSE, 0, ()) \
    X(WINAPI, INT_PTR, DialogBoxParamW, (HINSTANCE a, LPCWSTR b, HWND c, DLGPROC d, LPARAM e), (a, b, c, d, e), -1, 1, ()) \
    X(WINAPI, int, MessageBoxW, (HWND a, LPCWSTR b, LPCWSTR c, UINT d), (a, b, c, d), 0, 1, (c)) \
    X(WINAPI, BOOL, EndDialog, (HWND a, INT_PTR b), (a, b), FALSE, 1, ()) \
    X(WINAPI, HWND, GetDlgItem, (HWND a, int b), (a, b), nullptr, 1, ()) \
    X(WINAPI, BOOL, SetDlgItemTextW, (HWND a, int b, LPCWSTR c), (a, b, c), FALSE, 1, ()) \
    X(WINAPI, BOOL, SetWindowTextW, (HWND a, LPCWSTR b), (a, b), FALSE, 1, ()) \
    X(WINAPI, BOOL, CheckRadioButton, (HWND a, int b, int c, int d), (a, b, c, d), FALSE, 1, ()) \
    X(WINAPI, HMENU, GetSystemMenu, (HWND a, BOOL b), (a, b), nullptr, 1, ()) \
    X(WINAPI, BOOL, AppendMenuW, (HMENU a, UINT b, UINT_PTR c, LPCWSTR d), (a, b, c, d), FALSE, 1, ()) \
    X(WINAPI, HICON, LoadIconW, (HINSTANCE a, LPCWSTR b), (a, b), nullptr, 1, ()) \
    X(WINAPI, HRESULT, SHGetFolderPathW, (HWND a, int b, HANDLE c, DWORD d, LPWSTR e), (a, b, c, d, e), HRESULT_FROM_WIN32(error), 0, ()) \
    X(WINAPI, BOOL, SHGetSpecialFolderPathA, (HWND a, LPSTR b, int c, BOOL d), (a, b, c, d), FALSE, 0, ()) \
    /* msi: the custom action's package handle */ \
    X(WINAPI, UINT, MsiGetPropertyW, (MSIHANDLE a, LPCWSTR b, LPWSTR c, LPDWORD d), (a, b, c, d), static_cast<UINT>(error), 0, (b)) \
    X(WINAPI, UINT, MsiSetPropertyW, (MSIHANDLE a, LPCWSTR b, LPCWSTR c), (a, b, c), static_cast<UINT>(error), 0, (b)) \
    X(WINAPI, MSIHANDLE, MsiCreateRecord, (UINT a), (a), 0, 0, ()) \
    X(WINAPI, UINT, MsiRecordSetStringW, (MSIHANDLE a, UINT b, LPCWSTR c), (a, b, c), static_cast<UINT>(error), 0, ()) \
    X(WINAPI, int, MsiProcessMessage, (MSIHANDLE a, INSTALLMESSAGE b, MSIHANDLE c), (a, b, c), -1, 0, ()) \
    X(WINAPI, UINT, MsiCloseHandle, (MSIHANDLE a), (a), static_cast<UINT>(error), 0, ()) \
    /* msvcrt: the heap behind operator new */ \
    X(__cdecl, void*, malloc, (size_t a), (a), (errno = ENOMEM, nullptr), 0, ()) \
    X(__cdecl, void*, calloc, (size_t a, size_t b), (a, b), (errno = ENOMEM, nullptr), 0, ()) \
    X(__cdecl, void*, realloc, (void* a, size_t b), (a, b), (errno = ENOMEM, nullptr), 0, ()) \
    X(__cdecl, char*, _strdup, (const char* a), (a), (errno = ENOMEM, nullptr), 0, ()) \
    FAULT_FUNCTIONS_WIN64(X)
