// Modern GL inside the view's frame: the view's context is a compatibility
// context, so a program draws with its own GLSL shaders and vertex buffers in
// a slot connected to paintScene(), next to the fixed-function drawing of the
// view (the axis cross here). The shader shades a square by its position, with
// a colour set as a uniform.
//
//   shaders            show the window until it is closed
//   shaders --check    quit after the first frame; exit with 0 only when the
//                      frame shows the shaded square on the background (1
//                      also when no frame comes within 20 seconds)
#include <QApplication>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "components/OGLViewWidget.h"
#include "platform/forms/DisplayCheck.h"

namespace {

// GLSL 1.20, the version every compatibility context has; the fixed-function
// matrices place the square, so the view's camera moves it.
const char* const kVertexShader = R"(#version 120
attribute vec2 position;
varying vec2 place;
void main() {
  place = position;
  gl_Position = gl_ModelViewProjectionMatrix * vec4(position, 0.0, 1.0);
})";
const char* const kFragmentShader = R"(#version 120
uniform vec3 tint;
varying vec2 place;
void main() {
  // The tint at the centre, brighter towards the square's right edge.
  gl_FragColor = vec4(tint + vec3(0.25 * place.x, 0.0, 0.0), 1.0);
})";

// The program's GL objects, made with the view's context and freed before it goes.
class TShadedSquare {
 public:
  // With the context current (contextCreated); false when the shaders do not build.
  bool Create() {
    gl_ = QOpenGLContext::currentContext()->extraFunctions();
    program_ = gl_->glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kVertexShader}, std::pair{GL_FRAGMENT_SHADER, kFragmentShader}}) {
      const GLuint shader = gl_->glCreateShader(kind);
      const char* text = source;
      gl_->glShaderSource(shader, 1, &text, nullptr);
      gl_->glCompileShader(shader);
      gl_->glAttachShader(program_, shader);
      gl_->glDeleteShader(shader);  // goes with the program
    }
    gl_->glBindAttribLocation(program_, 0, "position");
    gl_->glLinkProgram(program_);
    GLint linked = 0;
    gl_->glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = {};
      gl_->glGetProgramInfoLog(program_, sizeof log, nullptr, log);
      std::fprintf(stderr, "shaders: the program does not link: %s\n", log);
      return false;
    }
    tint_ = gl_->glGetUniformLocation(program_, "tint");
    static constexpr GLfloat kSquare[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    gl_->glGenBuffers(1, &buffer_);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_->glBufferData(GL_ARRAY_BUFFER, sizeof kSquare, kSquare, GL_STATIC_DRAW);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
  }
  // Inside the frame; leaves the fixed-function state as the view set it.
  void Draw() const {
    if (!program_) return;
    gl_->glUseProgram(program_);
    gl_->glUniform3f(tint_, 0.2f, 0.6f, 0.3f);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    gl_->glEnableVertexAttribArray(0);
    gl_->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl_->glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    gl_->glDisableVertexAttribArray(0);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl_->glUseProgram(0);
  }
  // With the context current, before it goes (contextAboutToBeDestroyed).
  void Destroy() {
    if (!gl_) return;
    gl_->glDeleteBuffers(1, &buffer_);
    gl_->glDeleteProgram(program_);
    buffer_ = program_ = 0;
  }

 private:
  QOpenGLExtraFunctions* gl_ = nullptr;
  GLuint program_ = 0, buffer_ = 0;
  GLint tint_ = -1;
};

// The centre is the tint (0.2, 0.6, 0.3), the corner the background.
int Check(OGLViewWidget& view) {
  const QImage frame = view.grabFrame();
  if (frame.isNull()) {
    std::fprintf(stderr, "shaders: no frame\n");
    return 1;
  }
  const QRgb centre = frame.pixel(frame.width() / 2, frame.height() / 2) & RGB_MASK;
  const QRgb right = frame.pixel(frame.width() / 2 + 40, frame.height() / 2) & RGB_MASK;
  const QRgb corner = frame.pixel(2, 2) & RGB_MASK;
  std::printf("centre %06x right %06x corner %06x\n", centre, right, corner);
  const bool shaded = std::abs(qRed(centre) - 51) <= 3 && std::abs(qGreen(centre) - 153) <= 3 &&
                      std::abs(qBlue(centre) - 77) <= 3 && qRed(right) > qRed(centre) + 5;
  return shaded && corner == 0x202020 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Qt aborts on a display it cannot open; this says which, in one line.
  if (!CheckDisplay("shaders")) return 1;
  QApplication app(argc, argv);
  const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;

  OGLViewWidget view;
  view.setBackgroundColor(QColor(0x20, 0x20, 0x20));
  view.setCameraZ(3);
  TShadedSquare square;
  QObject::connect(&view, &OGLViewWidget::contextCreated, [&] {
    if (!square.Create()) QCoreApplication::exit(1);
  });
  QObject::connect(&view, &OGLViewWidget::paintScene, [&] { square.Draw(); });
  QObject::connect(&view, &OGLViewWidget::contextAboutToBeDestroyed, [&] { square.Destroy(); });
  view.setWindowTitle("Shaders in the view's frame");
  view.resize(400, 300);

  if (check) {
    QObject::connect(
        &view, &OGLViewWidget::paintScene, &app,
        [&] { QTimer::singleShot(0, &app, [&] { QCoreApplication::exit(Check(view)); }); }, Qt::SingleShotConnection);
    QTimer::singleShot(20000, &app, [] {
      std::fprintf(stderr, "shaders: no frame in 20 s\n");
      QCoreApplication::exit(1);
    });
  }
  view.show();
  const int status = app.exec();
  return status;
}
