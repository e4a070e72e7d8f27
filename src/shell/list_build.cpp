#include "shell/list_build.h"

#include <atomic>
#include <cstddef>
#include <system_error>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "settings/settings_platform.h"
#include "settings/settings_store.h"

namespace glimm {

struct ListBuild::State {
  explicit State(ListBuildRequest r) : request(std::move(r)) {}

  const ListBuildRequest request;
  std::atomic<bool> stop{false};
  // Held while request.listsKnown is called, and by the destructor while it asks for the stop.
  std::mutex telling;

  mutable std::mutex mutex;
  mutable std::condition_variable finishedChanged;
  std::condition_variable stopAsked;
  std::shared_ptr<const BuiltLists> lists;  // under mutex
  Outcome outcome;                          // under mutex
  bool finished = false;                    // under mutex
  // Set once the thread was handed to the process's holder: Finish sets it.
  std::shared_ptr<std::atomic<bool>> endedFlag;  // under mutex

  // Publishes the lists; the first are told to the owner, unless it is ending the build.
  void Publish(std::shared_ptr<const BuiltLists> built) {
    bool first = false;
    {
      std::lock_guard<std::mutex> hold(mutex);
      first = lists == nullptr;
      lists = std::move(built);
    }
    if (!first || !request.listsKnown) return;
    std::lock_guard<std::mutex> hold(telling);
    if (!stop) request.listsKnown();
  }
  void Finish(const Outcome& result) {
    {
      std::lock_guard<std::mutex> hold(mutex);
      outcome = result;
      finished = true;
      if (endedFlag) endedFlag->store(true);
    }
    finishedChanged.notify_all();
  }
  // Gives the show's first picture a moment (request.checkAfter) before the thread reads or
  // writes the index file again; no wait once a stop is asked for.
  void WaitForFirstPicture() {
    std::unique_lock<std::mutex> hold(mutex);
    stopAsked.wait_for(hold, request.checkAfter, [&] { return stop.load(); });
  }
  // The request's files, with every directory call refused once a stop is asked for, so that a
  // scan ends within one call.
  ShowFiles StoppableFiles() const {
    ShowFiles files = request.files;
    const auto list = request.files.listDirectory;
    files.listDirectory = [this, list](const String& folder,
                                       const std::function<void(const DirEntry&)>& visit) {
      return !stop.load(std::memory_order_relaxed) && list(folder, visit);
    };
    return files;
  }
};

namespace {

// The threads whose build was ended while a directory call did not return. Made once and never
// destroyed: they stay joinable here until they end (joined at the next hand-over) or until the
// process ends around them.
class LeftThreads {
 public:
  static LeftThreads& Process() {
    static LeftThreads* const holder = new LeftThreads;
    return *holder;
  }
  void Keep(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended) {
    std::lock_guard<std::mutex> hold(mutex_);
    for (size_t i = 0; i < threads_.size();) {
      if (ended_[i]->load()) {
        threads_[i].join();
        threads_.erase(threads_.begin() + static_cast<std::ptrdiff_t>(i));
        ended_.erase(ended_.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    threads_.push_back(std::move(thread));
    ended_.push_back(std::move(ended));
  }
  // Waits for every thread kept here to end, and joins it.
  void JoinAll() {
    std::lock_guard<std::mutex> hold(mutex_);
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
    ended_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::thread> threads_;
  std::vector<std::shared_ptr<const std::atomic<bool>>> ended_;
};

bool SameSlides(const BuiltLists& a, const BuiltLists& b) {
  return a.slides == b.slides && a.unopenedFolders == b.unopenedFolders;
}

}  // namespace

String DefaultIndexFile(const SaverSettings& settings, const String& settingsFolder) {
  return IndexFileOf(settings, settingsFolder, ChangeFileExt(ExtractFileName(ProgramFileName()), u""));
}

String IndexFileOf(const SaverSettings& settings, const String& settingsFolder, const String& program) {
  const String local = LocalAppDataFolder();
  if (local.empty()) return String();
  return LibraryIndexFile(local, String(kMakerFolder) + u"\\" + program,
                          SlideListFileOf(settings, settingsFolder));
}

ListBuild::ListBuild(ListBuildRequest request) : state_(std::make_shared<State>(std::move(request))) {
  try {
    thread_ = std::thread([state = state_] { Run(state); });
  } catch (const std::system_error&) {
    Run(state_);
  }
}

ListBuild::~ListBuild() {
  if (!thread_.joinable()) return;
  {
    // After this the thread tells nobody: a call to listsKnown under way ends first.
    std::lock_guard<std::mutex> telling(state_->telling);
    std::lock_guard<std::mutex> hold(state_->mutex);
    state_->stop = true;
  }
  state_->stopAsked.notify_all();
  bool ended = false;
  {
    std::unique_lock<std::mutex> hold(state_->mutex);
    ended = state_->finishedChanged.wait_for(hold, kStopWait, [&] { return state_->finished; });
  }
  if (ended) {
    thread_.join();
    return;
  }
  // A directory call that does not return: the thread goes on to the process's holder, with a
  // flag it sets as its very last step (State may outlive this object; the flag is its own).
  auto flag = std::make_shared<std::atomic<bool>>(false);
  {
    std::lock_guard<std::mutex> hold(state_->mutex);
    if (state_->finished)
      flag->store(true);
    else
      state_->endedFlag = flag;
  }
  LeftThreads::Process().Keep(std::move(thread_), flag);
}

void ListBuild::JoinLeftThreads() { LeftThreads::Process().JoinAll(); }

void ListBuild::Run(const std::shared_ptr<State>& state) {
  const ListBuildRequest& request = state->request;
  const ShowFiles files = state->StoppableFiles();
  Outcome outcome;
  const uint64_t key = CurrentListKey(request.settings, request.files, request.settingsFolder);
  std::shared_ptr<const BuiltLists> fromIndex;
  std::vector<IndexFolder> previous;
  bool restTorn = false;
  if (!request.indexFile.empty()) {
    // The show starts from the paths, which the file's head holds; the rest (the folders, which
    // only the check needs) is read after they are published.
    if (std::optional<SlidePaths> paths = ReadLibraryIndexPaths(request.indexFile, key, &outcome.refusal)) {
      fromIndex = ListsFromIndex(std::move(*paths), request.settings, request.files, request.settingsFolder);
      outcome.fromIndex = true;
      state->Publish(fromIndex);
      // The show's first picture goes first: the rest of the index and the check wait a moment.
      state->WaitForFirstPicture();
      // Folders that do not decode are listed again, every one.
      const std::optional<std::vector<uint8_t>> bytes =
          ReadFileBytes(request.indexFile, nullptr, kMaxIndexBytes);
      std::optional<std::vector<IndexFolder>> folders;
      if (bytes) folders = DecodeLibraryIndexFolders(*bytes, key);
      if (folders) {
        previous = std::move(*folders);
      } else {
        // The head was whole but the rest is not: the scan writes the index anew.
        outcome.refusal = IndexRefusal::Torn;
        restTorn = true;
      }
    }
  }
  LibraryIndex scanned;
  std::shared_ptr<const BuiltLists> built =
      BuildLists(request.settings, files, request.settingsFolder,
                 request.indexFile.empty() ? nullptr : &scanned, std::move(previous));
  outcome.foldersListed = scanned.foldersListed;
  if (!state->stop) {
    outcome.changed = fromIndex && !SameSlides(*fromIndex, *built);
    if (!fromIndex || outcome.changed) state->Publish(built);
    // A folder that could not be opened keeps the index as it was: the disk may come back.
    if (!request.indexFile.empty() && built->unopenedFolders.empty() &&
        (!fromIndex || outcome.changed || restTorn)) {
      // The scan was whole: the index is written, behind the first picture of lists just
      // published (and at once when the show is leaving).
      if (!fromIndex) state->WaitForFirstPicture();
      outcome.indexWritten = WriteLibraryIndex(request.indexFile, scanned, built->slides);
    }
  }
  state->Finish(outcome);
}

std::shared_ptr<const BuiltLists> ListBuild::Lists() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->lists;
}

bool ListBuild::Finished() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->finished;
}

void ListBuild::WaitFinished() const {
  std::unique_lock<std::mutex> hold(state_->mutex);
  state_->finishedChanged.wait(hold, [&] { return state_->finished; });
}

ListBuild::Outcome ListBuild::Result() const {
  std::lock_guard<std::mutex> hold(state_->mutex);
  return state_->outcome;
}

}  // namespace glimm
