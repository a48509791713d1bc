// The HTTP face of the score server: the game's form paths, the avatar pictures, the rate
// limits and the log line of every request.
//
//   POST /PostScoreZV.php          table=useZorvane idUser name avatar score country win lose
//                                  fail deviceSecret -> "Done"
//   POST /GetScoreZV.php           table=useZorvane limit          -> world board
//   POST /GetScoreCountryZV.php    table=useZorvane limit country  -> country board
//   POST /GetDataMultiplayerZV.php table=useZorvane limit          -> multiplayer board
//   POST /GetMissions.php          table=MissionsPlinq             -> today's mission
//   POST /GetChallenge.php         table=ChallengePlinq            -> today's challenge
//   POST /GetReplayZV.php          table=useZorvane board rank [country] -> a verified replay
//   GET  /avatars/<name>.png|.jpg|.jpeg                            -> a picture of the folder
//
// Bodies are URL-encoded forms; answers are plain UTF-8 text. A board is at most `limit` (1 to
// 30) rows "name;avatar;value", best first, joined by line feeds, or "null" when empty; the
// value is the best score, or the races won on the multiplayer board. An offer is one line
// (see Offers.h) or "null".
//
// `deviceSecret` is the one field the game adds to the post: a random text of 16 to 128 URL-safe
// characters (A-Z a-z 0-9 . _ ~ -) that the device makes once and keeps. The first post of a
// device keeps the secret's hash, and later posts for that device must send the same secret
// (else 403), so nobody else can post scores into a device's rows.
//
// A post may add `replay`: base64 of the zlib stream of the run's replay file (at most
// FormLimits::maxReplayBytes). Its score is then not stored as posted: it is answered "Done" at
// once, the replay is played again in the background (ReplayVerifier.h), and the score enters
// the boards as verified only when the replay ends with it; otherwise it is kept apart
// (rejected_scores) and logged. A post without a replay is stored as before, unverified, and
// shows below every verified score. When the check's queue is full the post answers 503 and the
// game posts again on its next visit. GetReplayZV answers the replay of verified row `rank`
// (from 1) of the world or country board, or "null".
//
// Refusals answer a status of 400 (bad form), 403 (not the device's secret), 404, 413 (body
// too long), 429 (rate limit) or 503 (database) with a body "Error: <reason>": never "Done",
// so the game keeps its tallies for the next post.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "server/AvatarFolder.h"
#include "server/BoardCache.h"
#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/RequestLog.h"
#include "server/StorePool.h"

namespace httplib {
class Server;
}

namespace scored {

struct RouteContext {
  StorePool* pool = nullptr;
  BoardCache* boards = nullptr;
  RateLimiter* addressLimit = nullptr;
  // Posts per device, counted for the device's real owner only (see ScoreRoutes.cpp).
  RateLimiter* deviceLimit = nullptr;
  const AvatarFolder* avatars = nullptr;
  // Checks the replays that posts carry; null: a post's replay is ignored and its score stored
  // unverified, as an old client's is.
  ReplayVerifier* verifier = nullptr;
  RequestLog* log = nullptr;
  // The calendar day of the offers and the time stamps of the posts.
  std::function<std::chrono::system_clock::time_point()> now;
  // Peers whose X-Forwarded-For names the client (the proxy in front of several servers).
  std::vector<std::string> trustedProxies;
};

// `context` must outlive the server.
void InstallScoreRoutes(httplib::Server& server, const RouteContext& context);

}  // namespace scored
