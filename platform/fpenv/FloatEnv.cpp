#include "platform/fpenv/FloatEnv.h"

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#include <xmmintrin.h>
#else
#error "The floating-point environment is only set up for x86 processors"
#endif

void MaskFPUExceptions() {
  fpu_control_t cw = kMaskedX87ControlWord;
  _FPU_SETCW(cw);
  // Only the mask bits change; rounding and the sticky flags stay as they are.
  _mm_setcsr(_mm_getcsr() | kSseExceptionMasks);
}

std::uint16_t X87ControlWord() {
  fpu_control_t cw;
  _FPU_GETCW(cw);
  return static_cast<std::uint16_t>(cw);
}

std::uint32_t SseControlStatus() { return _mm_getcsr(); }
