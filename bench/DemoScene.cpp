/*
 * Issues the demo frame as fixed-function OpenGL and supplies the surface format it asks for.
 * DrawDemoFrame() clears, sets the matrices and state, then ends with DrawDemoTriangles(), which
 * draws under whatever matrices are current. Both need a current context.
 */
#include "bench/DemoScene.h"

#include <GL/gl.h>
#include <GL/glu.h>

void DrawDemoTriangles() {
  glTranslatef(0.0f, 0.0f, 0.0f);
  glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 1.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  // Depth here is 2 * (y - 0.45), so this triangle cuts through the first one at y = 0.45 and the
  // depth test decides the overlap.
  glColor3f(0.5f, 0.0f, 0.0f);
  glVertex3f(-1.5f, 0.2f, -0.5f);
  glVertex3f(0.3f, 0.7f, 0.5f);
  glVertex3f(1.5f, 0.2f, -0.5f);
  glEnd();
}

void DrawDemoFrame(int width, int height) {
  glClear(GL_DEPTH_BUFFER_BIT);
  // glClear uses the colour already set, so this must come before the colour clear.
  glClearColor(0.0f, 128 / 255.0f, 128 / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<float>(static_cast<double>(width) / height), 0.1f, 1000.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(-0.0f, -0.2f, -10.0f);
  // These turns multiply the projection after the perspective, so they act on eye coordinates; at
  // 0 degrees they change nothing.
  glMatrixMode(GL_PROJECTION);
  glRotatef(0.0f, 0.0f, 0.0f, 1.0f);
  glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
  glRotatef(0.0f, 0.0f, 1.0f, 0.0f);
  glDisable(GL_CULL_FACE);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_DONT_CARE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_POINT_SMOOTH);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_POLYGON_SMOOTH);
  glEnable(GL_DITHER);
  static constexpr GLfloat kAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  // Enabled lights have no effect while GL_LIGHTING is off.
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) glEnable(light);
  static constexpr GLfloat kMatAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  static constexpr GLfloat kMatDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr GLfloat kBlack[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kMatAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kMatDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kBlack);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kBlack);
  glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 0);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_LIGHTING);
  DrawDemoTriangles();
}

QSurfaceFormat DemoViewFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  // A core profile has no glBegin or matrix stack, which the frame is built on.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setRedBufferSize(8);
  format.setGreenBufferSize(8);
  format.setBlueBufferSize(8);
  format.setDepthBufferSize(32);
  format.setSwapInterval(0);
  return format;
}
