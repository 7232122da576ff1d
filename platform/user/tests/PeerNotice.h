// Where the stacking peer's notice stands and the colour its client area
// shows, for the peer that shows it and the test that looks for it.
#pragma once

namespace peer_notice {

constexpr int kLeft = 600, kTop = 300, kWidth = 240, kHeight = 100;
constexpr unsigned char kRed = 0, kGreen = 120, kBlue = 215;

}  // namespace peer_notice
