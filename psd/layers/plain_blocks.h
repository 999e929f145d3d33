// Tagged layer blocks with a fixed, plain layout. Each gets the block's data
// as a cursor (the block dispatcher has shown the node and its header fields),
// shows bytes of the length that it does not dissect as one field, and
// returns true, or false after a failure.
#pragma once
#include <cstdint>

#include "input/fields.h"

namespace zud {

// Codes of the plain blocks, each set when its block is cut short or malformed.
enum PlainBlockCode : uint32_t {
  kErrBlendClippingBlock = 139,     // "clbl"
  kErrBlendInteriorBlock = 140,     // "infx"
  kErrKnockoutBlock = 141,          // "knko"
  kErrProtectionBlock = 142,        // "lspf"
  kErrSheetColorBlock = 143,        // "lclr"
  kErrUnicodeNameBlock = 144,       // "luni"
  kErrLayerIdBlock = 145,           // "lyid"
  kErrForeignEffectIdBlock = 147,   // "ffxi"
  kErrNameSourceBlock = 148,        // "lnsr"
  kErrReferencePointBlock = 149,    // "fxrp"
  kErrSectionDividerBlock = 154,    // "lsct"
  kErrRestrictionsBlock = 155,      // "brst"
  kErrMetadataBlock = 159,          // "shmd"
  kErrVectorMaskBlock = 161,        // "vmsk"
  kErrLayerDataBlock = 163,         // "Layr"
};

// "luni": the layer name as a Unicode string.
bool AnalyzeUnicodeNameBlock(Fields& data, const char* label);
// "lyid", "lspf", "lnsr", "ffxi": one u32 shown with `label`.
bool AnalyzeLongValueBlock(Fields& data, const char* label);
// "knko", "clbl", "infx": one u8 shown with `label` and 3 bytes of padding.
bool AnalyzeByteValueBlock(Fields& data, const char* label);
// "lsct": the divider type, optionally a signature and a blend mode key.
bool AnalyzeSectionDividerBlock(Fields& data, const char* label);
// "brst": the restricted channel numbers.
bool AnalyzeChannelRestrictionsBlock(Fields& data, const char* label);
// "lclr": a color of four components.
bool AnalyzeSheetColorBlock(Fields& data, const char* label);
// "fxrp": a point of two doubles.
bool AnalyzeReferencePointBlock(Fields& data, const char* label);
// "vmsk": version, flags and path records of 26 bytes.
bool AnalyzeVectorMaskBlock(Fields& data, const char* label);
// "shmd": metadata items with their raw data.
bool AnalyzeMetadataBlock(Fields& data, const char* label);
// "Layr": a whole layer info, one level deeper than in the section.
// It opens its own frame (see FramedBlockAnalyzer): its length is the layer
// info's own, read again by it.
bool AnalyzeLayerDataBlock(Fields& block, uint32_t signature, uint32_t key);

}  // namespace zud
