/*
 * Talks to the score server: builds the form posts, waits for the answers and turns them into
 * rows, replays, sprites or plain text. A form request goes through PostForm and AwaitResponse,
 * and hasError is checked before the body is used. Results leave through a reference or a
 * callback, and the callbacks run on failure too, with an empty value. The state shared with the
 * rest of the game is the race tally and best score in Modules, and the stored country and secret.
 */
#include "online/ScoreRequests.h"

#include <random>

#include "engine/Compression.h"
#include "engine/ui/Image.h"
#include "floor/AvatarPicture.h"
#include "floor/Modules.h"
#include "floor/RunReplay.h"
#include "floor/SaveLoadData.h"

namespace score_requests {

using engine::web::FormField;
using engine::web::WebClient;
using engine::web::WebRequest;

namespace {
constexpr const char* kScoreTable = "useZorvane";
constexpr const char* kDeviceSecretKey = "DeviceSecret";
// The server refuses secrets shorter than 16 bytes; 32 hex digits carry 128 random bits.
constexpr int kSecretHexDigits = 32;

std::string MakeSecret() {
  std::random_device source;  // the system's random source, never the game's seeded one
  static constexpr char kHex[] = "0123456789abcdef";
  std::string secret;
  // The low four bits pick one digit: a draw ending in binary 1011 is 11, which gives 'b'.
  for (int i = 0; i < kSecretHexDigits; ++i) secret += kHex[source() & 15u];
  return secret;
}
}  // namespace

engine::Routine AwaitResponse(std::shared_ptr<WebRequest> request, float requestTime,
                              float maxTime) {
  // Counts the pauses asked for, not measured time. With requestTime 0.5 and maxTime 2 it sleeps
  // at most four times, then goes on to the unlimited wait below.
  float waited = 0;
  while (!request->IsDone() && waited < maxTime) {
    waited += requestTime;
    co_await engine::WaitSeconds(requestTime);
  }
  co_await *request;
}

std::string StoredCountry() {
  std::string code = SaveLoadData::LoadData(nameVarCodeCountry, true);
  return code.empty() ? "Null" : code;
}

std::string DeviceSecret() {
  std::string secret = SaveLoadData::LoadData(kDeviceSecretKey, true);
  // A missing or shortened secret is replaced and saved before it is used, so later calls return
  // the same one. A longer stored value is kept as it is.
  if (secret.size() < kSecretHexDigits) {
    secret = MakeSecret();
    SaveLoadData::SaveData(kDeviceSecretKey, secret, true);
  }
  return secret;
}

std::string BestRunReplayField(const std::filesystem::path& dataFolder) {
  // An empty folder would make the path below relative to the working directory.
  if (dataFolder.empty()) return {};
  std::string error;
  std::optional<std::string> bytes =
      engine::ReadSmallFile(dataFolder / kBestReplayFile, RunReplay::kMaxBytes, error);
  if (!bytes) return {};
  std::optional<RunReplay> replay = DecodeReplay(*bytes, error);
  // A replay of another best (an older program's, a profile edited since) would only be refused.
  if (!replay || engine::Mathf::RoundToInt(replay->end.score) !=
                     engine::Mathf::RoundToInt(Modules::totalScore))
    return {};
  // Compress first, then encode: ReadPostedReplay undoes the two steps in reverse. The size limit
  // applies to the encoded text, and a replay over it is left out while the score is still posted.
  std::string field = engine::Base64Encode(engine::Deflate(*bytes));
  return field.size() <= RunReplay::kMaxPostedBytes ? field : std::string();
}

std::vector<FormField> ScorePostForm(const std::string& deviceId,
                                     const std::filesystem::path& dataFolder) {
  std::vector<FormField> form = {
      {"table", kScoreTable},
      {"idUser", deviceId},
      {"name", Modules::fbName},
      {"avatar", Modules::fbLinkAvatar.empty() ? "Null" : Modules::fbLinkAvatar},
      {"score", std::to_string(engine::Mathf::RoundToInt(Modules::totalScore))},
      {"country", StoredCountry()},
      {"win", std::to_string(Modules::winNow)},
      {"lose", std::to_string(Modules::loseNow)},
      {"fail", std::to_string(Modules::failNow)},
      {"deviceSecret", DeviceSecret()},
  };
  if (std::string replay = BestRunReplayField(dataFolder); !replay.empty())
    form.push_back({"replay", std::move(replay)});
  return form;
}

engine::Routine PostScore(engine::World& world, bool& statusPost) {
  return PostScoreAs(world, world.device().uniqueIdentifier(), statusPost);
}

// deviceId is taken by value because the routine outlives the call that starts it. statusPost is a
// reference, so its owner must stay alive until the answer has come.
engine::Routine PostScoreAs(engine::World& world, std::string deviceId, bool& statusPost) {
  if (deviceId == "Null") {
    statusPost = true;
    co_return;
  }
  std::shared_ptr<WebRequest> request =
      WebClient::Of(world).PostForm(Modules::linkPost, ScorePostForm(deviceId, world.dataFolder()));
  co_await AwaitResponse(request, Modules::requestTime, Modules::maxTime);
  // Both conditions matter: a request can complete without error and still carry a refusal in its
  // body.
  if (!request->hasError() && request->text() == "Done") {
    statusPost = true;
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
  } else {
    statusPost = false;
  }
}

std::optional<std::vector<BoardRow>> ParseBoard(const std::string& text) {
  // None means there is no board, while a text with only damaged rows gives an empty list.
  // PageAchievement::BuildList shows the loading panel again only for none.
  if (text.empty() || text == "null") return std::nullopt;
  std::vector<BoardRow> rows;
  for (const std::string& line : Modules::SplitText(text, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> fields = Modules::SplitText(line, ';');
    // "Ann;Null" is dropped, while "Ann;Null;120;x" becomes a row with the value "120".
    if (fields.size() < 3) continue;
    rows.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2])});
  }
  return rows;
}

std::optional<RunReplay> ReadPostedReplay(const std::string& field) {
  std::optional<std::string> compressed = engine::Base64Decode(field);
  if (!compressed) return std::nullopt;
  // The inflated size is capped at the same limit as a replay file read from disk, so a small
  // answer cannot expand without bound.
  std::optional<std::string> bytes = engine::Inflate(*compressed, RunReplay::kMaxBytes);
  if (!bytes) return std::nullopt;
  std::string error;
  return DecodeReplay(*bytes, error);
}

engine::Routine FetchReplay(engine::World& world, ScoreBoard board, int rank,
                            std::function<void(std::optional<RunReplay>)> done) {
  // Any board other than country is asked for as "world".
  std::vector<FormField> form = {{"table", kScoreTable},
                                 {"board", board == ScoreBoard::country ? "country" : "world"},
                                 {"rank", std::to_string(rank)}};
  if (board == ScoreBoard::country) form.push_back({"country", StoredCountry()});
  std::shared_ptr<WebRequest> request = WebClient::Of(world).PostForm(Modules::linkGetReplay, form);
  co_await AwaitResponse(request, Modules::requestTime, Modules::maxTime);
  if (request->hasError() || request->text() == "null") {
    done(std::nullopt);
    co_return;
  }
  done(ReadPostedReplay(request->text()));
}

engine::Routine FetchBoard(engine::World& world, ScoreBoard board,
                           std::function<void(std::optional<std::vector<BoardRow>>)> done) {
  std::vector<FormField> form = {{"table", kScoreTable}, {"limit", "30"}};
  // The world board's address is the default, and the other two boards replace it.
  std::string url = Modules::linkGet;
  if (board == ScoreBoard::country) {
    url = Modules::linkGetCountry;
    form.push_back({"country", StoredCountry()});
  } else if (board == ScoreBoard::multiplayer) {
    url = Modules::linkGetDataMultiplayer;
  }
  std::shared_ptr<WebRequest> request = WebClient::Of(world).PostForm(url, form);
  co_await AwaitResponse(request, Modules::requestTime, Modules::maxTime);
  done(request->hasError() ? std::nullopt : ParseBoard(request->text()));
}

engine::Routine LoadAvatar(engine::World& world, std::string url, int index,
                           std::shared_ptr<AvatarList> list,
                           engine::Ref<engine::ui::Image> target) {
  std::shared_ptr<WebRequest> request = WebClient::Of(world).GetPicture(url);
  while (!request->IsDone() && !request->hasError()) co_await engine::WaitSeconds(0.1f);
  // The list entry is filled only while the target still exists, so a picture arriving after its
  // row has gone is dropped.
  if (std::optional<engine::Sprite> sprite = AvatarSprite(*request, url); sprite && target) {
    if (list && index >= 0) {
      // Downloads may finish in any order: index 4 arriving first grows an empty list to 5
      // entries, with 0 to 3 still empty.
      if (static_cast<size_t>(index) >= list->size()) list->resize(index + 1);
      (*list)[index] = *sprite;
    }
    target->SetSprite(*sprite);
  }
  request->Cancel();  // lets go of the connection in every case
}

engine::Routine FetchOffer(engine::World& world, std::string url, std::string table,
                           float requestTime, float maxTime,
                           std::function<void(const std::string&)> done) {
  std::shared_ptr<WebRequest> request = WebClient::Of(world).PostForm(url, {{"table", table}});
  co_await AwaitResponse(request, requestTime, maxTime);
  done(request->hasError() ? std::string() : request->text());
}

}  // namespace score_requests
