// The elements of a reference, each in the layout of its form.
#include "input/fields.h"
#include "input/shared_fields.h"
#include "psd/descriptors/descriptor_nodes.h"
#include "psd/descriptors/descriptor_values.h"
#include "psd/descriptors/type_codes.h"

namespace zud {

int64_t AnalyzeEnumeratedReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                   int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    switch (form) {
      case kFlaggedForm:
        f.need(8);
        f.chars4("KeyID");
        f.chars4("Enum");
        break;
      case kCompactForm:
        f.need(12);
        f.chars4("KeyID");
        f.chars4("TypeID");
        f.chars4("Enum");
        break;
      default:
        ClassNameField(f, "ClassID as string", count, code);
        IdStringField(f, "KeyID", count, code);
        IdStringField(f, "TypeID", count, code);
        IdStringField(f, "Enum", count, code);
    }
  });
}

int64_t AnalyzeIndexReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                              int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kCompactForm) {
      f.need(8);
      f.chars4("IndexID");
    } else if (form == kFullForm) {
      ClassNameField(f, "ClassID as string", count, code);
      IdStringField(f, "IndexID", count, code);
    }
    f.u32("Index value");
  });
}

int64_t AnalyzeNameReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                             int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kFlaggedForm) {
      // Bytes with a u32 length; only the first 255 are shown.
      const uint32_t length = f.u32("Length of name");
      if (f.need(length)) {
        f.check(AnalyzeFixedString(a, "Name", length, code) >= 0);
        f.deduct(length);
      }
    } else {
      if (form == kCompactForm) {
        f.chars4("ClassID");
      } else {
        ClassNameField(f, "ClassID as string", count, code);
        IdStringField(f, "ClassID", count, code);
      }
      const uint32_t units = f.u32("Length of name");
      if (f) f.check(AnalyzeUnicodeChars(a, units, "Name", count, code, false) >= 0);
    }
  });
}

int64_t AnalyzePropertyReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                                 int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    switch (form) {
      case kFlaggedForm:
        f.chars4("KeyID");
        break;
      case kCompactForm:
        f.need(8);
        f.chars4("ClassID");
        f.chars4("KeyID");
        break;
      default:
        ClassNameField(f, "ClassID as string", count, code);
        IdStringField(f, "ClassID", count, code);
        IdStringField(f, "KeyID", count, code);
    }
  });
}

int64_t AnalyzeOffsetReference(PsdAnalyzer& a, int level, Str label, uint32_t* count, uint32_t code,
                               int form) {
  return ValueNode(a, label, level, count, code, [&](Fields& f) {
    if (form == kCompactForm) {
      f.chars4("ClassID");
    } else if (form == kFullForm) {
      ClassNameField(f, "ClassID as string", count, code);
      IdStringField(f, "ClassID", count, code);
    }
    f.u32("Offset");
  });
}

}  // namespace zud
