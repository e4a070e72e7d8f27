// The lists built on a thread of their own: known at once from the library index, checked behind
// the show, the index written when the scan found something new, and an end that does not wait
// for a directory call that hangs.

#include "shell/list_build.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "show_fakes.h"
#include "support/temp_folder.h"

namespace glimm {
namespace {

using test::FakeFiles;

// Holds every directory call until opened: a share that does not answer.
struct DirectoryGate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int waiting = 0;

  ShowFiles Around(ShowFiles files) {
    const auto list = files.listDirectory;
    files.listDirectory = [this, list](const String& folder,
                                       const std::function<void(const DirEntry&)>& visit) {
      {
        std::unique_lock<std::mutex> hold(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(hold, [&] { return open; });
        --waiting;
      }
      return list(folder, visit);
    };
    return files;
  }
  // The same for the reads of the list file, which come before the index is read.
  ShowFiles AroundReads(ShowFiles files) {
    const auto read = files.readLines;
    files.readLines = [this, read](const String& path) {
      {
        std::unique_lock<std::mutex> hold(mutex);
        ++waiting;
        changed.notify_all();
        changed.wait(hold, [&] { return open; });
        --waiting;
      }
      return read(path);
    };
    return files;
  }
  void WaitForACall() {
    std::unique_lock<std::mutex> hold(mutex);
    changed.wait(hold, [&] { return waiting > 0; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> hold(mutex);
      open = true;
    }
    changed.notify_all();
  }
};

struct Library {
  FakeFiles files;
  SaverSettings settings;
  test::TempFolder folder;
  String indexFile;

  Library() {
    settings.WorkFolder = u"C:\\work";
    settings.howtosel = 1;
    files.SetLines(u"C:\\work\\ImgSlst2.lst", {u"E:\\pics", u"F:\\more"});
    for (const char16_t* name :
         {u"E:\\pics\\a.jpg", u"E:\\pics\\sub\\b.png", u"E:\\pics\\c.jpg", u"F:\\more\\d.jpg"})
      files.AddFile(name);
    indexFile = folder.Path("Local/Zelvan/Glimm64S/Library/list.idx");
  }
  ListBuildRequest Request(ShowFiles showFiles) {
    return ListBuildRequest{settings, showFiles, u"", indexFile, checkAfter};
  }
  ListBuildRequest Request() { return Request(files.Files()); }
  std::chrono::milliseconds checkAfter{0};
};

const StringList kOrder{u"E:\\pics\\a.jpg", u"E:\\pics\\c.jpg", u"E:\\pics\\sub\\b.png", u"F:\\more\\d.jpg"};

TEST(ListBuild, TheFirstStartScansAndWritesTheIndexTheNextStartsFromIt) {
  Library library;
  {
    DirectoryGate gate;
    ListBuild first(library.Request(gate.Around(library.files.Files())));
    gate.WaitForACall();
    EXPECT_EQ(first.Lists(), nullptr) << "without an index the lists are known when the scan ends";
    gate.Open();
    first.WaitFinished();
    ASSERT_NE(first.Lists(), nullptr);
    EXPECT_EQ(first.Lists()->slides, kOrder);
    EXPECT_FALSE(first.Result().fromIndex);
    EXPECT_EQ(first.Result().refusal, IndexRefusal::Empty);
    EXPECT_TRUE(first.Result().indexWritten);
  }
  // The next start knows its lists before the scan's first directory call returns.
  DirectoryGate gate;
  ListBuild second(library.Request(gate.Around(library.files.Files())));
  gate.WaitForACall();
  ASSERT_NE(second.Lists(), nullptr);
  EXPECT_EQ(second.Lists()->slides, kOrder);
  const auto known = second.Lists();
  gate.Open();
  second.WaitFinished();
  EXPECT_TRUE(second.Result().fromIndex);
  EXPECT_FALSE(second.Result().changed);
  EXPECT_FALSE(second.Result().indexWritten) << "an unchanged index is left as it is";
  EXPECT_EQ(second.Lists(), known);
}

// Without an index the lists are published as soon as the scan ends, and the index is written
// only a moment later, behind the show's first picture; a show that ends meanwhile has it written
// at once, as it leaves.
TEST(ListBuild, TheFirstStartWritesTheIndexBehindTheFirstPicture) {
  Library library;
  library.checkAfter = std::chrono::hours(1);
  {
    ListBuild first(library.Request());
    while (!first.Lists()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(first.Lists()->slides, kOrder);
    // Time enough for a write that did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(FileExists(library.indexFile)) << "the index waits for the first picture";
    EXPECT_FALSE(first.Finished());
  }
  ListBuild::JoinLeftThreads();  // should the write have outlasted the owner's wait
  EXPECT_TRUE(FileExists(library.indexFile)) << "the index is written as the show leaves";
  library.checkAfter = std::chrono::milliseconds(0);
  ListBuild second(library.Request());
  second.WaitFinished();
  EXPECT_TRUE(second.Result().fromIndex);
  EXPECT_FALSE(second.Result().changed);
}

TEST(ListBuild, WhatTheCheckBehindTheShowFindsIsPublishedAndKept) {
  struct Case {
    const char* name;
    std::function<void(Library&)> change;
    StringList slides;
    bool fromIndex;
    bool indexWritten;
  } cases[] = {
      {"a picture added",
       [](Library& l) { l.files.AddFile(u"E:\\pics\\sub\\e.jpg"); },
       {u"E:\\pics\\a.jpg", u"E:\\pics\\sub\\e.jpg", u"E:\\pics\\c.jpg", u"E:\\pics\\sub\\b.png",
        u"F:\\more\\d.jpg"},
       true,
       true},
      {"the folder list changed in the dialog",
       [](Library& l) { l.files.SetLines(u"C:\\work\\ImgSlst2.lst", {u"F:\\more"}); },
       {u"F:\\more\\d.jpg"},
       false,
       true},
      {"a disk unplugged",
       [](Library& l) {
         l.files = FakeFiles();
         l.files.SetLines(u"C:\\work\\ImgSlst2.lst", {u"E:\\pics", u"F:\\more"});
         l.files.AddFile(u"E:\\pics\\a.jpg");
         l.files.AddFile(u"E:\\pics\\sub\\b.png");
         l.files.AddFile(u"E:\\pics\\c.jpg");
       },
       {u"E:\\pics\\a.jpg", u"E:\\pics\\c.jpg", u"E:\\pics\\sub\\b.png"},
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    {
      ListBuild first(library.Request());
      first.WaitFinished();
    }
    c.change(library);
    ListBuild second(library.Request());
    second.WaitFinished();
    EXPECT_EQ(second.Result().fromIndex, c.fromIndex);
    EXPECT_EQ(second.Result().changed, c.fromIndex);
    EXPECT_EQ(second.Result().indexWritten, c.indexWritten);
    EXPECT_EQ(second.Lists()->slides, c.slides);
    // The index the next start reads gives what this scan found, or the old one while a disk is away.
    ListBuild third(library.Request());
    third.WaitFinished();
    EXPECT_TRUE(third.Result().fromIndex);
    EXPECT_EQ(third.Result().changed, !c.indexWritten);
  }
}

// Damage in the head (the paths) keeps the show from the index; damage after it (the facts and
// the folders the check needs) lets the show start from the head, whose checksum held, and the
// check lists every folder. Either way the index is written anew.
TEST(ListBuild, AnIndexTheDiskDamagedIsRebuiltByTheScan) {
  struct Case {
    const char* name;
    bool inHead;
  } cases[] = {{"in the head", true}, {"after the head", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    {
      ListBuild first(library.Request());
      first.WaitFinished();
    }
    std::string bytes = library.folder.Get("Local/Zelvan/Glimm64S/Library/list.idx");
    bytes[c.inHead ? 60 : bytes.size() - 12] ^= 0x40;
    library.folder.Put("Local/Zelvan/Glimm64S/Library/list.idx", bytes);
    ListBuild second(library.Request());
    second.WaitFinished();
    EXPECT_EQ(second.Result().fromIndex, !c.inHead);
    EXPECT_EQ(second.Result().refusal, IndexRefusal::Torn);
    EXPECT_EQ(second.Result().foldersListed, 3);
    EXPECT_TRUE(second.Result().indexWritten);
    EXPECT_EQ(second.Lists()->slides, kOrder);
    ListBuild third(library.Request());
    third.WaitFinished();
    EXPECT_TRUE(third.Result().fromIndex);
    EXPECT_EQ(third.Result().refusal, IndexRefusal::None);
  }
}

// An unchanged folder is served from the index instead of being listed again where the file
// system moves a folder's time with its entries; the order is a fresh scan's all the same.
TEST(ListBuild, TheCheckListsOnlyTheFoldersThatChanged) {
  struct Case {
    const char* name;
    std::function<void(Library&)> change;
    int listed;  // by the check behind the show
  } cases[] = {
      {"nothing changed: only the listed folders", [](Library&) {}, 2},
      {"a picture added to a subfolder", [](Library& l) { l.files.AddFile(u"E:\\pics\\sub\\e.jpg"); }, 3},
      {"a subfolder added to a subfolder", [](Library& l) { l.files.AddFile(u"E:\\pics\\sub\\new\\f.jpg"); },
       4},
      {"a picture added to a listed folder", [](Library& l) { l.files.AddFile(u"F:\\more\\g.jpg"); }, 2},
      {"a file system whose folder times do not follow",
       [](Library& l) { l.files.folderTimesFollow = false; }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    {
      ListBuild first(library.Request());
      first.WaitFinished();
      EXPECT_EQ(first.Result().foldersListed, 3);
    }
    c.change(library);
    ListBuild second(library.Request());
    second.WaitFinished();
    EXPECT_EQ(second.Result().foldersListed, c.listed);
    EXPECT_EQ(second.Lists()->slides, BuildLists(library.settings, library.files.Files(), u"")->slides);
    // The index written (or kept) serves the next check as well.
    ListBuild third(library.Request());
    third.WaitFinished();
    EXPECT_EQ(third.Result().foldersListed, library.files.folderTimesFollow ? 2 : 3);
    EXPECT_FALSE(third.Result().changed);
  }
}

// What the owner is told: each call, on which thread, and whether the lists were published then.
struct Told {
  std::mutex mutex;
  int calls = 0;
  bool onAnotherThread = true;
  std::thread::id owner = std::this_thread::get_id();

  std::function<void()> Callback() {
    return [this] {
      std::lock_guard<std::mutex> hold(mutex);
      ++calls;
      onAnotherThread = onAnotherThread && std::this_thread::get_id() != owner;
    };
  }
  int Calls() {
    std::lock_guard<std::mutex> hold(mutex);
    return calls;
  }
};

// The owner is told once, on the build's thread, when the first lists are published: from the
// index before the check's first directory call returns, without one when the scan has ended; the
// lists the check finds later are published without a word.
TEST(ListBuild, TheOwnerIsToldOnceWhenTheFirstListsArePublished) {
  struct Case {
    const char* name;
    bool indexBefore;
    std::function<void(Library&)> change;
    bool toldWhileTheScanIsHeld;
    bool changed;  // the check published other lists
  } cases[] = {
      {"no index", false, [](Library&) {}, false, false},
      {"from the index", true, [](Library&) {}, true, false},
      {"from the index, the check finds a picture added", true,
       [](Library& l) { l.files.AddFile(u"E:\\pics\\sub\\e.jpg"); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Library library;
    if (c.indexBefore) {
      ListBuild first(library.Request());
      first.WaitFinished();
    }
    c.change(library);
    Told told;
    DirectoryGate gate;
    ListBuildRequest request = library.Request(gate.Around(library.files.Files()));
    request.listsKnown = told.Callback();
    ListBuild build(std::move(request));
    gate.WaitForACall();
    // Published before told: the lists are there whenever the word has come.
    EXPECT_EQ(told.Calls(), c.toldWhileTheScanIsHeld ? 1 : 0);
    if (told.Calls() > 0) {
      EXPECT_NE(build.Lists(), nullptr);
    }
    const auto atFirst = build.Lists();
    gate.Open();
    build.WaitFinished();
    EXPECT_EQ(told.Calls(), 1);
    EXPECT_TRUE(told.onAnotherThread);
    ASSERT_NE(build.Lists(), nullptr);
    EXPECT_EQ(build.Result().changed, c.changed);
    if (c.indexBefore) {
      EXPECT_EQ(atFirst != build.Lists(), c.changed);
    }
  }
}

// Lists that come once the owner has begun to end the build are published to nobody: the owner,
// and the window it would post to, may be gone.
TEST(ListBuild, NobodyIsToldOnceTheBuildIsEnded) {
  Library library;
  {
    ListBuild first(library.Request());
    first.WaitFinished();
  }
  // Held in the read of the list file, before the index (and its lists) are read; the gate and the
  // word live on with the thread, which outlasts its owner.
  auto gate = std::make_shared<DirectoryGate>();
  auto calls = std::make_shared<std::atomic<int>>(0);
  auto tree = std::make_shared<FakeFiles>(library.files);
  ShowFiles held = gate->AroundReads(tree->Files());
  held.readLines = [gate, tree, inner = held.readLines](const String& path) { return inner(path); };
  ListBuildRequest request = library.Request(held);
  request.listsKnown = [calls] { ++*calls; };
  {
    ListBuild build(std::move(request));
    gate->WaitForACall();
  }
  gate->Open();
  ListBuild::JoinLeftThreads();
  EXPECT_EQ(*calls, 0);
}

// The owner ends while a directory call hangs: it does not wait for the call; the thread goes on
// to the process's holder and ends there once the call returns.
TEST(ListBuild, EndingDoesNotWaitForADirectoryCallThatHangs) {
  Library library;
  auto gate = std::make_shared<DirectoryGate>();
  // The gate and the fake tree live on with the thread: the copy holds them.
  auto tree = std::make_shared<FakeFiles>(library.files);
  ShowFiles held = gate->Around(tree->Files());
  held.listDirectory = [gate, tree, inner = held.listDirectory](const String& f, const auto& visit) {
    return inner(f, visit);
  };
  {
    ListBuild build(library.Request(held));
    gate->WaitForACall();
    // Leaving the scope ends the build: a build that waited for its thread would never get past
    // here, as the call it is in returns only once the gate opens below.
  }
  {
    std::lock_guard<std::mutex> hold(gate->mutex);
    EXPECT_FALSE(gate->open);
    EXPECT_EQ(gate->waiting, 1);
  }
  gate->Open();
  ListBuild::JoinLeftThreads();
}

}  // namespace
}  // namespace glimm
