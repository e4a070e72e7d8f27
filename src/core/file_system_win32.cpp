#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "core/wide_win32.h"
#include "core/file_system.h"

#include "core/dos_time.h"
#include "core/tick_gate.h"

namespace glimm {

namespace {

class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  void Reset(HANDLE handle) {
    Close();
    handle_ = handle;
  }
  // Closes now and reports whether closing succeeded (it can flush the last data).
  bool Close() {
    HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != FALSE;
  }

 private:
  HANDLE handle_;
};

class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : handle_(handle) {}
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  ~FindHandle() {
    if (valid()) FindClose(handle_);
  }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

String SystemMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  String text;
  if (length != 0 && buffer) text = FromWide(buffer, length);
  if (buffer) LocalFree(buffer);
  text = TrimRight(text);
  if (text.empty()) text = u"Error " + IntToString(code) + u".";
  return text;
}

String WriteErrorText(const String& path, DWORD code) {
  return u"Cannot write file \"" + path + u"\". " + SystemMessage(code);
}

// An existing file opened for reading, which others may read, write, rename or delete meanwhile.
HANDLE OpenForReading(const String& path, DWORD flags) {
  return CreateFileW(WidePtr(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     nullptr, OPEN_EXISTING, flags, nullptr);
}

String ReadErrorText(const String& path, DWORD code) {
  return u"Cannot open file \"" + path + u"\". " + SystemMessage(code);
}

bool WriteAll(HANDLE file, const uint8_t* bytes, size_t count) {
  size_t done = 0;
  while (done < count) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes + done, chunk, &written, nullptr) || written == 0) return false;
    done += written;
  }
  return true;
}

// The temporary file lies beside the target so that the final step is a rename within one volume.
String TempNameBeside(const String& path) { return path + u".tmp" + IntToString(GetCurrentProcessId()); }

bool WriteTempFile(const String& temp, const std::function<bool(const FilePieces& put)>& write) {
  FileHandle file(
      CreateFileW(WidePtr(temp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return false;
  HANDLE handle = file.get();
  const bool written =
      write([handle](const uint8_t* bytes, size_t count) { return WriteAll(handle, bytes, count); });
  if (!written) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
    return false;
  }
  if (!FlushFileBuffers(handle)) return false;
  return file.Close();
}

// Opens an existing target the way the replacement will need it, so that a read-only file or one
// that another program holds without sharing fails before anything is written or moved.
bool TargetCanBeReplaced(const String& target) {
  const DWORD attributes = GetFileAttributesW(WidePtr(target));
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;  // a new file
  if (attributes & FILE_ATTRIBUTE_READONLY) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  FileHandle probe(CreateFileW(WidePtr(target), GENERIC_WRITE | DELETE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  return probe.valid();
}

bool ReplaceWithTemp(const String& target, const String& temp) {
  if (GetFileAttributesW(WidePtr(target)) == INVALID_FILE_ATTRIBUTES)
    return MoveFileExW(WidePtr(temp), WidePtr(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
  if (ReplaceFileW(WidePtr(target), WidePtr(temp), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr))
    return true;
  const DWORD replaceError = GetLastError();
  // ReplaceFileW refuses some file systems (network shares without the needed support); a plain
  // move is the fallback. A sharing or access failure is final.
  if (replaceError == ERROR_SHARING_VIOLATION || replaceError == ERROR_ACCESS_DENIED ||
      replaceError == ERROR_LOCK_VIOLATION) {
    SetLastError(replaceError);
    return false;
  }
  return MoveFileExW(WidePtr(temp), WidePtr(target), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
         FALSE;
}

bool IsDirectoryAttribute(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const String& path, String* error, size_t maxBytes) {
  auto fail = [&](DWORD code) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = ReadErrorText(path, code);
    return std::nullopt;
  };
  FileHandle file(OpenForReading(path, FILE_ATTRIBUTE_NORMAL));
  if (!file.valid()) return fail(GetLastError());
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return fail(GetLastError());
  if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return fail(ERROR_FILE_TOO_LARGE);
  // Read a megabyte at a time, giving way to the show's ticks in between: fresh memory is slow to
  // fault in (a 10 MB photograph's buffer takes 30-50 ms under Wine), and a tick that copies a
  // whole 4K picture should not share the memory system with all of it.
  constexpr size_t kChunk = size_t{1} << 20;
  const size_t total = static_cast<size_t>(size.QuadPart);
  std::vector<uint8_t> bytes;
  try {
    bytes.reserve(total);
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
  size_t done = 0;
  while (done < total) {
    GiveWayToTicks();
    const size_t chunk = std::min(total - done, kChunk);
    bytes.resize(done + chunk);  // within the reserved capacity: nothing moves
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(chunk), &read, nullptr))
      return fail(GetLastError());
    done += read;
    if (read < chunk) break;  // the file shrank while it was read
  }
  bytes.resize(done);
  return bytes;
}

struct FileReader::Impl {
  FileHandle file{INVALID_HANDLE_VALUE};
};

FileReader::FileReader() : impl_(std::make_unique<Impl>()) {}

FileReader::~FileReader() = default;

bool FileReader::Open(const String& path, String* error) {
  impl_->file.Close();
  path_ = path;
  HANDLE handle = OpenForReading(path, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN);
  if (handle == INVALID_HANDLE_VALUE) {
    if (error) *error = ReadErrorText(path, GetLastError());
    return false;
  }
  impl_->file.Reset(handle);
  return true;
}

std::optional<size_t> FileReader::Read(uint8_t* buffer, size_t size, String* error) {
  if (!impl_->file.valid()) {
    if (error) *error = ReadErrorText(path_, ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  DWORD read = 0;
  const DWORD asked = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  if (!ReadFile(impl_->file.get(), buffer, asked, &read, nullptr)) {
    if (error) *error = ReadErrorText(path_, GetLastError());
    return std::nullopt;
  }
  return static_cast<size_t>(read);
}

std::optional<uint64_t> FileReader::Size() const {
  LARGE_INTEGER size{};
  if (!impl_->file.valid() || !GetFileSizeEx(impl_->file.get(), &size) || size.QuadPart < 0)
    return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart);
}

bool WriteFileReplacing(const String& path, const std::vector<uint8_t>& bytes, String* error) {
  return WriteFileReplacing(
      path, [&bytes](const FilePieces& put) { return put(bytes.data(), bytes.size()); }, error);
}

bool WriteFileReplacing(const String& path, const std::function<bool(const FilePieces& put)>& write,
                        String* error) {
  if (!TargetCanBeReplaced(path)) {
    if (error) *error = WriteErrorText(path, GetLastError());
    return false;
  }
  const String temp = TempNameBeside(path);
  if (WriteTempFile(temp, write) && ReplaceWithTemp(path, temp)) return true;
  const DWORD code = GetLastError();
  DeleteFileW(WidePtr(temp));
  if (error) *error = WriteErrorText(path, code);
  return false;
}

bool FileExists(const String& path) {
  const DWORD attributes = GetFileAttributesW(WidePtr(path));
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const String& path) {
  const DWORD attributes = GetFileAttributesW(WidePtr(path));
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return IsDirectoryAttribute(attributes);
  // A link's own attributes say nothing about its target: open it to follow the link.
  FileHandle handle(CreateFileW(WidePtr(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.valid()) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  return GetFileInformationByHandle(handle.get(), &info) && IsDirectoryAttribute(info.dwFileAttributes);
}

bool ForceDirectories(const String& path) {
  String folder = path;
  while (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  if (folder.empty() || DirectoryExists(folder)) return !folder.empty();
  const String parent = ExtractFileDir(folder);
  if (!parent.empty() && parent != folder && !ForceDirectories(parent)) return false;
  if (CreateDirectoryW(WidePtr(folder), nullptr)) return true;
  return DirectoryExists(folder);  // created meanwhile by another process
}

int32_t FileAgeDos(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePtr(path), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  FILETIME local{};
  WORD date = 0;
  WORD time = 0;
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &date, &time))
    return -1;
  return static_cast<int32_t>((static_cast<uint32_t>(date) << 16) | time);
}

int64_t FileAgeOrder(const String& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(WidePtr(path), GetFileExInfoStandard, &data)) return -1;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return -1;
  FILETIME local{};
  SYSTEMTIME time{};
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
    return -1;
  return DosAgeOrder(
      LocalDateTime{time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond});
}

namespace {

// A symbolic link or a junction: the listing gives a reparse point's tag in dwReserved0. Other
// reparse points (cloud placeholders, deduplicated files) are the folder's own contents.
bool IsLinkTag(const WIN32_FIND_DATAW& data) {
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
  return data.dwReserved0 == IO_REPARSE_TAG_SYMLINK || data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

}  // namespace

namespace {

std::atomic<int> g_directoryCallDelay{0};

}  // namespace

void SetDirectoryCallDelay(int microseconds) { g_directoryCallDelay = microseconds; }

bool FolderTimesFollowEntries(const String& folder) {
  // The volume (or share) that holds the folder, and the file system it says it has; a share
  // reports its server's (a Windows server's NTFS, and Samba's "NTFS" over a Linux file system,
  // which changes a folder's time with its entries as well).
  wchar_t volume[MAX_PATH + 1] = {};
  if (!GetVolumePathNameW(WidePtr(folder), volume, MAX_PATH)) return false;
  wchar_t system[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, nullptr, system, MAX_PATH)) return false;
  const String name = AsciiUpper(FromWide(system));
  return name == u"NTFS" || name == u"REFS";
}

bool ListDirectory(const String& folder, const std::function<void(const DirEntry&)>& visit) {
  if (const int delay = g_directoryCallDelay.load(std::memory_order_relaxed); delay > 0)
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
  const String pattern = IncludeTrailingBackslash(folder) + u"*";
  WIN32_FIND_DATAW data{};
  FindHandle find(FindFirstFileExW(WidePtr(pattern), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH));
  if (!find.valid()) return GetLastError() == ERROR_FILE_NOT_FOUND;
  do {
    const String name = FromWide(data.cFileName);
    if (name == u"." || name == u"..") continue;
    DirEntry entry;
    entry.name = name;
    entry.isDirectory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.isDirectoryLink = entry.isDirectory && IsLinkTag(data);
    entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    entry.writeTime =
        static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                             data.ftLastWriteTime.dwLowDateTime);
    visit(entry);
  } while (FindNextFileW(find.get(), &data));
  return true;
}

}  // namespace glimm
