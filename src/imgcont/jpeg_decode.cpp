#include "imgcont/jpeg_decode.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared before it; jerror.h names the messages.
#include "jpeglib.h"
// After jpeglib.h: its configuration decides which messages exist.
#include "jerror.h"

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
  // Step parameters.
  const uint8_t* bytes = nullptr;
  size_t size = 0;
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

void StepReadHeader(JpegSession& s) {
  jpeg_mem_src(&s.cinfo, s.bytes, static_cast<unsigned long>(s.size));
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
  // progressive file arrived. Here the whole file is in memory and the picture is decoded off the
  // screen on the worker, so there is nothing to show before it is complete: libjpeg decodes all
  // scans first (its default, no buffered-image mode), and the setting changes nothing visible.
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

}  // namespace

int JpegScaledSide(int side, int eighths) {
  return static_cast<int>((static_cast<long long>(side) * eighths + 7) / 8);
}

int JpegScaleFor(Size stored, Size atLeast) {
  if (atLeast.width <= 0 || atLeast.height <= 0) return 8;
  for (int eighths = 1; eighths < 8; ++eighths)
    if (JpegScaledSide(stored.width, eighths) >= atLeast.width &&
        JpegScaledSide(stored.height, eighths) >= atLeast.height)
      return eighths;
  return 8;
}

bool DecodeJpeg(ByteView jpeg, const JpegDecodeOptions& options, Bitmap& target, JpegDecodeResult& result,
                String* why) {
  target.Clear();
  if (jpeg.empty()) return Failure(why, u"empty file");
  JpegSession session;
  session.bytes = jpeg.data();
  session.size = jpeg.size();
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

  if (!RunStep(session, StepReadHeader)) return Failure(why, u"read header", session);
  const jpeg_decompress_struct& c = session.cinfo;
  result.stored = Size{static_cast<int>(c.image_width), static_cast<int>(c.image_height)};
  result.cmyk = c.jpeg_color_space == JCS_CMYK || c.jpeg_color_space == JCS_YCCK;
  result.grey = c.jpeg_color_space == JCS_GRAYSCALE;
  session.scaleEighths = options.atLeast ? JpegScaleFor(result.stored, options.atLeast(result.stored)) : 8;
  result.scaleEighths = session.scaleEighths;
  if (!RunStep(session, StepStart)) return Failure(why, u"choose output", session);
  // The size guard applies to the size decoded: a panorama shrunk for the screen fits.
  const ClaimedSize decoded{c.output_width, c.output_height};
  if (!ClaimedSizeFits(decoded)) return Failure(why, u"picture larger than the program can hold");
  // Before the picture's memory is taken: a worker asked to end meanwhile allocates nothing.
  if (ThreadStopRequested()) return Failure(why, u"the thread was asked to end");
  Bitmap picture;
  if (!picture.Create(static_cast<int>(c.output_width), static_cast<int>(c.output_height),
                      result.cmyk ? PixelFormat::Bits32 : PixelFormat::Bits24))
    return Failure(why, u"no memory for the picture");
  if (!RunStep(session, StepBegin)) return Failure(why, u"decode", session);
  if (c.output_width != static_cast<JDIMENSION>(picture.Width()) ||
      c.output_height != static_cast<JDIMENSION>(picture.Height()) ||
      c.output_components != (result.cmyk ? 4 : 3))
    return Failure(why, u"decoder output differs from its header");
  if (!ReadBands(session, picture, result.cmyk && c.saw_Adobe_marker, why)) return false;
  if (!RunStep(session, StepFinish)) return Failure(why, u"decode", session);
  target = std::move(picture);
  return true;
}

}  // namespace glimm
