// The portable file system used by the native tests and tools: Windows paths in UTF-16 become
// the host's UTF-8 names, with '\\' read as a separator.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/file_system.h"

#include "core/dos_time.h"

namespace glimm {

namespace fs = std::filesystem;

namespace {

fs::path HostPath(const String& path) {
  std::string utf8 = StringToUtf8(path);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return fs::path(utf8);
}

String ErrorText(const String& path, int errorNumber) {
  return u"Cannot write file \"" + path + u"\". " + Utf8ToString(std::strerror(errorNumber));
}

String ReadErrorText(const String& path, int errorNumber) {
  return u"Cannot open file \"" + path + u"\". " + Utf8ToString(std::strerror(errorNumber));
}

// An existing file (not a folder) opened for reading; null with the error number when it is not.
std::FILE* OpenForReading(const String& path, int* errorNumber) {
  const fs::path file = HostPath(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    *errorNumber = ENOENT;
    return nullptr;
  }
  std::FILE* opened = std::fopen(file.c_str(), "rb");
  if (!opened) *errorNumber = errno;
  return opened;
}

bool WriteAll(const fs::path& file, const std::function<bool(const FilePieces& put)>& write,
              int* errorNumber) {
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    *errorNumber = errno;
    return false;
  }
  bool ok = write([out](const uint8_t* bytes, size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, out) == count;
  });
  ok = ok && std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  if (!ok) *errorNumber = errno != 0 ? errno : EIO;
  if (std::fclose(out) != 0 && ok) {
    *errorNumber = errno;
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const String& path, String* error, size_t maxBytes) {
  const fs::path file = HostPath(path);
  std::error_code ec;
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) > maxBytes) {
    if (error) *error = ReadErrorText(path, EFBIG);
    return std::nullopt;
  }
  int errorNumber = 0;
  std::FILE* in = OpenForReading(path, &errorNumber);
  if (!in) {
    if (error) *error = ReadErrorText(path, errorNumber);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0 && bytes.size() + count <= maxBytes)
    bytes.insert(bytes.end(), buffer, buffer + count);
  const bool failed = std::ferror(in) != 0;
  errorNumber = errno;
  std::fclose(in);
  if (failed) {
    if (error) *error = ReadErrorText(path, errorNumber);
    return std::nullopt;
  }
  return bytes;
}

struct FileReader::Impl {
  std::FILE* file = nullptr;
  ~Impl() {
    if (file) std::fclose(file);
  }
};

FileReader::FileReader() : impl_(std::make_unique<Impl>()) {}

FileReader::~FileReader() = default;

bool FileReader::Open(const String& path, String* error) {
  if (impl_->file) std::fclose(std::exchange(impl_->file, nullptr));
  path_ = path;
  int errorNumber = 0;
  impl_->file = OpenForReading(path, &errorNumber);
  if (!impl_->file && error) *error = ReadErrorText(path, errorNumber);
  return impl_->file != nullptr;
}

std::optional<size_t> FileReader::Read(uint8_t* buffer, size_t size, String* error) {
  if (!impl_->file) {
    if (error) *error = ReadErrorText(path_, EBADF);
    return std::nullopt;
  }
  const size_t count = std::fread(buffer, 1, size, impl_->file);
  if (count < size && std::ferror(impl_->file)) {
    if (error) *error = ReadErrorText(path_, errno != 0 ? errno : EIO);
    return std::nullopt;
  }
  return count;
}

std::optional<uint64_t> FileReader::Size() const {
  struct stat status {};
  if (!impl_->file || fstat(fileno(impl_->file), &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size);
}

bool WriteFileReplacing(const String& path, const std::vector<uint8_t>& bytes, String* error) {
  return WriteFileReplacing(
      path, [&bytes](const FilePieces& put) { return put(bytes.data(), bytes.size()); }, error);
}

bool WriteFileReplacing(const String& path, const std::function<bool(const FilePieces& put)>& write,
                        String* error) {
  const fs::path target = HostPath(path);
  // Renaming over a file needs only a writable folder here; refuse a file without write
  // permission as Windows refuses a read-only one, so that both builds keep such a file as it is.
  struct stat status {};
  if (stat(target.c_str(), &status) == 0 && (status.st_mode & S_IWUSR) == 0) {
    if (error) *error = ErrorText(path, EACCES);
    return false;
  }
  fs::path temp = target;
  temp += ".tmp" + std::to_string(static_cast<long>(getpid()));
  int errorNumber = 0;
  if (!WriteAll(temp, write, &errorNumber) || std::rename(temp.c_str(), target.c_str()) != 0) {
    if (errorNumber == 0) errorNumber = errno;
    std::remove(temp.c_str());
    if (error) *error = ErrorText(path, errorNumber);
    return false;
  }
  return true;
}

bool FileExists(const String& path) {
  std::error_code ec;
  return fs::is_regular_file(HostPath(path), ec);
}

bool DirectoryExists(const String& path) {
  std::error_code ec;
  return fs::is_directory(HostPath(path), ec);
}

bool ForceDirectories(const String& path) {
  const fs::path folder = HostPath(path);
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

namespace {

bool LocalWriteTime(const String& path, LocalDateTime* out) {
  const fs::path file = HostPath(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return false;
  const auto written = fs::last_write_time(file, ec);
  if (ec) return false;
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return false;
  *out = LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
  return true;
}

}  // namespace

int32_t FileAgeDos(const String& path) {
  LocalDateTime local;
  return LocalWriteTime(path, &local) ? PackDosDateTime(local) : -1;
}

int64_t FileAgeOrder(const String& path) {
  LocalDateTime local;
  return LocalWriteTime(path, &local) ? DosAgeOrder(local) : -1;
}

namespace {

std::atomic<int> g_directoryCallDelay{0};

}  // namespace

void SetDirectoryCallDelay(int microseconds) { g_directoryCallDelay = microseconds; }

// The file systems the native tools run on change a folder's modification time with its entries.
bool FolderTimesFollowEntries(const String&) { return true; }

bool ListDirectory(const String& folder, const std::function<void(const DirEntry&)>& visit) {
  if (const int delay = g_directoryCallDelay.load(std::memory_order_relaxed); delay > 0)
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
  std::error_code ec;
  fs::directory_iterator it(HostPath(folder), ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    DirEntry item;
    item.name = Utf8ToString(it->path().filename().string());
    item.isDirectory = it->is_directory(ec);
    item.isDirectoryLink = item.isDirectory && it->is_symlink(ec);  // the entry's own type, from the listing
    struct stat status {};
    if (stat(it->path().c_str(), &status) == 0) {  // one call for both
      if (!item.isDirectory) item.size = static_cast<uint64_t>(status.st_size);
      item.writeTime = static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    }
    visit(item);
  }
  return true;
}

}  // namespace glimm
