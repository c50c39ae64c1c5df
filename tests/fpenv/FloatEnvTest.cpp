// Masking must hold for both units (x87 for long double, SSE for float/double)
// and for threads started afterwards, as the GL implementation starts its own.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <thread>

#include "platform/fpenv/FloatEnv.h"

namespace {

template <class F>
F Divide(F a, F b) {
  volatile F x = a;
  volatile F y = b;
  return x / y;
}

// Traps on, so that a unit left unmasked would kill the test with SIGFPE. The
// sticky flags are cleared first: an x87 flag left pending by an earlier case
// would fire as soon as its trap is enabled.
void EnableTraps() {
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
}

// The x87 control word reads back with reserved bit 6 set.
std::uint16_t MeaningfulBits(std::uint16_t cw) { return static_cast<std::uint16_t>(cw & ~0x0040); }

void ExpectNoTraps() {
  EXPECT_TRUE(std::isinf(Divide(1.0f, 0.0f)));
  EXPECT_TRUE(std::isinf(Divide(1.0, 0.0)));
  EXPECT_TRUE(std::isinf(Divide(1.0L, 0.0L)));
  EXPECT_TRUE(std::isnan(Divide(0.0, 0.0)));
  EXPECT_TRUE(std::isinf(Divide(1e308, 1e-308)));
}

TEST(FloatEnv, MaskingSetsTheControlWordsAndTurnsTrapsIntoInfinities) {
  EnableTraps();
  MaskFPUExceptions();
  EXPECT_EQ(MeaningfulBits(X87ControlWord()), kMaskedX87ControlWord);
  EXPECT_EQ(SseControlStatus() & kSseExceptionMasks, kSseExceptionMasks);
  ExpectNoTraps();
}

TEST(FloatEnv, ThreadsStartedAfterMaskingInheritIt) {
  EnableTraps();
  MaskFPUExceptions();
  std::uint16_t cw = 0;
  std::uint32_t csr = 0;
  std::thread([&] {
    cw = X87ControlWord();
    csr = SseControlStatus();
    ExpectNoTraps();
  }).join();
  EXPECT_EQ(MeaningfulBits(cw), kMaskedX87ControlWord);
  EXPECT_EQ(csr & kSseExceptionMasks, kSseExceptionMasks);
}

}  // namespace
