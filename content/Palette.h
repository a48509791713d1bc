// The game's colours, in one place so the screens stay consistent.
#pragma once

#include "engine/Math.h"

namespace content::palette {
inline constexpr engine::Color kNight = engine::Color::Bytes(18, 24, 48);
inline constexpr engine::Color kPanel = engine::Color::Bytes(30, 40, 78, 230);
inline constexpr engine::Color kBarBack = engine::Color::Bytes(10, 12, 26);
inline constexpr engine::Color kBarStart = engine::Color::Bytes(255, 120, 40);
inline constexpr engine::Color kBarEnd = engine::Color::Bytes(90, 220, 90);
inline constexpr engine::Color kGold = engine::Color::Bytes(255, 206, 64);
inline constexpr engine::Color kSky = engine::Color::Bytes(120, 180, 235);
inline constexpr engine::Color kText = engine::Color::White();
// Boxes: the shade over the screen behind them, and their buttons by what they do.
inline constexpr engine::Color kShade = engine::Color(0, 0, 0, 0.55f);
inline constexpr engine::Color kGreen = engine::Color::Bytes(70, 190, 90);  // go on, accept
inline constexpr engine::Color kRed = engine::Color::Bytes(210, 70, 60);    // close, decline
inline constexpr engine::Color kBlue = engine::Color::Bytes(60, 130, 220);  // other actions
// The main page's buttons: the big ones, the small dark ones, and the keys' colour.
inline constexpr engine::Color kClear = engine::Color(0, 0, 0, 0);
inline constexpr engine::Color kButton = engine::Color::Bytes(40, 110, 200);
inline constexpr engine::Color kButtonDark = engine::Color::Bytes(24, 40, 80, 220);
inline constexpr engine::Color kKey = engine::Color::Bytes(120, 210, 255);
}  // namespace content::palette
