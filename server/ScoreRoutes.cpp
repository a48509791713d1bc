/*
 * Connects the HTTP paths to the form readers, the store, the caches and the replay verifier. A
 * request first passes the pre-routing handler, which starts its RequestNote and charges the
 * client address's budget. FormRoute then decodes the body and calls the handler for the path,
 * which answers with plain text. Refusals go through Refuse, which leaves the reason in the
 * thread's note, and the logger finally turns that note into the log line and resets it.
 */
#include "server/ScoreRoutes.h"

#include <httplib.h>

#include <algorithm>

#include "server/BoardText.h"
#include "server/DeviceSecret.h"
#include "server/FieldChecks.h"
#include "server/FormFields.h"
#include "server/ScoreForms.h"

namespace scored {
namespace {

constexpr const char* textType = "text/plain; charset=utf-8";

void Refuse(httplib::Response& res, int status, std::string reason) {
  res.status = status;
  // The body is built before `reason` is moved into the note; the other order would send an empty
  // reason.
  res.set_content("Error: " + reason, textType);
  RequestNote::Current().reason = std::move(reason);
}

// The proxy appends the address it saw last; earlier entries are the client's own word.
std::string ClientAddress(const httplib::Request& req, const RouteContext& context) {
  const auto& proxies = context.trustedProxies;
  // A peer that is not a listed proxy is taken at its own address, and its header is ignored.
  if (std::find(proxies.begin(), proxies.end(), req.remote_addr) == proxies.end())
    return req.remote_addr;
  std::string forwarded = req.get_header_value("X-Forwarded-For");
  std::string_view last = forwarded;
  if (size_t comma = last.rfind(','); comma != std::string_view::npos)
    last = last.substr(comma + 1);
  while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
  while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
  // An entry that does not look like an address falls back to the proxy's own, so such requests
  // share one budget.
  if (last.empty() || last.size() > 45 || !OnlyOf(last, "0123456789abcdefABCDEF.:"))
    return req.remote_addr;
  return std::string(last);
}

int64_t Milliseconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// Runs a form route: decodes the body, and turns a database failure into a 503.
template <typename Handle>
httplib::Server::Handler FormRoute(Handle handle) {
  // The handler is copied into the returned function, which runs long after the installing call
  // has returned.
  return [handle](const httplib::Request& req, httplib::Response& res) {
    FormFields form;
    std::string error;
    if (!form.Parse(req.body, error)) return Refuse(res, 400, error);
    try {
      handle(form, res);
    } catch (const StoreError& e) {
      Refuse(res, 503, "database unavailable");
      // The client sees only the general phrase; the database's message goes to the log. Refuse
      // overwrites the note, so this has to follow it.
      RequestNote::Current().reason += std::string(": ") + e.what();
    }
  };
}

void PostScore(const RouteContext& c, const FormFields& form, httplib::Response& res) {
  ScorePostForm post;
  std::string error;
  if (!ReadScorePost(form, post, error)) return Refuse(res, 400, error);
  ScoreRecord record{post.idUser,  HashDeviceSecret(post.deviceSecret),
                     post.name,    post.avatar,
                     post.country, post.score,
                     post.win,     post.lose,
                     post.fail,    Milliseconds(c.now())};
  // Keyed by device and secret: posts made with a wrong secret, which the database refuses
  // anyway, cannot use up the budget of the device's owner.
  if (!c.deviceLimit->Allow(record.idUser + ":" + record.secretHash, RateLimiter::Clock::now()))
    return Refuse(res, 429, "too many posts from this device");
  // Without a verifier a replay is ignored, and the score is stored as posted.
  const bool check = !post.replay.empty() && c.verifier;
  // Reserved before anything is stored: a full queue then refuses the whole post, and the client
  // can send it again without its tallies being counted twice.
  if (check && !c.verifier->Reserve()) return Refuse(res, 503, "replay checks are busy");
  // A score that comes with its replay counts once it is replayed; the post itself raises none.
  ScoreRecord claim = record;
  // The copy above keeps the claim. A posted 5000 is stored now as 0 with its tallies, while
  // claim.score stays 5000 for the verifier.
  if (check) record.score = 0;
  PostResult stored = PostResult::notOwner;
  try {
    // What Take returns lives only to the end of this statement, so it is not held while the
    // replay is queued or the answer is built.
    stored = c.pool->Take()->Post(record);
  } catch (...) {
    // Gives the reserved place back, then rethrows so that FormRoute can still answer 503 for a
    // StoreError.
    if (check) c.verifier->Cancel();
    throw;
  }
  if (stored == PostResult::notOwner) {
    if (check) c.verifier->Cancel();
    return Refuse(res, 403, "device secret does not match");
  }
  // The cache is told of the record as stored, so a claim awaiting its replay arrives here with
  // score 0.
  c.boards->Posted(record);
  if (check) {
    // Queued only after the store has accepted the post, so a replay is not played for a device
    // that failed the secret check.
    c.verifier->Submit({std::move(claim), std::move(post.replay)});
    // Not a refusal: the note also makes the log line of a successful post say that its score is
    // still pending.
    RequestNote::Current().reason = "replay queued";
  }
  res.set_content("Done", textType);
}

void GetReplay(const RouteContext& c, const FormFields& form, httplib::Response& res) {
  ReplayForm want;
  std::string error;
  if (!ReadReplayRequest(form, want, error)) return Refuse(res, 400, error);
  std::optional<std::string> replay =
      c.pool->Take()->VerifiedReplay(want.kind, want.country, want.rank);
  // No verified run at that rank is an ordinary answer, the text "null", and not an error status.
  res.set_content(replay ? std::move(*replay) : std::string("null"), textType);
}

void GetBoard(const RouteContext& c, BoardKind kind, const FormFields& form,
              httplib::Response& res) {
  BoardForm board;
  std::string error;
  if (!ReadBoardRequest(form, kind, board, error)) return Refuse(res, 400, error);
  BoardCache::Key key{kind, board.country, board.limit};
  auto now = BoardCache::Clock::now();
  if (std::optional<std::string> text = c.boards->Find(key, now))
    return res.set_content(std::move(*text), textType);
  // Taken before the rows are read. Taken afterwards, it could already include a post that arrived
  // during the read, and Keep could not tell that the rows were older.
  uint64_t generation = c.boards->generation();
  std::vector<BoardRow> rows;
  c.pool->Take()->ReadBoard(kind, board.country, board.limit, rows);
  std::string text = BoardText(rows);
  // Copies the text, which the next statement moves into the cache; swapping the two would send an
  // empty board.
  res.set_content(text, textType);
  c.boards->Keep(key, generation, rows, std::move(text), now);
}

void GetOffer(const RouteContext& c, OfferKind kind, const FormFields& form,
              httplib::Response& res) {
  std::string error;
  if (!ReadOfferRequest(form, kind, error)) return Refuse(res, 400, error);
  // Computed once, so the offer looked up and the day written in the answer agree even at
  // midnight.
  CalendarDay day = DayOf(c.now());
  std::optional<std::string> body = c.pool->Take()->OfferBody(kind, day);
  res.set_content(body ? OfferText(day, *body) : "null", textType);
}

}  // namespace

void InstallScoreRoutes(httplib::Server& server, const RouteContext& context) {
  // The handlers keep this pointer, so the context must outlive the server.
  const RouteContext* c = &context;
  // Runs before any path is matched, so requests for unknown paths use up the address's budget
  // too.
  server.set_pre_routing_handler([c](const httplib::Request& req, httplib::Response& res) {
    RequestNote& note = RequestNote::Current();
    note.start = std::chrono::steady_clock::now();
    note.started = true;
    // The thread may have served another request before, whose reason must not appear in this
    // one's log line.
    note.reason.clear();
    if (!c->addressLimit->Allow(ClientAddress(req, *c), note.start)) {
      Refuse(res, 429, "too many requests from this address");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  server.Post("/PostScoreZV.php", FormRoute([c](const FormFields& form, httplib::Response& res) {
                PostScore(*c, form, res);
              }));
  struct BoardPath {
    const char* path;
    BoardKind kind;
  };
  for (BoardPath b : {BoardPath{"/GetScoreZV.php", BoardKind::world},
                      BoardPath{"/GetScoreCountryZV.php", BoardKind::country},
                      BoardPath{"/GetDataMultiplayerZV.php", BoardKind::multiplayer}}) {
    // The kind is captured by value because `b` is gone once the loop ends.
    server.Post(b.path,
                FormRoute([c, kind = b.kind](const FormFields& form, httplib::Response& res) {
                  GetBoard(*c, kind, form, res);
                }));
  }
  server.Post("/GetReplayZV.php", FormRoute([c](const FormFields& form, httplib::Response& res) {
                GetReplay(*c, form, res);
              }));
  server.Post("/GetMissions.php", FormRoute([c](const FormFields& form, httplib::Response& res) {
                GetOffer(*c, OfferKind::mission, form, res);
              }));
  server.Post("/GetChallenge.php", FormRoute([c](const FormFields& form, httplib::Response& res) {
                GetOffer(*c, OfferKind::challenge, form, res);
              }));

  // Matches a single path segment: a name containing a slash does not reach Read and ends as "no
  // such path".
  server.Get(R"(/avatars/([^/]+))", [c](const httplib::Request& req, httplib::Response& res) {
    std::string bytes, type;
    if (!c->avatars->Read(req.matches[1].str(), bytes, type))
      return Refuse(res, 404, "no such picture");
    res.set_header("Cache-Control", "public, max-age=3600");
    res.set_content(std::move(bytes), type.c_str());
  });

  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    // A body is already there when Refuse has answered; only errors raised by the HTTP library
    // itself get their text here.
    if (!res.body.empty()) return;
    RequestNote& note = RequestNote::Current();
    std::string reason = res.status == 404   ? "no such path"
                         : res.status == 413 ? "form too long"
                                             : "status " + std::to_string(res.status);
    // A more specific reason set earlier is kept for the log.
    if (note.reason.empty()) note.reason = reason;
    res.set_content("Error: " + reason, textType);
  });
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        // Receives what FormRoute does not turn into a 503. The exception's text goes to the log
        // only, and the client gets the general phrase.
        std::string what = "unknown";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        Refuse(res, 500, "internal error");
        RequestNote::Current().reason += ": " + what;
      });

  server.set_logger([c](const httplib::Request& req, const httplib::Response& res) {
    RequestNote& note = RequestNote::Current();
    std::string line = ClientAddress(req, *c);
    line += ' ';
    line += RequestLog::Printable(req.method.empty() ? "-" : req.method, 16);
    line += ' ';
    line += RequestLog::Printable(req.path.empty() ? "-" : req.path, 120);
    line += ' ' + std::to_string(res.status) + ' ' + std::to_string(res.body.size()) + "B ";
    // False when the request never reached the pre-routing handler, for example because it could
    // not be parsed; there is then no start time to measure from.
    if (note.started) {
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - note.start);
      line += std::to_string(us.count()) + "us";
    } else {
      line += '-';
    }
    // Spaces are kept because the reason is the last part of the line; in the method and path they
    // are escaped, so the columns before it stay separable.
    if (!note.reason.empty()) line += ' ' + RequestLog::Printable(note.reason, 300, true);
    // Reset after use, so a later request on this thread that skips pre-routing does not inherit
    // this start time or reason.
    note.started = false;
    note.reason.clear();
    c->log->Write(line);
  });
}

}  // namespace scored
