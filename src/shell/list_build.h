#pragma once

// The show's lists built on a thread that is not the window's, so that the window covers the
// screen at once whatever the size and the speed of the library. With a library index of the
// list (library_index.h) the lists are known at once from it, and the folders are scanned behind
// the show; when the scan finds a difference its lists are published and the index is written
// anew. Without one, the lists are known when the scan has ended, and the index is written.
//
// Threads: the owner (the window's thread) makes the build, reads Lists and ends it; the build's
// thread reads the list files, the index and the folders, and writes the index. They share one
// State, held by both through a shared pointer, so it lives as long as the longer of the two.
//
// Ending: the destructor asks the thread to stop, and the scan looks at the request before every
// directory call, so a scan ends within one call. A call that does not return (a share that does
// not answer) is not waited for longer than kStopWait: the thread is then handed to the process's
// holder of such threads, an object made once and never destroyed, which keeps it joinable (never
// detached) until it ends, when the next hand-over joins it, or until the process ends around it.
// Everything the thread touches is its own or shared through State, so nothing it reads or writes
// goes away with its owner.
//
// Telling: the request's listsKnown is called on the build's thread once, when the first lists are
// published (from the index or at the end of the first scan), so that the show can start at once
// rather than on its next tick; the lists the check publishes later take effect where the show's
// order allows, on the ticks, and are not told. It is never called once the destructor has begun:
// the destructor waits for a call under way, and the build's thread looks at the stop request
// under the same lock before it calls.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "settings/saver_settings.h"
#include "shell/show_files.h"
#include "shell/show_lists.h"

namespace glimm {

// The index file of the show's slide list under the user's local application data folder
// ("<local>\\Zelvan\\<program>\\Library\\..."); empty when the platform names no such folder.
String DefaultIndexFile(const SaverSettings& settings, const String& settingsFolder);
// The same for the program `program` ("Glimm64S"): the tools find the screensaver's index.
String IndexFileOf(const SaverSettings& settings, const String& settingsFolder, const String& program);

struct ListBuildRequest {
  SaverSettings settings;
  ShowFiles files;
  String settingsFolder;  // where the list files are when WorkFolder is empty
  // The index file of the list (LibraryIndexFile); empty: no index is read or written.
  String indexFile;
  // How long the thread waits for the show's first picture before it reads the rest of the index
  // and checks (with the lists from the index), or writes the index (with the lists of a scan).
  std::chrono::milliseconds checkAfter{150};
  // Called on the build's thread when the first lists are published (see above); it must return
  // at once and must not end the build (it may read Lists). Null: nobody is told.
  std::function<void()> listsKnown = nullptr;
};

class ListBuild {
 public:
  static constexpr std::chrono::milliseconds kStopWait{50};

  // Starts the thread; when it cannot be started, the lists are built here, at once.
  explicit ListBuild(ListBuildRequest request);
  ~ListBuild();
  ListBuild(const ListBuild&) = delete;
  ListBuild& operator=(const ListBuild&) = delete;

  // The lists as last published: from the index at first, then the scan's where they differ; null
  // until the first are known. Each publication is a new object, so a reader sees a change by
  // comparing pointers.
  std::shared_ptr<const BuiltLists> Lists() const;
  // Whether the scan has ended (and the index was written where it had to be).
  bool Finished() const;
  // Sleeps until Finished (tools and tests).
  void WaitFinished() const;
  // Waits for the threads of builds ended during a directory call that did not return, and joins
  // them: for tests, once the calls they hang in have been let go. The program itself never waits
  // for them; the process ends around them.
  static void JoinLeftThreads();

  // What the build did, for tests and benchmarks.
  struct Outcome {
    bool fromIndex = false;                     // the first lists came from the index
    bool changed = false;                       // the scan behind the show found a difference
    bool indexWritten = false;                  // the index was written
    IndexRefusal refusal = IndexRefusal::None;  // why an index was not used
    int foldersListed = 0;                      // by the scan (the others served from the index)
  };
  Outcome Result() const;

 private:
  struct State;
  static void Run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace glimm
