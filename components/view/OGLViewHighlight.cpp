// The highlight by stencil marks: the frame's own run of the paint code marks
// the selected and hovered stacks' pixels in the stencil as the view's name
// calls enter them, and one screen quad a colour fills the marks. It costs
// two quads instead of a second run of the paint code; a surface without a
// stencil, or one the program asked for (and so uses), keeps the second run.
#include <GL/gl.h>

#include <algorithm>

#include "components/view/OGLViewPrivate.h"

namespace {

constexpr std::uint8_t kSelectedMark = 1;
constexpr std::uint8_t kHoveredMark = 2;

void FlatColour(TColor c) { glColor3f(GLColorChannel(c, 0), GLColorChannel(c, 8), GLColorChannel(c, 16)); }

}  // namespace

bool TOGLViewPrivate::StencilMarksUsable() const {
  if (!HasHighlight() || stencil_bits > 0) return false;
  GLint bits = 0;
  glGetIntegerv(GL_STENCIL_BITS, &bits);
  return bits >= 2;
}

void TOGLViewPrivate::BeginStencilMarks() {
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  marks_made = 0;
}

std::uint8_t TOGLViewPrivate::HighlightOfStack() const {
  // The stack without the frame's bottom 0, compared in place: this runs at every name.
  const auto first = name_stack.begin() + (!name_stack.empty() && name_stack.front() == 0 ? 1 : 0);
  const auto last = name_stack.end();
  if (first == last) return 0;
  const auto found = std::lower_bound(highlighted.begin(), highlighted.end(), 0, [&](const auto& stack, int) {
    return std::lexicographical_compare(stack.begin(), stack.end(), first, last);
  });
  if (found != highlighted.end() && std::equal(found->begin(), found->end(), first, last)) return kSelectedMark;
  if (hovered && std::equal(hovered->begin(), hovered->end(), first, last)) return kHoveredMark;
  return 0;
}

void TOGLViewPrivate::MarkStack() {
  const std::uint8_t mark = HighlightOfStack();
  marks_made |= mark;
  if (mark == stencil_mark) return;
  stencil_mark = mark;
  glStencilFunc(GL_ALWAYS, mark, 0xFF);
}

void TOGLViewPrivate::FillStencilMarks() {
  stencil_marks = false;
  if (marks_made == 0) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // Whatever the paint code left on: the quads are flat colour, nothing else.
  for (const GLenum off : {GL_DEPTH_TEST, GL_LIGHTING, GL_FOG, GL_BLEND, GL_ALPHA_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D,
                           GL_CULL_FACE, GL_DITHER, GL_POLYGON_STIPPLE, GL_COLOR_LOGIC_OP, GL_CLIP_PLANE0,
                           GL_CLIP_PLANE1, GL_CLIP_PLANE2, GL_CLIP_PLANE3, GL_CLIP_PLANE4, GL_CLIP_PLANE5})
    glDisable(off);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // The whole viewport, whatever part of a picture it is.
  const std::pair<std::uint8_t, TColor> fills[] = {{kSelectedMark, selection_color}, {kHoveredMark, hover_color}};
  for (const auto& [mark, colour] : fills) {
    if (!(marks_made & mark)) continue;
    glStencilFunc(GL_EQUAL, mark, 0xFF);
    FlatColour(colour);
    glRectf(-1.0f, -1.0f, 1.0f, 1.0f);
  }
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  glDisable(GL_STENCIL_TEST);
}
