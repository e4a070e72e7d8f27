#pragma once

// Where a show stopped in its own order, kept for the next show of the same list when the show
// goes on where the last one stopped (fResume): in turn, the next entry; with the shuffled table,
// the entries of the pass not shown yet, in their order. Plain random order keeps nothing.
//
// The file lies beside the list's library index ("<hash>.pos" beside "<hash>.idx"), one per list
// file. It is data the user's disk may damage: written beside the old one and renamed over it,
// versioned and checksummed; a torn, foreign, older or newer file is ignored (the show then starts
// as it does without the setting).
//
// Threads: any; nothing here is shared.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/text.h"

namespace glimm {

struct ShowPosition {
  // The order the position belongs to (SlideCursor's order and fUseRandTbl): a position of
  // another order is not used.
  int32_t order = 0;
  int32_t fUseRandTbl = 0;
  // In turn: the next entry, by its place in the list and by its path.
  int32_t next = 0;
  String nextPath;
  // The shuffled table: the entries of the current pass not shown yet, in the table's order.
  std::vector<String> rest;

  bool operator==(const ShowPosition&) const = default;
};

inline constexpr uint32_t kShowPositionVersion = 1;
// A position of a million long paths is some 500 MB; a larger file is not one of ours.
inline constexpr size_t kMaxPositionBytes = size_t{512} << 20;

std::vector<uint8_t> EncodeShowPosition(const ShowPosition& position);
// The position in `bytes` when they are whole and of this version; otherwise nothing.
std::optional<ShowPosition> DecodeShowPosition(const std::vector<uint8_t>& bytes);

// The position file beside the index file of the same list.
String ShowPositionFile(const String& indexFile);
// Nothing when the file is missing or not a whole position of this version.
std::optional<ShowPosition> ReadShowPosition(const String& file);
// False when it could not be written; the old file is then as it was.
bool WriteShowPosition(const String& file, const ShowPosition& position);

}  // namespace glimm
