// libFuzzer target: any bytes as the body of every form request of the score server. Besides
// crashes and sanitizer reports it stops on an accepted post whose text could break a board
// row (a field separator or a line feed in a value that boards carry).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/BoardText.h"
#include "server/FieldChecks.h"
#include "server/FormFields.h"
#include "server/ScoreForms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  scored::FormFields form;
  std::string error;
  if (!form.Parse(body, error)) return 0;

  scored::ScorePostForm post;
  if (scored::ReadScorePost(form, post, error)) {
    size_t characters = 0;
    if (!scored::IsFieldSafe(post.name) || !scored::IsFieldSafe(post.avatar) ||
        !scored::IsUtf8(post.name, characters) || !scored::IsCountryCode(post.country))
      __builtin_trap();
    std::string row = scored::BoardText({{post.idUser, post.name, post.avatar, post.score}});
    size_t separators = 0;
    for (char c : row) {
      if (c == '\n') __builtin_trap();
      separators += c == ';';
    }
    if (separators != 2) __builtin_trap();
  }
  for (auto kind :
       {scored::BoardKind::world, scored::BoardKind::country, scored::BoardKind::multiplayer}) {
    scored::BoardForm board;
    if (scored::ReadBoardRequest(form, kind, board, error) &&
        (board.limit < 1 || board.limit > scored::FormLimits::maxRows))
      __builtin_trap();
  }
  scored::ReadOfferRequest(form, scored::OfferKind::mission, error);
  scored::ReadOfferRequest(form, scored::OfferKind::challenge, error);
  return 0;
}
