#include "platform/gl/EglContext.h"

#include <EGL/eglext.h>

#include <QWindow>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::string EglError(const char* what) {
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
  return text;
}

bool HasExtension(const char* list, std::string_view name) {
  for (std::string_view rest = list ? list : ""; !rest.empty();) {
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == name) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

// Desktop GL for the calls of one scope, whatever API the thread had bound:
// which context is current is asked per API.
class TOpenGLApi {
 public:
  TOpenGLApi() : previous_(eglQueryAPI()) {
    if (previous_ != EGL_OPENGL_API) eglBindAPI(EGL_OPENGL_API);
  }
  ~TOpenGLApi() {
    if (previous_ != EGL_OPENGL_API && previous_ != EGL_NONE) eglBindAPI(previous_);
  }
  TOpenGLApi(const TOpenGLApi&) = delete;
  TOpenGLApi& operator=(const TOpenGLApi&) = delete;

 private:
  EGLenum previous_;
};

// The process's one surfaceless display, initialised at its first use and
// terminated when the process ends.
class TEglDisplay {
 public:
  static const TEglDisplay& Get() {
    static const TEglDisplay display;
    return display;
  }
  // Whether a display was made, so that a process that draws through Qt asks
  // EGL nothing.
  static bool Made() { return made_.load(std::memory_order_acquire); }

  EGLDisplay Handle() const { return display_; }
  const std::string& Problem() const { return problem_; }

  ~TEglDisplay() {
    if (display_ == EGL_NO_DISPLAY) return;
    made_.store(false, std::memory_order_release);
    eglTerminate(display_);
    eglReleaseThread();
  }
  TEglDisplay(const TEglDisplay&) = delete;
  TEglDisplay& operator=(const TEglDisplay&) = delete;

 private:
  TEglDisplay() {
    // Client extensions come with EGL 1.5 or EGL_EXT_client_extensions; none: no EGL driver at all.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(client, "EGL_MESA_platform_surfaceless")) {
      problem_ = client ? "EGL offers no surfaceless platform (EGL_MESA_platform_surfaceless)"
                        : "EGL finds no driver (no client extensions)";
      return;
    }
    const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
      problem_ = EglError("eglGetPlatformDisplay of the surfaceless platform");
      return;
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
      problem_ = EglError("eglInitialize of the surfaceless display");
      return;
    }
    display_ = display;
    made_.store(true, std::memory_order_release);
    if (!eglBindAPI(EGL_OPENGL_API)) problem_ = "EGL's surfaceless display offers no desktop OpenGL";
  }

  static inline std::atomic<bool> made_{false};
  EGLDisplay display_ = EGL_NO_DISPLAY;
  std::string problem_;
};

EGLint Attribute(EGLDisplay display, EGLConfig config, EGLint name) {
  EGLint value = 0;
  eglGetConfigAttrib(display, config, name, &value);
  return value;
}

// A size the format leaves unset (-1) as the number it stands for.
int Asked(int size, int unset) { return size < 0 ? unset : size; }

// The config closest to `f`: the colour sizes asked for exactly (8 bits each
// when not given), then enough alpha, depth, stencil and samples, then the
// least beyond them.
std::optional<EGLConfig> ChooseConfig(EGLDisplay display, const QSurfaceFormat& f) {
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,       EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_BIT,   EGL_COLOR_BUFFER_TYPE, EGL_RGB_BUFFER,
                           EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) return std::nullopt;
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  if (!eglChooseConfig(display, wanted, configs.data(), count, &count) || count <= 0) return std::nullopt;
  configs.resize(static_cast<std::size_t>(count));

  const std::array<int, 3> colour = {Asked(f.redBufferSize(), 8), Asked(f.greenBufferSize(), 8),
                                     Asked(f.blueBufferSize(), 8)};
  const int alpha = Asked(f.alphaBufferSize(), 0);
  const int depth = Asked(f.depthBufferSize(), 0);
  const int stencil = Asked(f.stencilBufferSize(), 0);
  const int samples = Asked(f.samples(), 0);
  const auto key = [&](EGLConfig c) {
    const auto a = [&](EGLint name) { return static_cast<int>(Attribute(display, c, name)); };
    const int colour_off = std::abs(a(EGL_RED_SIZE) - colour[0]) + std::abs(a(EGL_GREEN_SIZE) - colour[1]) +
                           std::abs(a(EGL_BLUE_SIZE) - colour[2]);
    const auto short_of = [](int have, int want) { return std::max(0, want - have); };
    return std::array<int, 8>{colour_off,
                              short_of(a(EGL_DEPTH_SIZE), depth),
                              short_of(a(EGL_STENCIL_SIZE), stencil),
                              short_of(a(EGL_ALPHA_SIZE), alpha),
                              std::abs(a(EGL_SAMPLES) - samples),
                              a(EGL_DEPTH_SIZE) - depth,
                              a(EGL_STENCIL_SIZE) - stencil,
                              a(EGL_ALPHA_SIZE) - alpha};
  };
  return *std::min_element(configs.begin(), configs.end(), [&](EGLConfig x, EGLConfig y) { return key(x) < key(y); });
}

// What the config gives, as Qt would tell it of a context it made.
QSurfaceFormat FormatOf(EGLDisplay display, EGLConfig config) {
  QSurfaceFormat f;
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  // A pbuffer has one colour buffer, and a swap shows nothing.
  f.setSwapBehavior(QSurfaceFormat::SingleBuffer);
  f.setRedBufferSize(Attribute(display, config, EGL_RED_SIZE));
  f.setGreenBufferSize(Attribute(display, config, EGL_GREEN_SIZE));
  f.setBlueBufferSize(Attribute(display, config, EGL_BLUE_SIZE));
  f.setAlphaBufferSize(Attribute(display, config, EGL_ALPHA_SIZE));
  f.setDepthBufferSize(Attribute(display, config, EGL_DEPTH_SIZE));
  f.setStencilBufferSize(Attribute(display, config, EGL_STENCIL_SIZE));
  f.setSamples(Attribute(display, config, EGL_SAMPLES));
  return f;
}

}  // namespace

std::string TEglContext::DisplayProblem() { return TEglDisplay::Get().Problem(); }

std::unique_ptr<TEglContext> TEglContext::Create(const QSurfaceFormat& requested) {
  const TEglDisplay& display = TEglDisplay::Get();
  if (!display.Problem().empty()) return nullptr;
  const std::optional<EGLConfig> config = ChooseConfig(display.Handle(), requested);
  if (!config) return nullptr;
  const TOpenGLApi api;
  // The fixed-function calls need the compatibility profile.
  const EGLint attributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  const EGLContext context = eglCreateContext(display.Handle(), *config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) return nullptr;
  std::unique_ptr<TEglContext> made(new TEglContext(*config, context));
  made->setFormat(FormatOf(display.Handle(), *config));
  return made;
}

TEglContext::TEglContext(EGLConfig config, EGLContext context) : config_(config), context_(context) {}

TEglContext::~TEglContext() {
  if (!TEglDisplay::Made()) return;  // the process is ending: EGL has let go of everything
  const EGLDisplay display = TEglDisplay::Get().Handle();
  if (IsCurrent()) ReleaseCurrent();
  DropBuffer();
  eglDestroyContext(display, context_);
}

bool TEglContext::MakeCurrent(const QWindow& window) {
  const EGLDisplay display = TEglDisplay::Get().Handle();
  const qreal ratio = window.devicePixelRatio();
  const QSize size(std::max(1, static_cast<int>(std::lround(window.width() * ratio))),
                   std::max(1, static_cast<int>(std::lround(window.height() * ratio))));
  if (buffer_ == EGL_NO_SURFACE || size != buffer_size_) {
    // No larger than the driver says it can: a description's sizes are outside input.
    if (size.width() > Attribute(display, config_, EGL_MAX_PBUFFER_WIDTH) ||
        size.height() > Attribute(display, config_, EGL_MAX_PBUFFER_HEIGHT))
      return false;
    const EGLint attributes[] = {EGL_WIDTH, size.width(), EGL_HEIGHT, size.height(), EGL_NONE};
    const EGLSurface fresh = eglCreatePbufferSurface(display, config_, attributes);
    if (fresh == EGL_NO_SURFACE) return false;
    // The old buffer goes once it is no longer current, right below.
    DropBuffer();
    buffer_ = fresh;
    buffer_size_ = size;
  }
  const TOpenGLApi api;
  return eglMakeCurrent(display, buffer_, buffer_, context_) == EGL_TRUE;
}

bool TEglContext::IsCurrent() const {
  const TOpenGLApi api;
  return eglGetCurrentContext() == context_;
}

void TEglContext::ReleaseCurrent() {
  if (!TEglDisplay::Made()) return;
  const EGLDisplay display = TEglDisplay::Get().Handle();
  const TOpenGLApi api;
  if (eglGetCurrentContext() == EGL_NO_CONTEXT || eglGetCurrentDisplay() != display) return;
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void TEglContext::DropBuffer() {
  if (buffer_ == EGL_NO_SURFACE) return;
  eglDestroySurface(TEglDisplay::Get().Handle(), buffer_);
  buffer_ = EGL_NO_SURFACE;
  buffer_size_ = {};
}
