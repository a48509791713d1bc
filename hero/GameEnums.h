// Enumerations shared by the hero, its pickups and the track.
#pragma once

#include <cstdint>

// The hero's action.
enum class StatusHero : int32_t {
  idle = 0,
  run = 1,
  jump = 2,
  down = 3,
  left = 4,
  right = 5,
  fall = 6,
  fallA = 7,
  fallB = 8,
  fallC = 9
};

// The side a contact came from.
enum class TypeCollider : int32_t {
  top = 0,
  bottom = 1,
  right = 2,
  left = 3,
  front = 4,
  slower = 5
};

// Pickup kinds.
enum class TypeItems : int32_t {
  coin = 0,
  key = 1,
  sneaker = 2,
  magnet = 3,
  jetpack = 4,
  trampoline = 5,
  xpoint = 6,
  hoverboard = 7,
  scoreBooster = 8,
  headStart = 9,
  mysteryBox = 10,
  hoverbike = 11,
  balloon = 12,
  missions = 13,
  challenge = 14,
  nextGate = 15,
  roadBonus = 16,
  boxBonus = 17,
  startTunner = 18,
  endTunner = 19
};

enum class TypeMagnet : int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };
