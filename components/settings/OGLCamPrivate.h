// The inside of TOGLCamera (internal). Empty for now: the camera's fields stay
// where its stored layout puts them, and whatever it gains later (a projection
// of its own) goes here, so that programs built against it keep running.
#pragma once

class TOGLCameraPrivate {};
