/*
 * Pins the message table down to its bytes and checks how the last error is turned into text. A
 * message is chosen by three keys: the error domain, a code that is meaningful only inside that
 * domain, and the language, 0 for Japanese and 1 for English. The setters record a domain and
 * code, and the exported getter then copies the matching text into the caller's buffer. Language
 * and last error are shared state, so the order of the calls matters.
 */
#include "errors/messages.h"

#include <gtest/gtest.h>

#include <cstring>

#include "errors/last_error.h"
#include "plugin/zud_api.h"

namespace zud {
namespace {

// Returns a copy, so a case compares plain values and does not depend on the lifetime of the
// table's string.
std::string Message(ErrorDomain d, uint32_t code, int language) { return MessageText(d, code, language); }

TEST(Messages, ExactBytesInBothLanguages) {
  const ErrorDomain S = ErrorDomain::Stream, J = ErrorDomain::Jpeg, P = ErrorDomain::Psd;
  struct Case {
    ErrorDomain domain;
    uint32_t code;
    int language;
    // Shift-JIS bytes. A hex escape swallows all hex digits that follow it, so a trail byte such
    // as 0x62, the letter b, has to stay escaped, while 0x67 may be written as a plain g: "\x83g"
    // is the same two bytes as "\x83\x67".
    std::string bytes;
  } cases[] = {
      {P, 0, 0, "[ZUD_PLUGIN] \x90\xB3\x8F\xED\x8F\x49\x97\xB9\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7"},
      {P, 0, 1, "[ZUD_PLUGIN] No error!"},
      {P, 7, 1, "[RER_PLUGIN] Unkown error!"},
      {P, 171, 1, "[RER_PLUGIN] Unkown error!"},
      {P, 214, 1, "[RER_PLUGIN] Unkown error!"},
      {P, 7, 0, "[ZUD_PLUGIN] \x96\xA2\x92\xE8\x8B\x60\x83\x47\x83\x89\x81\x5B"},  // 未定義エラー
      {J, 9, 1, "[RER_PLUGIN] Unkown error!"},
      {J, 9, 0, "[ZUD_PLUGIN] \x96\xA2\x92\x6D\x83\x47\x83\x89\x81\x5B"},  // 未知エラー
      {J, 5, 1, "[ZUD_PLUGIN] File read error!"},
      {J, 17, 1, "[ZUD_PLUGIN] This file is not Jpeg!"},
      {J, 16, 0, "[ZUD_PLUGIN] \x95\x73\x90\xB3\x82\xC8JPEG\x83\x7D\x81\x5B\x83\x4A\x81\x5B\x82\xAA"
                 "\x8C\x9F\x8F\x6F\x82\xB3\x82\xEA\x82\xDC\x82\xB5\x82\xBD"},
      {S, 0, 1, "[SFStream] No error!"},
      {S, 4, 1, "[SFStream] No date in stream!"},
      {S, 10, 0, "[SFStream] \x96\xA2\x92\x6D\x83\x47\x83\x89\x81\x5B"},
      {P, 153, 1, "[ZUD_PLUGIN] Wrong format was detected in the block\nthat follows grobal layer mask info!"},
      {P, 135, 1, "[ZUD_PLUGIN] Wrong grobal layer mask info block!"},
      // A pattern: a blank before the block suffix.
      {P, 12, 0, "[ZUD_PLUGIN] File header section \x83\x75\x83\x8D\x83\x62\x83\x4E\x82\xAA\x95\x73\x90\xB3"
                 "\x82\xC5\x82\xB7\x81\x42"},
      // B pattern: the name runs straight into the suffix.
      {P, 204, 0, "[ZUD_PLUGIN] Hue/saturation \x83\x74\x83\x40\x83\x43\x83\x8B\x82\xC9\x95\x73\x90\xB3\x82\xC8"
                  "\x83\x74\x83\x48\x81\x5B\x83\x7D\x83\x62\x83\x67\x82\xA9\x96\x94\x82\xCD\x96\xA2\x91\xCE"
                  "\x89\x9E\x82\xCC\x8C\x60\x8E\xAE\x82\xAA\x8E\x67\x97\x70\x82\xB3\x82\xEA\x82\xC4\x82\xA2"
                  "\x82\xDC\x82\xB7\x81\x42"},
      {P, 121, 0, "[ZUD_PLUGIN] \x95\x73\x90\xB3\x82\xC8Signature \x82\xC5\x82\xB7\x81\x42"},
      // B pattern with a Japanese name: トランスファー関数ファイルに...
      {P, 213, 0,
       "[ZUD_PLUGIN] \x83g\x83\x89\x83\x93\x83X\x83t\x83@\x81[\x8A\xD6\x90\x94\x83t\x83@\x83\x43\x83"
       "\x8B\x82\xC9\x95s\x90\xB3\x82\xC8\x83t\x83H\x81[\x83}\x83\x62\x83g\x82\xA9\x96\x94\x82\xCD\x96"
       "\xA2\x91\xCE\x89\x9E\x82\xCC\x8C`\x8E\xAE\x82\xAA\x8Eg\x97p\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82"
       "\xDC\x82\xB7\x81\x42"},
      // "Global" in Japanese where the English text says "grobal".
      {P, 153, 0,
       "[ZUD_PLUGIN] Global layer mask info \x8C\xE3\x82\xCC\x83u\x83\x8D\x83\x62\x83N\x82\xC5\x95s\x90"
       "\xB3\x82\xC8\x83t\x83H\x81[\x83}\x83\x62\x83g\x82\xAA\x8C\x9F\x8Fo\x82\xB3\x82\xEA\x82\xDC\x82"
       "\xB5\x82\xBD\x81\x42"},
      {S, 2, 0,
       "[SFStream] \x8F\x89\x8A\xFA\x89\xBB\x90\xDD\x92\xE8\x82\xC5\x82\xCC\x93\xFC\x8Fo\x8E\xED\x82"
       "\xC6\x83X\x83g\x83\x8A\x81[\x83\x80\x83\x41\x83N\x83Z\x83X\x82\xAA\x95s\x88\xEA\x92v\x82\xC5"
       "\x82\xB7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Message(c.domain, c.code, c.language), c.bytes) << c.code << "/" << c.language;
}

// Scans codes 0 to 220 in three domains and two languages, gaps in the numbering included, so an
// undefined code must also yield a usable text.
TEST(Messages, EveryTextFitsTheHostBuffer) {
  for (ErrorDomain d : {ErrorDomain::Stream, ErrorDomain::Jpeg, ErrorDomain::Psd})
    for (uint32_t code = 0; code <= 220; ++code)
      for (int language : {0, 1}) {
        const std::string& text = MessageText(d, code, language);
        // The bound of 106 counts the terminating zero, which leaves at most 105 bytes of text.
        // Japanese characters take two bytes each.
        EXPECT_LE(text.size() + 1, 106u) << code;
        // The getter's result is read as a C string, so an embedded zero would cut the message
        // short.
        EXPECT_EQ(text.find('\0'), std::string::npos);
        if (d != ErrorDomain::Stream) {
          EXPECT_FALSE(text.empty()) << code;
        }
      }
}

TEST(Messages, LastErrorFollowsLanguageAndDomain) {
  char buffer[128];
  ZUD_SetLanguage(0);
  SetPsdError(0);
  ZUD_GetLastErrMsg(buffer);
  EXPECT_STREQ(buffer, MessageText(ErrorDomain::Psd, 0, 0).c_str());
  // The result tells whether the argument was a known language, not which one was active before: 1
  // and 0 both return 1, while 2 returns 0 and still switches to Japanese.
  EXPECT_EQ(ZUD_SetLanguage(1), 1);
  // The latest setter decides the domain: this replaces the Psd error recorded above, and the
  // SetPsdError call below takes over again.
  SetStreamError(2);
  ZUD_GetLastErrMsg(buffer);
  EXPECT_STREQ(buffer, "[SFStream] Stream io direction is mismatched!");
  EXPECT_EQ(ZUD_SetLanguage(2), 0);  // anything else selects Japanese
  SetPsdError(4);
  ZUD_GetLastErrMsg(buffer);
  EXPECT_STREQ(buffer, MessageText(ErrorDomain::Psd, 4, 0).c_str());
  EXPECT_EQ(ZUD_SetLanguage(0), 1);
}

// ASCII passes through unchanged and each other character here becomes two bytes. The pair for the
// multiplication sign, 81 7E, is the one the text report prints between width and height.
TEST(Messages, SourceTextsBecomeShiftJis) {
  EXPECT_STREQ(Sjis("0.01β"), "0.01\x83\xC0");
  EXPECT_STREQ(Sjis("value.！"), "value.\x81\x49");
  EXPECT_STREQ(Sjis("×"), "\x81\x7E");
}

}  // namespace
}  // namespace zud
