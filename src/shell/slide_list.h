#pragma once

// Building and walking the slide list: the picture files of ImgSlst1.lst (optionally sorted),
// the picture files found in the folders of ImgSlst2.lst, the shuffles and the choice of the
// next entry.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/random.h"
#include "core/text.h"
#include "shell/library_index.h"
#include "shell/show_files.h"

namespace glimm {

using StringList = std::vector<String>;

// The masks of the folder search, in the order their files are appended.
const std::vector<String>& PictureMasks();

// The lines of the list file, then, for a non-zero sortKey, sorted (1: by path, ordinal on
// UTF-16 code units; any other value: by file age, earliest first) ascending or, for a non-zero
// `descending`, descending. Sorting drops the entries whose files are missing, unless all of
// them are.
StringList LoadSortedList(const String& listFile, int32_t sortKey, int32_t descending,
                          const ShowFiles& files);

// Appends to `target`, folder by folder and mask by mask, the files of each folder's whole tree
// whose names match the mask, in depth-first order. A listed folder that cannot be opened (an
// unplugged disk, a share that is off) is skipped and, when `unopened` is given, appended to it.
//
// Links to folders met inside a tree (symbolic links, junctions) are not walked into: a link to
// the tree's own parent would walk the same folders again and again, and one to a sibling would
// list its pictures twice under two paths. Telling links apart costs nothing, as the listing says
// what each entry is. A folder that is listed in the folder list is walked wherever it lies, so a
// linked folder is shown by listing it there.
void ScanFolders(const StringList& folders, StringList& target, const ShowFiles& files,
                 StringList* unopened = nullptr);
// The same walk into the paths the show holds, with what the library index keeps of each picture
// (its size and last-write time as the listing gave them) at the same place in `facts`.
void ScanFolderEntries(const StringList& folders, SlidePaths& paths, std::vector<IndexEntry>& facts,
                       const ShowFiles& files, StringList* unopened = nullptr);

// Puts the entries into a random order, in place: entry a of the m remaining, a = random below m,
// is taken next, until none remain.
void ShuffleList(StringList& list, Random& random);
// The same shuffle of a table of positions.
void ShuffleList(std::vector<int32_t>& list, Random& random);

// Where the slideshow stands in the list, and the order it walks it in.
struct SlideCursor {
  int32_t SlideIndex = 0;   // the next entry, or in plain random order the one last chosen
  int32_t order = 0;        // 0: in turn; non-zero: random
  int32_t fUseRandTbl = 0;  // with random order: shuffled table walked in turn
};

// Chooses the position of the next picture and puts its path into *path (read before the list
// is reshuffled at the end of a pass). `count` is SlideCount; the list must hold that many.
int32_t ChooseSlidePosition(StringList& list, int32_t count, SlideCursor& cursor, Random& random,
                            String* path);
// The same choice over a list held elsewhere: `read` is called with the position chosen before
// `reshuffle` shuffles the list at the end of a pass.
int32_t ChooseSlidePosition(int32_t count, SlideCursor& cursor, Random& random,
                            const std::function<void(int32_t position)>& read,
                            const std::function<void()>& reshuffle);

}  // namespace glimm
