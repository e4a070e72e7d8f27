/*
 * Checks a smart pointer for COM interfaces against an object that keeps its own count of
 * references. The steps change what the pointers hold, then compare two numbers: refs in the
 * object, and LiveComObjectCount measured from a base taken at the start of the test. The live
 * count follows references held, not objects, so one object held by three pointers counts as
 * three.
 */
#include <gtest/gtest.h>

#include "core/com_ptr_win32.h"

namespace glimm {
namespace {

// A COM object that counts its own references, to compare with what ComPtr says it holds.
class CountedObject : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid != IID_IUnknown) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs); }
  // Nothing is deleted at zero, so the object can live on the stack and its count can still be
  // read after the last release.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--refs); }
  long refs = 0;
};

HRESULT CreateInto(CountedObject& object, IUnknown** out) {
  object.AddRef();
  *out = &object;
  return S_OK;
}

TEST(ComPtrTest, EveryHeldReferenceIsCountedAndReleasedOnce) {
  CountedObject object;
  const long base = LiveComObjectCount();
  {
    ComPtr<IUnknown> first;
    ASSERT_EQ(CreateInto(object, first.Put()), S_OK);
    EXPECT_EQ(object.refs, 1);
    EXPECT_EQ(LiveComObjectCount(), base + 1);
    ComPtr<IUnknown> copy = first;
    EXPECT_EQ(object.refs, 2);
    EXPECT_EQ(LiveComObjectCount(), base + 2);
    ComPtr<IUnknown> moved = std::move(copy);
    EXPECT_FALSE(copy);
    EXPECT_EQ(LiveComObjectCount(), base + 2);
    ComPtr<IUnknown> queried = first.As<IUnknown>();
    EXPECT_EQ(object.refs, 3);
    EXPECT_EQ(LiveComObjectCount(), base + 3);
    moved = queried;  // releases moved's reference, takes another
    EXPECT_EQ(object.refs, 3);
    EXPECT_EQ(LiveComObjectCount(), base + 3);
    CreateInto(object, first.Put());  // Put releases the old reference first
    EXPECT_EQ(object.refs, 3);
    EXPECT_EQ(LiveComObjectCount(), base + 3);
  }
  EXPECT_EQ(object.refs, 0);
  EXPECT_EQ(LiveComObjectCount(), base);
}

TEST(ComPtrTest, FailedOutParameterCountsNothing) {
  const long base = LiveComObjectCount();
  ComPtr<IUnknown> empty;
  auto fail = [](IUnknown** out) {
    *out = nullptr;
    return E_FAIL;
  };
  EXPECT_EQ(fail(empty.Put()), E_FAIL);
  EXPECT_FALSE(empty);
  EXPECT_EQ(LiveComObjectCount(), base);
  CountedObject object;
  // Adopt takes a reference over without adding one. The AddRef below supplies it, so refs goes
  // from 0 to 1 and back to 0 at Reset; an Adopt that added its own would leave 1 behind.
  ComPtr<IUnknown> adopted = ComPtr<IUnknown>::Adopt(&object);
  object.AddRef();
  EXPECT_EQ(LiveComObjectCount(), base + 1);
  adopted.Reset();
  EXPECT_EQ(object.refs, 0);
  EXPECT_EQ(LiveComObjectCount(), base);
}

}  // namespace
}  // namespace glimm
