// The game's side of the score server: the requests and the reading of their answers, shared by
// every owner of a post or a board (the rival loader, the leaderboard page, the lobby box) and by
// the mission and challenge dialogs. Each owner keeps its own flags and lists; these routines
// only fill what they are given.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/image/Sprite.h"
#include "engine/web/WebClient.h"
#include "floor/RunReplay.h"

namespace engine::ui {
class Image;
}

// The preference key of the country code the scores are filed under.
inline constexpr const char* nameVarCodeCountry = "CodeCountry";

// One row of a leaderboard text: the name, the avatar address ("Null": none) and the value of
// the score column, as the server sent them. Fields after the third are not kept.
struct BoardRow {
  std::string name;
  std::string avatar;
  std::string value;
};

enum class ScoreBoard { country, world, multiplayer };

// The pictures of one board's rows: entry k is row k's, empty until its download completes. An
// owner replaces the whole list when it rebuilds the board; a download still running for the
// old list fills that one, which nobody reads any more.
using AvatarList = std::vector<std::optional<engine::Sprite>>;

namespace score_requests {

// Waits for a request as the game always has: checks every `requestTime` seconds while the wait
// so far is below `maxTime`, then waits for the end without a limit (the web client's own
// time-out ends a silent server).
engine::Routine AwaitResponse(std::shared_ptr<engine::web::WebRequest> request, float requestTime,
                              float maxTime);

// The stored country code, or "Null" when none is stored.
std::string StoredCountry();
// The random secret that proves a device owns its rows on the server: made once from the
// system's random source, kept in the profile, sent with every post and never logged.
std::string DeviceSecret();

// The score post's fields, in the protocol's order, then the device secret.
// With `dataFolder` given, the best run's replay kept there (floor/RunReplay.h) goes along as
// the field "replay" (base64 of its zlib stream) when it is the run of the posted best score, so
// that the server can play it again and mark the score verified.
std::vector<engine::web::FormField> ScorePostForm(const std::string& deviceId,
                                                  const std::filesystem::path& dataFolder = {});
// The field's value for the best score, or empty when no replay of it is kept.
std::string BestRunReplayField(const std::filesystem::path& dataFolder);

// Posts the best score and the race tally. `statusPost` becomes true on the answer "Done" (the
// tally then starts again from 0), or at once for a device without an identifier ("Null");
// any other answer leaves it false and keeps the tally for the next post.
engine::Routine PostScore(engine::World& world, bool& statusPost);
// The same for a given device identifier.
engine::Routine PostScoreAs(engine::World& world, std::string deviceId, bool& statusPost);

// A board text read into rows: none for "null" or an empty body. Empty rows and rows of fewer
// than three fields are skipped (a damaged row must not end the board).
std::optional<std::vector<BoardRow>> ParseBoard(const std::string& text);

// Fetches one board and hands its rows, or none, to `done`.
// The verified run of row `rank` (from 1) of the world or country board, for a ghost race;
// `done` gets nothing when the row has none or the answer does not read as a replay.
engine::Routine FetchReplay(engine::World& world, ScoreBoard board, int rank,
                            std::function<void(std::optional<RunReplay>)> done);
// A replay as the server keeps it: base64 of its zlib stream.
std::optional<RunReplay> ReadPostedReplay(const std::string& field);
engine::Routine FetchBoard(engine::World& world, ScoreBoard board,
                           std::function<void(std::optional<std::vector<BoardRow>>)> done);

// Downloads row `index`'s avatar into `list` and onto `target` (when both still exist). A failed
// download, or the address "Null", leaves the row's default picture.
engine::Routine LoadAvatar(engine::World& world, std::string url, int index,
                           std::shared_ptr<AvatarList> list, engine::Ref<engine::ui::Image> target);

// The offer text of a mission ("MissionsPlinq") or a challenge ("ChallengePlinq"); `done`
// receives the body, "" when the request failed.
engine::Routine FetchOffer(engine::World& world, std::string url, std::string table,
                           float requestTime, float maxTime,
                           std::function<void(const std::string&)> done);

}  // namespace score_requests
