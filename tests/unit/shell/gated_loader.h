#pragma once

// A decoder that holds every decode until the test lets it pass (or its thread is asked to end),
// for the tests of preparing pictures on another thread.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <mutex>
#include <thread>
#include <vector>

#include "core/thread_stop.h"
#include "imgcont/img_container.h"
#include "shell/picture_preparation.h"
#include "shell/slideshow.h"

namespace glimm::test {

// Holds every decode until the test opens it; counts what passed through, on any thread.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = true;
  int entered = 0;
  std::vector<String> loads;
  std::thread::id madeOn, destroyedOn;

  void Close() {
    std::lock_guard<std::mutex> lock(mutex);
    open = false;
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      open = true;
    }
    changed.notify_all();
  }
  void WaitEntered(int count) {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return entered >= count; });
  }
};

// Pictures by path (24-bit, of the given size); other paths fail. Waits at the gate.
class GatedLoader : public SlideLoader {
 public:
  GatedLoader(std::shared_ptr<Gate> gate, std::map<String, Size> sizes)
      : gate_(std::move(gate)), sizes_(sizes) {}
  bool LoadPicture(const String& path, Bitmap& target, const DisplayColour&) override {
    {
      std::unique_lock<std::mutex> lock(gate_->mutex);
      ++gate_->entered;
      gate_->loads.push_back(path);
      gate_->changed.notify_all();
      // Like a decoder between two bands of rows, the held decode gives up once its thread is
      // asked to end.
      while (!gate_->open) {
        if (ThreadStopRequested()) return false;
        gate_->changed.wait_for(lock, std::chrono::milliseconds(2));
      }
    }
    auto it = sizes_.find(path);
    if (it == sizes_.end()) return false;
    last_ = PictureInfo{it->second.width, it->second.height, 24};
    return target.Create(it->second.width, it->second.height, PixelFormat::Bits24);
  }
  PictureInfo LastPicture() override { return last_; }

 private:
  std::shared_ptr<Gate> gate_;
  std::map<String, Size> sizes_;
  PictureInfo last_;
};

class GatedTools : public PictureTools {
 public:
  GatedTools(std::shared_ptr<Gate> gate, std::map<String, Size> sizes) : gate_(gate), loader_(gate, sizes) {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->madeOn = std::this_thread::get_id();
  }
  ~GatedTools() override {
    std::lock_guard<std::mutex> lock(gate_->mutex);
    gate_->destroyedOn = std::this_thread::get_id();
  }
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap& target, const Bitmap& source, int kind) override {
    return images_.ToneConvert(target, source, kind);
  }

 private:
  std::shared_ptr<Gate> gate_;
  GatedLoader loader_;
  ImgContainer images_;
};

// Tools whose work fails in the ways the show must hear about on the window's thread.
class FailingTools : public PictureTools {
 public:
  enum class Failure { ToneThrows, ToneOutOfMemory };
  FailingTools(Failure failure, std::map<String, Size> sizes)
      : failure_(failure), loader_(std::make_shared<Gate>(), std::move(sizes)) {}
  SlideLoader& Loader() override { return loader_; }
  bool ToneConvert(Bitmap&, const Bitmap&, int) override {
    if (failure_ == Failure::ToneThrows) throw std::length_error("tone");
    // As the image container does when the toned copy cannot get its memory.
    reports_.push_back(ErrorReport{u"メモリが確保出来ません!!", u"Error!!"});
    return false;
  }
  std::vector<ErrorReport> TakeReports() override { return std::exchange(reports_, {}); }

 private:
  Failure failure_;
  GatedLoader loader_;
  std::vector<ErrorReport> reports_;
};

inline PictureToolsFactory Factory(std::shared_ptr<Gate> gate, std::map<String, Size> sizes) {
  return
      [gate, sizes]() -> std::unique_ptr<PictureTools> { return std::make_unique<GatedTools>(gate, sizes); };
}

}  // namespace glimm::test
