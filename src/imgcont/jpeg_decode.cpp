#include "imgcont/jpeg_decode.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it; jerror.h names the messages.
#include "jpeglib.h"
// After jpeglib.h: its configuration decides which messages exist.
#include "jerror.h"

#include "core/area_reduce.h"
#include "core/thread_stop.h"
#include "core/tick_gate.h"

namespace glimm {

namespace {

// Rows decoded between two looks at the thread's stop request and the show's ticks: a band of a
// 50-megapixel photograph decodes in a few milliseconds.
constexpr int kRowsPerBand = 64;
// A progressive file may split its picture into any number of scans, each a pass over the whole
// picture; a damaged or hostile file with thousands of them would keep the worker for minutes.
// Real encoders write about ten.
constexpr int kMaxScans = 500;
// The piece of a file read at a time when its bytes come from a reader: small enough to stay in
// the processor's cache, large enough that reading costs little beside decoding.
constexpr size_t kReadBytes = 128 * 1024;

// How libjpeg reports an error to us: error_exit (and the warnings that mean damaged data) jump
// back to the setjmp of RunStep. Everything a jump leaves behind is plain C data, owned by
// JpegSession, whose destructor frees libjpeg's memory; no C++ object with a destructor lives in
// a frame that a jump crosses.
struct JpegSession {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  bool created = false;
  char message[JMSG_LENGTH_MAX] = {};
  // Step parameters. The bytes are in memory, or come from `reader` through `buffer`.
  const uint8_t* bytes = nullptr;
  size_t size = 0;
  jpeg_source_mgr source{};
  const JpegByteReader* reader = nullptr;
  std::vector<uint8_t> buffer;
  size_t readSoFar = 0;
  bool keepHead = false;  // while the header is read, what comes is kept in `head`
  std::vector<uint8_t> head;
  String readError;
  bool smoothing = false;
  int scaleEighths = 8;
  JSAMPROW rows[kRowsPerBand] = {};
  int bandRows = 0;

  ~JpegSession() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

JpegSession& SessionOf(j_common_ptr cinfo) { return *static_cast<JpegSession*>(cinfo->client_data); }

[[noreturn]] void Jump(JpegSession& session) { std::longjmp(session.jump, 1); }

void OnError(j_common_ptr cinfo) {
  JpegSession& session = SessionOf(cinfo);
  (*cinfo->err->format_message)(cinfo, session.message);
  Jump(session);
}

// Warnings that mean the picture's data is damaged fail the load, as any decoder error does:
// bits the picture needs are missing (a cut file) or cannot be decoded. The others leave the
// picture as it decodes: extraneous bytes before a marker (many cameras write them), an unknown
// JFIF revision or Adobe transform, a bad ICC marker (the colour reader judges the profile
// itself), and a file that ends without its end marker once every bit the picture needs was
// there (libjpeg reads ahead at the end of the data; a cut that loses picture data also says
// "premature end of data segment").
bool MeansDamagedData(int code) {
  switch (code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
      return true;
    default:
      return false;
  }
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  if (MeansDamagedData(cinfo->err->msg_code)) OnError(cinfo);
  ++cinfo->err->num_warnings;
}

void OnOutput(j_common_ptr) {}  // nothing goes to the standard error

// Called by libjpeg as it works through the input (every row of blocks of every scan of a
// progressive file) and once per call of jpeg_read_scanlines.
void OnProgress(j_common_ptr cinfo) {
  JpegSession& session = SessionOf(cinfo);
  GiveWayToTicks();
  if (ThreadStopRequested()) {
    std::snprintf(session.message, sizeof session.message, "the thread was asked to end");
    Jump(session);
  }
  if (session.cinfo.progressive_mode && session.cinfo.input_scan_number > kMaxScans) {
    std::snprintf(session.message, sizeof session.message, "more than %d scans", kMaxScans);
    Jump(session);
  }
}

// The next piece of the file from the reader into the session's buffer: how many bytes came, or
// nothing on a read error (its text in readError). Never throws: it runs inside libjpeg.
std::optional<size_t> ReadPiece(JpegSession& s) {
  try {
    std::optional<size_t> got = (*s.reader)(s.buffer.data(), s.buffer.size(), &s.readError);
    if (got && *got > s.buffer.size()) got.reset();
    if (got && s.keepHead) s.head.insert(s.head.end(), s.buffer.data(), s.buffer.data() + *got);
    return got;
  } catch (...) {
    s.readError = u"no memory";
    return std::nullopt;
  }
}

void NoteReadError(JpegSession& s) {
  std::snprintf(s.message, sizeof s.message, "read file: %s", StringToUtf8(s.readError).c_str());
}

// libjpeg's source callbacks for a reader, as its own file source does them: at the end of the
// file the data ends with an inserted end marker and a warning (which fails the picture only when
// data the picture needs is missing).
void InitSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr cinfo) {
  JpegSession& s = SessionOf(reinterpret_cast<j_common_ptr>(cinfo));
  const std::optional<size_t> got = ReadPiece(s);
  if (!got) {
    NoteReadError(s);
    Jump(s);
  }
  size_t count = *got;
  if (count == 0) {
    if (s.readSoFar == 0) {
      std::snprintf(s.message, sizeof s.message, "empty file");
      Jump(s);
    }
    WARNMS(cinfo, JWRN_JPEG_EOF);
    s.buffer[0] = 0xFF;
    s.buffer[1] = JPEG_EOI;
    count = 2;
  }
  s.readSoFar += count;
  s.source.next_input_byte = s.buffer.data();
  s.source.bytes_in_buffer = count;
  return TRUE;
}

void SkipSource(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr& source = *cinfo->src;
  while (static_cast<size_t>(count) > source.bytes_in_buffer) {
    count -= static_cast<long>(source.bytes_in_buffer);
    source.fill_input_buffer(cinfo);
  }
  source.next_input_byte += count;
  source.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void StepReadHeader(JpegSession& s) {
  if (s.reader) {
    s.source.init_source = InitSource;
    s.source.fill_input_buffer = FillSource;
    s.source.skip_input_data = SkipSource;
    s.source.resync_to_restart = jpeg_resync_to_restart;
    s.source.term_source = TermSource;
    s.cinfo.src = &s.source;
  } else {
    jpeg_mem_src(&s.cinfo, s.bytes, static_cast<unsigned long>(s.size));
  }
  jpeg_read_header(&s.cinfo, TRUE);
}

void StepStart(JpegSession& s) {
  j_decompress_ptr c = &s.cinfo;
  const bool fourComponents = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
  c->out_color_space = fourComponents ? JCS_CMYK : JCS_EXT_BGR;
  c->scale_num = static_cast<unsigned int>(s.scaleEighths);
  c->scale_denom = 8;
  c->do_block_smoothing = s.smoothing ? TRUE : FALSE;
  // The old decoder's progressive display drew the picture on the screen scan by scan while a
  // progressive file arrived. Here the file is read piece by piece as the decode asks for it (or
  // is already in memory), and the picture is decoded off the screen on the worker, so there is
  // nothing to show before it is complete: libjpeg decodes all scans first (its default, no
  // buffered-image mode), and the setting changes nothing visible.
  c->buffered_image = FALSE;
  // A file whose decode would need more memory than one bitmap may hold (the coefficients of a
  // huge progressive picture) fails instead of exhausting the address space.
  c->mem->max_memory_to_use =
      static_cast<long>(MaxBitmapBytes() > 0x7FFFFFFF ? 0x7FFFFFFF : MaxBitmapBytes());
  jpeg_calc_output_dimensions(c);
}

void StepBegin(JpegSession& s) { jpeg_start_decompress(&s.cinfo); }

void StepBand(JpegSession& s) {
  int done = 0;
  while (done < s.bandRows) {
    const JDIMENSION got =
        jpeg_read_scanlines(&s.cinfo, s.rows + done, static_cast<JDIMENSION>(s.bandRows - done));
    if (got == 0) {  // only a suspending source returns none, and ours never suspends
      std::snprintf(s.message, sizeof s.message, "no rows came from the decoder");
      Jump(s);
    }
    done += static_cast<int>(got);
  }
}

void StepFinish(JpegSession& s) { jpeg_finish_decompress(&s.cinfo); }

// Runs one step; false, with libjpeg's message in the session, when it jumped out with an error.
// Only plain data lives in this frame.
bool RunStep(JpegSession& session, void (*step)(JpegSession&)) {
  if (setjmp(session.jump) != 0) return false;
  step(session);
  return true;
}

bool Failure(String* why, const char16_t* step, const JpegSession& session) {
  if (why) *why = String(step) + u": " + Utf8ToString(session.message);
  return false;
}

bool Failure(String* why, const char16_t* text) {
  if (why) *why = text;
  return false;
}

void InvertRows(Bitmap& picture, int first, int count) {
  const size_t bytes = static_cast<size_t>(picture.Width()) * 4;
  for (int y = first; y < first + count; ++y) {
    uint8_t* row = picture.ScanLine(y);
    for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(255 - row[i]);
  }
}

// Decodes the picture's rows band by band into its scan lines, looking at the show's ticks and the
// thread's stop request between two bands.
bool ReadBands(JpegSession& session, Bitmap& picture, bool inverted, String* why) {
  for (int first = 0; first < picture.Height(); first += kRowsPerBand) {
    GiveWayToTicks();
    if (ThreadStopRequested()) return Failure(why, u"the thread was asked to end");
    session.bandRows = picture.Height() - first < kRowsPerBand ? picture.Height() - first : kRowsPerBand;
    for (int i = 0; i < session.bandRows; ++i) session.rows[i] = picture.ScanLine(first + i);
    if (!RunStep(session, StepBand)) return Failure(why, u"decode", session);
    // Adobe's writers store CMYK inverted (255 no ink), and say so with their APP14 marker.
    if (inverted) InvertRows(picture, first, session.bandRows);
  }
  return true;
}

// Decodes the picture's rows into a ring of rows and reduces them, as they come, to `picture`'s
// size. The ring holds the rows one target row covers and a band more, so that the decoder works
// a band at a time and the reduction never waits for rows it has dropped.
bool ReadReduced(JpegSession& session, Bitmap& picture, String* why) {
  const int width = static_cast<int>(session.cinfo.output_width);
  const int height = static_cast<int>(session.cinfo.output_height);
  const int ringRows = AreaRowsAtMost(height, picture.Height()) + kRowsPerBand;
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  std::vector<uint8_t> ring;
  std::vector<const uint8_t*> covered;
  try {
    ring.resize(rowBytes * static_cast<size_t>(ringRows));
  } catch (const std::bad_alloc&) {
    return Failure(why, u"no memory for the picture");
  }
  const auto slot = [&](int row) { return ring.data() + rowBytes * static_cast<size_t>(row % ringRows); };
  int decoded = 0;
  bool decodeFailed = false;
  // libjpeg's jumps return into RunStep, below this frame: nothing here is crossed by one.
  const AreaSourceRows rows = [&](int first, int count) -> const uint8_t* const* {
    if (first < 0 || count <= 0 || first + count > height || count > ringRows) return nullptr;
    while (decoded < first + count) {
      // Rows from `first` on are kept; the ones before it may be written over.
      const int upTo = std::min(height, std::min(first, decoded) + ringRows);
      session.bandRows = std::min(kRowsPerBand, upTo - decoded);
      for (int i = 0; i < session.bandRows; ++i) session.rows[i] = slot(decoded + i);
      if (!RunStep(session, StepBand)) {
        decodeFailed = true;
        return nullptr;
      }
      decoded += session.bandRows;
    }
    covered.clear();
    for (int k = 0; k < count; ++k) covered.push_back(slot(first + k));
    return covered.data();
  };
  if (ReduceRowsByAreaAverage(Size{width, height}, 3, rows, picture) && decoded == height) return true;
  if (decodeFailed) return Failure(why, u"decode", session);
  if (ThreadStopRequested()) return Failure(why, u"the thread was asked to end");
  return Failure(why, u"the decoded rows could not be reduced");
}

// The bytes of the session's file that hold its header, once it is read.
ByteView HeadOf(const JpegSession& session) {
  if (!session.reader) return ByteView(session.bytes, session.size);
  return ByteView(session.head.data(), session.head.size());
}

// Reads the header, chooses the scale, and decodes the picture (reduced when asked) into target.
bool Decode(JpegSession& session, const JpegDecodeOptions& options, Bitmap& target, JpegDecodeResult& result,
            String* why) {
  session.smoothing = options.smoothing;
  session.cinfo.err = jpeg_std_error(&session.errors);
  session.errors.error_exit = OnError;
  session.errors.emit_message = OnMessage;
  session.errors.output_message = OnOutput;
  session.cinfo.client_data = &session;
  if (!RunStep(session, [](JpegSession& s) { jpeg_create_decompress(&s.cinfo); }))
    return Failure(why, u"create decoder", session);
  session.created = true;
  session.progress.progress_monitor = OnProgress;
  session.cinfo.progress = &session.progress;

  if (!RunStep(session, StepReadHeader)) {
    if (session.reader && session.readSoFar == 0 && session.readError.empty())
      return Failure(why, u"empty file");
    return Failure(why, u"read header", session);
  }
  session.keepHead = false;
  if (options.onHeader) options.onHeader(HeadOf(session));
  const jpeg_decompress_struct& c = session.cinfo;
  result.stored = Size{static_cast<int>(c.image_width), static_cast<int>(c.image_height)};
  result.cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  result.grey = c.jpeg_color_space == JCS_GRAYSCALE;
  const Size wanted = options.atLeast ? options.atLeast(result.stored) : Size{};
  session.scaleEighths =
      options.eighths >= 1 && options.eighths <= 8 ? options.eighths : JpegScaleFor(result.stored, wanted);
  result.scaleEighths = session.scaleEighths;
  if (!RunStep(session, StepStart)) return Failure(why, u"choose output", session);
  // The size guard applies to the size decoded: a panorama shrunk for the screen fits.
  const ClaimedSize decoded{c.output_width, c.output_height};
  if (!ClaimedSizeFits(decoded)) return Failure(why, u"picture larger than the program can hold");
  const Size decodedSize{static_cast<int>(c.output_width), static_cast<int>(c.output_height)};
  const bool reduces = options.reduceToAtLeast && !result.cmyk && wanted.width > 0 && wanted.height > 0 &&
                       wanted.width <= decodedSize.width && wanted.height <= decodedSize.height &&
                       !(wanted == decodedSize);
  const Size pictureSize = reduces ? wanted : decodedSize;
  // Before the picture's memory is taken: a worker asked to end meanwhile allocates nothing.
  if (ThreadStopRequested()) return Failure(why, u"the thread was asked to end");
  Bitmap picture;
  if (!picture.Create(pictureSize.width, pictureSize.height,
                      result.cmyk || reduces ? PixelFormat::Bits32 : PixelFormat::Bits24))
    return Failure(why, u"no memory for the picture");
  if (!RunStep(session, StepBegin)) return Failure(why, u"decode", session);
  if (c.output_width != static_cast<JDIMENSION>(decodedSize.width) ||
      c.output_height != static_cast<JDIMENSION>(decodedSize.height) ||
      c.output_components != (result.cmyk ? 4 : 3))
    return Failure(why, u"decoder output differs from its header");
  if (reduces) {
    if (!ReadReduced(session, picture, why)) return false;
  } else if (!ReadBands(session, picture, result.cmyk && c.saw_Adobe_marker, why)) {
    return false;
  }
  if (!RunStep(session, StepFinish)) return Failure(why, u"decode", session);
  target = std::move(picture);
  return true;
}

}  // namespace

int JpegScaledSide(int side, int eighths) {
  return static_cast<int>((static_cast<long long>(side) * eighths + 7) / 8);
}

int JpegSmallestCoveringScale(Size stored, Size atLeast) {
  if (atLeast.width <= 0 || atLeast.height <= 0) return 8;
  for (int eighths = 1; eighths < 8; ++eighths)
    if (JpegScaledSide(stored.width, eighths) >= atLeast.width &&
        JpegScaledSide(stored.height, eighths) >= atLeast.height)
      return eighths;
  return 8;
}

int JpegScaleFor(Size stored, Size atLeast) {
  const int smallest = JpegSmallestCoveringScale(stored, atLeast);
  for (int eighths = 8; eighths > smallest; --eighths) {
    const ClaimedSize decoded{static_cast<uint32_t>(JpegScaledSide(stored.width, eighths)),
                              static_cast<uint32_t>(JpegScaledSide(stored.height, eighths))};
    if (ClaimedSizeFits(decoded)) return eighths;
  }
  return smallest;
}

bool DecodeJpeg(ByteView jpeg, const JpegDecodeOptions& options, Bitmap& target, JpegDecodeResult& result,
                String* why) {
  target.Clear();
  if (jpeg.empty()) return Failure(why, u"empty file");
  JpegSession session;
  session.bytes = jpeg.data();
  session.size = jpeg.size();
  return Decode(session, options, target, result, why);
}

bool DecodeJpeg(const JpegByteReader& read, const JpegDecodeOptions& options, Bitmap& target,
                JpegDecodeResult& result, String* why) {
  target.Clear();
  JpegSession session;
  session.reader = &read;
  session.keepHead = true;
  try {
    session.buffer.resize(kReadBytes);
  } catch (const std::bad_alloc&) {
    return Failure(why, u"no memory for the file's bytes");
  }
  return Decode(session, options, target, result, why);
}

}  // namespace glimm
