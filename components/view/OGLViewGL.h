// The GL value of each enumerated view and fog setting: the one place where a
// setting meets its GL constant.
//
// Each switch names every enumerator, so a new one without a GL value warns.
// A value outside its enumeration (only a cast makes one) gets the GL value of
// the setting's declared default, so a bad value never selects an arbitrary
// constant or reads past a table.
#pragma once

#include <GL/gl.h>

#include <optional>

#include "components/OGLClass.h"

// The face culling removes; none when culling is off (cfNone, the default).
constexpr std::optional<GLenum> GLCulledFace(TCullFace value) {
  switch (value) {
    case cfNone: return std::nullopt;
    case cfFront: return GL_FRONT;
    case cfBack: return GL_BACK;
  }
  return std::nullopt;
}

// A hint's value; quDontCare is the default.
constexpr GLenum GLQualityHint(TQuality value) {
  switch (value) {
    case quFastest: return GL_FASTEST;
    case quNicest: return GL_NICEST;
    case quDontCare: return GL_DONT_CARE;
  }
  return GL_DONT_CARE;
}

// How polygons are rasterised; pmFill is the default.
constexpr GLenum GLPolygonMode(TPolygonMode value) {
  switch (value) {
    case pmPoint: return GL_POINT;
    case pmLine: return GL_LINE;
    case pmFill: return GL_FILL;
  }
  return GL_FILL;
}

// smSmooth is the default.
constexpr GLenum GLShadeModel(TShadeModel value) {
  switch (value) {
    case smFlat: return GL_FLAT;
    case smSmooth: return GL_SMOOTH;
  }
  return GL_SMOOTH;
}

// fmExp is the default.
constexpr GLenum GLFogMode(TFogMode value) {
  switch (value) {
    case fmLinear: return GL_LINEAR;
    case fmExp: return GL_EXP;
    case fmExp2: return GL_EXP2;
  }
  return GL_EXP;
}
