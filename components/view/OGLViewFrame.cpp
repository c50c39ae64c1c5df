// The view's frame: bind, clear, camera, the render state from the settings,
// the axis cross, the light and material defaults, OnPaint, swap, unbind.
// The settings' GL values come from OGLViewGL.h.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "components/view/OGLViewGL.h"
#include "components/view/OGLViewPrivate.h"

namespace {

std::array<float, 3> Rgb(TColor c) { return {GLColorChannel(c, 0), GLColorChannel(c, 8), GLColorChannel(c, 16)}; }

void EnableIf(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace

TOGLViewPrivate::TBoundFrame::TBoundFrame(TOGLViewPrivate& d) : d_(d), was_in_frame_(d.in_frame), binds_(!d.picture) {
  if (binds_) d_.q.MakeCurrent(true);
  d_.in_frame = true;
}

TOGLViewPrivate::TBoundFrame::~TBoundFrame() {
  d_.in_frame = was_in_frame_;
  if (binds_) d_.q.MakeCurrent(false);
}

TOGLViewPrivate::TSelectionMode::TSelectionMode(TOGLViewPrivate& d) : d_(d) {
  if (!d_.pick) return;
  d_.BeginSelection();
  active_ = true;
}

TOGLViewPrivate::TSelectionMode::~TSelectionMode() {
  if (active_) LeaveSelection();
}

void TOGLViewPrivate::TSelectionMode::End() {
  if (!active_) return;
  active_ = false;
  d_.EndSelection();
}

bool TOGLViewPrivate::RefusedInFrame(const char* call) {
  if (!in_frame) return false;
  if (!told_reentry) {
    told_reentry = true;
    qWarning("OGLView: %s inside a frame (from the paint code or a context event) does nothing", call);
  }
  return true;
}

void TOGLView::PaintView() {
  if (IsDesigning() || !HasContext()) return;
  if (d_->DefersToAnimation()) return;
  // A glide poses the camera for the frame about to be drawn.
  if (d_->moving && d_->before_frame) d_->before_frame();
  d_->PrepareScene();
  d_->swapped = false;
  RenderFrame();
  if (!d_->swapped) return;
  // Only the highlight's own repaint leaves the scene as the last frame showed it.
  if (!d_->highlight_asked || d_->other_asked) ++d_->scene_frames;
  d_->highlight_asked = false;
  d_->other_asked = false;
  d_->FrameSwapped();
}

void TOGLView::RenderFrame() {
  if (!HasContext()) return;
  // Binds now and unbinds however the frame ends, the paint code's exceptions too.
  const TOGLViewPrivate::TBoundFrame bound(*d_);
  if (!IsCurrent()) return;
  // A picking frame draws no pixels: it leaves the buffers as they are.
  TOGLViewPrivate::TSelectionMode selection(*d_);
  // An ID picture pushes GL's attributes; paint code that throws must not
  // leave them pushed for the next frame.
  struct TIdAttributes {
    bool pushed = false;
    ~TIdAttributes() {
      if (pushed) glPopAttrib();
    }
  } id_attributes;
  // Stencil marks left on by paint code that threw must not mark the next frame.
  struct TStencilMarks {
    TOGLViewPrivate& d;
    ~TStencilMarks() {
      if (!d.stencil_marks) return;
      d.stencil_marks = false;
      glDisable(GL_STENCIL_TEST);
    }
  } stencil_marks{*d_};
  if (d_->id_region) {
    d_->BeginIdPicture();
    id_attributes.pushed = true;
  } else if (!d_->pick) {
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only while something is highlighted: a plain frame makes the calls it always made.
    if (d_->StencilMarksUsable()) {
      d_->stencil_marks = true;
      d_->BeginStencilMarks();
    }
    const TRGB background = Rgb(background_color_);
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // ApplyCamera takes the frame's camera; a picture or an ID picture leaves the screen's alone.
  if (!d_->pick && !d_->picture && !d_->id_region) d_->frame_camera.valid = false;
  if (camera_) {
    ApplyCamera();

    if (const std::optional<GLenum> face = GLCulledFace(cull_face_)) {
      glEnable(GL_CULL_FACE);
      glCullFace(*face);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GLQualityHint(perspective_correction_));
    glPolygonMode(GL_FRONT_AND_BACK, GLPolygonMode(polygon_mode_));
    glShadeModel(GLShadeModel(shade_model_));
    // Smoothing only: the smoothing hints stay at what the context has.
    EnableIf(GL_POINT_SMOOTH, antialiasing_);
    EnableIf(GL_LINE_SMOOTH, antialiasing_);
    EnableIf(GL_POLYGON_SMOOTH, antialiasing_);
    EnableIf(GL_DITHER, dithering_);

    float ambient[4];
    color_ambient_->ToGLColor(ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EnableIf(GL_LIGHTING, lighting_);

    if (fog_->Enabled()) {
      glEnable(GL_FOG);
      glFogi(GL_FOG_MODE, static_cast<GLint>(GLFogMode(fog_->Mode())));
      glFogf(GL_FOG_DENSITY, fog_->Density());
      glFogf(GL_FOG_START, fog_->StartDepth());
      glFogf(GL_FOG_END, fog_->EndDepth());
      float fog_color[4];
      fog_->Color()->ToGLColor(fog_color);
      glFogfv(GL_FOG_COLOR, fog_color);
      glHint(GL_FOG_HINT, GLQualityHint(fog_->Quality()));
    } else {
      glDisable(GL_FOG);
    }

    if (d_->id_region) d_->FlatIdState();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);  // the axis cross is drawn unlit
    DrawCoordinates();
    EnableLights();
    SetDefaultMaterial();
    SetDefaultColor();
    EnableIf(GL_LIGHTING, lighting_);
    // Models are picked by FaceAt, not in selection frames; an ID picture
    // has the faces in its rectangle, each in its ID's colour. A frame
    // without them makes the calls it always made.
    if (!d_->pick && !d_->id_region && !d_->models.empty()) {
      d_->DrawModels();
      SetDefaultColor();
    } else if (d_->id_region && d_->id_face_count > 0) {
      d_->DrawFaceIds();
    }
    d_->BeginNames(d_->id_region ? TNamePass::Ids : TNamePass::Plain);
    on_paint_(this);
    if (d_->stencil_marks) {
      d_->FillStencilMarks();
    } else if (!d_->pick && !d_->id_region && d_->HasHighlight()) {
      d_->DrawHighlight();
    }
    if (!d_->pick && !d_->id_region && !d_->highlighted_faces.empty()) d_->DrawFaceHighlight();
  }
  if (d_->pick) {
    selection.End();
    return;
  }
  if (d_->id_region) {
    id_attributes.pushed = false;  // EndIdPicture pops them
    d_->EndIdPicture();            // read here, never shown
    return;
  }
  if (camera_) d_->DrawOverlays();  // over the picture, never picked
  if (d_->capture) d_->ReadCapture();
  if (d_->picture) return;  // a picture is read, never shown
  d_->surface->SwapBuffers();
  d_->swapped = true;
}

TFrameCamera TOGLViewPrivate::CameraNow() const {
  // Device pixels, so that the picture fills the view at any screen scale.
  const qreal ratio = q.DCHandle() ? q.DCHandle()->devicePixelRatio() : 1.0;
  const int width = static_cast<int>(std::lround(q.ClientWidth() * ratio));
  const int height = static_cast<int>(std::lround(q.ClientHeight() * ratio));
  // With no height the viewport has no pixels; any finite aspect serves.
  const float aspect = height != 0 ? static_cast<float>(static_cast<double>(width) / height) : 1.0f;
  const TOGLCamera& camera = *q.camera_;
  const TOGLPosition& position = *camera.Position();
  const TOGLRotation& rotation = *camera.Rotation();
  const double half_angle = camera.ViewAngle() * (M_PI / 360.0);
  return {true,
          {{position.X(), position.Y(), position.Z()}, {rotation.X(), rotation.Y(), rotation.Z()}},
          camera.ViewAngle(),
          camera.ViewNear(),
          camera.ViewFar(),
          aspect,
          width,
          height,
          ratio,
          camera.Projection() == prOrthographic,
          camera.OrthoDistance() * std::tan(half_angle)};
}

void TOGLView::ApplyCamera() {
  if (!camera_) return;
  // A pick draws the picture on screen: the camera and size of the last frame.
  const TFrameCamera frame = (d_->pick || d_->id_region) && d_->pick_camera ? *d_->pick_camera : d_->CameraNow();
  // A picture's part has its viewport set by the tiling already.
  if (!d_->picture) glViewport(0, 0, frame.width, frame.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Picking narrows the view volume to one pixel, ahead of the whole camera.
  if (d_->pick) {
    GLint viewport[4] = {0, 0, frame.width, frame.height};
    gluPickMatrix(d_->pick->x, d_->pick->y, d_->pick->width, d_->pick->height, viewport);
  }
  // The camera's values are floats: their doubles give them back exactly.
  if (d_->picture) {
    d_->LoadPictureProjection(frame);
  } else if (frame.orthographic) {
    const double h = frame.ortho_half_height;
    glOrtho(-h * frame.aspect, h * frame.aspect, -h, h, frame.view_near, frame.view_far);
  } else {
    gluPerspective(frame.view_angle, frame.aspect, frame.view_near, frame.view_far);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TPoint3D& position = frame.eye.position;
  glTranslatef(-static_cast<float>(position.x), -static_cast<float>(position.y), -static_cast<float>(position.z));
  glMatrixMode(GL_PROJECTION);
  const TPoint3D& rotation = frame.eye.rotation;
  glRotatef(static_cast<float>(rotation.z), 0.0f, 0.0f, 1.0f);
  glRotatef(static_cast<float>(rotation.x), 1.0f, 0.0f, 0.0f);
  glRotatef(static_cast<float>(rotation.y), 0.0f, 1.0f, 0.0f);
  if (!d_->pick && !d_->picture && !d_->id_region) d_->frame_camera = frame;
}

void TOGLView::DrawCoordinates() {
  if (!coordinates_->Visible()) return;
  const TRGB x = Rgb(coordinates_->ColorX());
  const TRGB y = Rgb(coordinates_->ColorY());
  const TRGB z = Rgb(coordinates_->ColorZ());
  const float length = coordinates_->Length();
  glPushMatrix();
  // A picture larger than the screen's draws wider lines and longer dashes,
  // so that it looks like the screen, only sharper.
  const double scale = PictureScale();
  glLineWidth(static_cast<float>(scale));
  glDisable(GL_LINE_STIPPLE);
  glBegin(GL_LINES);
  DrawAxes(length, x, y, z);
  glEnd();
  // The negative half dashed.
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(static_cast<GLint>(std::clamp(std::lround(10.0 * scale), 1L, 256L)), 0x5555);
  glBegin(GL_LINES);
  DrawAxes(-length, x, y, z);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
  glPopMatrix();
}

void TOGLView::DrawAxes(float length, const TRGB& x, const TRGB& y, const TRGB& z) {
  glColor3f(x[0], x[1], x[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(length, 0.0f, 0.0f);
  glColor3f(y[0], y[1], y[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, length, 0.0f);
  glColor3f(z[0], z[1], z[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, length);
}

void TOGLView::EnableLights() {
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) glEnable(light);
}

void TOGLView::SetDefaultMaterial() {
  static constexpr GLfloat kAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  static constexpr GLfloat kDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr GLfloat kSpecular[] = {0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr GLfloat kEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission);
  glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

void TOGLView::SetDefaultColor() { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }
