// Built with the package as a subproject: a camera written and read back.
//   camera-round-trip   exit 0 when the camera reads back as written
#include <cstdio>
#include <memory>
#include <string>

#include "components/OGLCam.h"
#include "platform/storedform/StoredForm.h"

int main() {
  TComponent owner(nullptr);
  auto* camera = new TOGLCamera(&owner);
  camera->SetName("Camera");
  camera->Position()->PutZ(7.5f);
  camera->SetViewAngle(30.0f);
  const std::string text = WriteComponent(*camera);
  const std::unique_ptr<TComponent> read = ReadNewComponent(text);
  const auto* back = dynamic_cast<const TOGLCamera*>(read.get());
  if (!back || back->Name() != "Camera" || back->Position()->Z() != 7.5f || back->ViewAngle() != 30.0f) {
    std::fprintf(stderr, "camera-round-trip: the camera did not read back as written:\n%s", text.c_str());
    return 1;
  }
  std::printf("%s", text.c_str());
  return 0;
}
