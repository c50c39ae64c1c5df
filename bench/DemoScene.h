// The demonstration's frame as bare GL calls, for the baseline: the same
// calls, in the same order, as the view issues for the demonstration's main
// window (teal background, camera at (0, 0.2, 10) looking down -Z with a
// 45 degree view from 0.1 to 1000, no axis cross, no fog, no lighting), and
// the two triangles of its paint handler with both bars at 0.
#pragma once

#include <QSurfaceFormat>

constexpr int kDemoViewWidth = 489;
constexpr int kDemoViewHeight = 313;

// The view's format: desktop GL, compatibility profile, 8-8-8, depth 32, no vsync.
QSurfaceFormat DemoViewFormat();

// The two triangles, as the demonstration's paint handler draws them.
void DrawDemoTriangles();

// Everything between binding and swapping, for a viewport of the given device pixels.
void DrawDemoFrame(int width, int height);
