// Tagged layer blocks with a fixed, plain layout. Each starts at the block's
// length field (the walker has read signature and key), shows the block's
// node with its header fields and its data, shows bytes of the length that it
// does not dissect as one field, and returns length + 4, or -1.
#pragma once
#include <cstdint>

#include "plugin/psd_analyzer.h"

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
int64_t AnalyzeUnicodeNameBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                uint32_t* remaining, uint32_t containerCode);
// "lyid", "lspf", "lnsr", "ffxi": one u32 shown with `label`.
int64_t AnalyzeLongValueBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, const char* label,
                              uint32_t* remaining, uint32_t ownCode, uint32_t containerCode);
// "knko", "clbl", "infx": one u8 shown with `label` and 3 bytes of padding.
int64_t AnalyzeByteValueBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, const char* label,
                              uint32_t* remaining, uint32_t ownCode, uint32_t containerCode);
// "lsct": the divider type, optionally a signature and a blend mode key.
int64_t AnalyzeSectionDividerBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode);
// "brst": the restricted channel numbers.
int64_t AnalyzeChannelRestrictionsBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                        uint32_t* remaining, uint32_t containerCode);
// "lclr": a color of four components.
int64_t AnalyzeSheetColorBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode);
// "fxrp": a point of two doubles.
int64_t AnalyzeReferencePointBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                                   uint32_t* remaining, uint32_t containerCode);
// "vmsk": version, flags and path records of 26 bytes.
int64_t AnalyzeVectorMaskBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key,
                               uint32_t* remaining, uint32_t containerCode);
// "shmd": metadata items with their raw data.
int64_t AnalyzeMetadataBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                             uint32_t containerCode);
// "Layr": a whole layer info, one level deeper than in the section.
int64_t AnalyzeLayerDataBlock(PsdAnalyzer& a, int level, uint32_t signature, uint32_t key, uint32_t* remaining,
                              uint32_t containerCode);

}  // namespace zud
