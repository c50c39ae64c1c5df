/// @file
/// The floating-point environment of the program: every exception masked.
///
/// Masked exceptions make a division by zero or an overflow produce an infinity
/// or a NaN instead of a trap, in our code and inside the GL implementation
/// alike. The state is per thread and threads inherit it from their creator, so
/// the program masks first, before any other thread exists.
#pragma once

#include <cstdint>

#include "platform/model/Export.h"

/// The x87 control word the program runs with: all six exceptions masked,
/// 64-bit precision, rounding to nearest.
inline constexpr std::uint16_t kMaskedX87ControlWord = 0x133F;
/// The SSE exception mask bits of MXCSR (invalid, denormal, divide by zero,
/// overflow, underflow, precision).
inline constexpr std::uint32_t kSseExceptionMasks = 0x1F80;

/// Masks every floating-point exception of the calling thread, x87 and SSE.
OGL_EXPORT void MaskFPUExceptions();

///@{
/// The current x87 control word and MXCSR of the calling thread.
OGL_EXPORT std::uint16_t X87ControlWord();
OGL_EXPORT std::uint32_t SseControlStatus();
///@}
