// Fuzz harness over the web script's answers as the kit reads them: the answer parser
// (engine error, the five two-character codes, data) and the list splitter. The first
// byte says whether the engine reported an error; the rest is the body (and the engine's
// error text). Every outcome is checked against what the parse must give.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "savekit/SK7Web.h"
#include "savekit/SK7WebTexts.h"

namespace {

using ludomat::savekit::SK7Web;
namespace web = ludomat::savekit::texts::web;

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool engineError = (data[0] & 1) != 0;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);

  const auto answer = SK7Web::ParseAnswer(engineError, body, body);
  bool isCode = false;
  for (const auto& code : web::kAnswerCodes) isCode = isCode || body == code.code;
  Check(answer.error == (engineError || isCode));
  Check(answer.error == !answer.code.empty());
  Check(answer.error == !answer.text.empty());
  if (engineError) Check(answer.code == web::kEngineErrorCode);
  if (!engineError && isCode) Check(answer.code == body);

  const auto pieces = SK7Web::SplitList(body);
  std::string joined;
  for (const auto& piece : pieces) {
    Check(!piece.empty());
    Check(piece.find('\n') == std::string::npos);
    joined += piece;
  }
  std::string withoutLineFeeds(body);
  withoutLineFeeds.erase(std::remove(withoutLineFeeds.begin(), withoutLineFeeds.end(), '\n'), withoutLineFeeds.end());
  Check(joined == withoutLineFeeds);

  // The body read as an address: what is posted keeps none of the password parameters.
  const std::string posted = SK7Web::WithoutSecrets(body);
  Check(posted.size() <= body.size());
  Check(SK7Web::WithoutSecrets(posted) == posted);
  return 0;
}
