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

// The hero's clip kind. The run kinds (2 to 10) follow the power-ups carried; the others name
// the one-shot clips. Skis stands for the hoverboard, Rocket for the jetpack, Cable for the
// hoverbike, Jumper for the trampoline and Power for the super sneakers.
enum class TypeAniRun : int32_t {
  none = 0,
  idleMenu = 1,
  runNormal = 2,
  runMagnet = 3,
  runSkis = 4,
  runSkisMagnet = 5,
  runRocket = 6,
  runRocketMagnet = 7,
  runCable = 8,
  runCableMagnet = 9,
  runJumper = 10,
  runBonus = 11,
  jumpNormal = 12,
  jumpPower = 13,
  jumpMagnet = 14,
  jumpMagnetPower = 15,
  jumpSkis = 16,
  jumpSkisPower = 17,
  jumpSkisMagnet = 18,
  jumpSkisMagnetPower = 19,
  fallNormal = 20,
  fallMagnet = 21,
  fallSkis = 22,
  fallSkisMagnet = 23,
  fallRocket = 24,
  fallCable = 25,
  fallJumper = 26,
  moveNormalLeft = 27,
  moveMagnetLeft = 28,
  moveSkisLeft = 29,
  moveSkisMagnetLeft = 30,
  moveRocketLeft = 31,
  moveRocketMagnetLeft = 32,
  moveCableLeft = 33,
  moveCableMagnetLeft = 34,
  moveNormalRight = 35,
  moveMagnetRight = 36,
  moveSkisRight = 37,
  moveSkisMagnetRight = 38,
  moveRocketRight = 39,
  moveRocketMagnetRight = 40,
  moveCableRight = 41,
  moveCableMagnetRight = 42,
  downNormal = 43,
  downMagnet = 44,
  downSkis = 45,
  downSkisMagnet = 46,
  callSkis = 47,
  balloonUp = 48,
  balloonDown = 49,
  balloonDriver = 50,
  seeSideLeft = 51,
  seeSideRight = 52,
  wallLeftSkis = 53,
  wallRightSkis = 54,
  wallLeftSkisMagnet = 55,
  wallRightSkisMagnet = 56,
  dieFront = 57,
  dieBack = 58,
  dieBackScene = 59,
  dieCatch = 60
};
