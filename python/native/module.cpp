// zudkx3._native: the thin binding of the module's C++ layer. The Python
// package (zudkx3/__init__.py) builds its objects on it; nothing here is
// meant to be called by users directly.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "host/views/file_text.h"
#include "host/views/host_texts.h"
#include "platform/codepage.h"
#include "python/native/analysis_bridge.h"
#include "python/native/document_core.h"
#include "python/native/layer_list.h"

namespace py = pybind11;
using zud::py::DocumentCore;
using zud::py::DocumentTree;

namespace {

// UTF-8 as a Python string; anything that is not UTF-8 becomes U+FFFD.
py::str Str(const std::string& utf8) {
  // The length is passed, so zero bytes inside the text are kept.
  PyObject* s = PyUnicode_DecodeUTF8(utf8.data(), static_cast<Py_ssize_t>(utf8.size()), "replace");
  // A null result means that Python has already set an exception; this passes it on.
  if (!s) throw py::error_already_set();
  // The decoder returned a new reference, which the string object takes over without counting it
  // again.
  return py::reinterpret_steal<py::str>(s);
}

// Goes from the last byte to the first, so the bytes 34 12 give 0x1234. An empty string gives 0.
// It holds 8 bytes at most; a longer string would push its last bytes out at the top.
uint64_t LittleEndian(const std::string& b) {
  uint64_t v = 0;
  for (size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return v;
}

// A value as a Python object by its type: numbers, bit patterns as numbers,
// text as str, other widths as bytes.
py::object ValueObject(const zud::py::PartText& p) {
  const std::string& t = p.type;
  // A value of more than 8 bytes has no number here; its type is "chars" or "bytes", and neither
  // branch uses u.
  const uint64_t u = p.bytes.size() <= 8 ? LittleEndian(p.bytes) : 0;
  if (t == "chars") return Str(p.text);
  if (t[0] == 'u' || t[0] == 'x') return py::int_(u);
  if (t[0] == 'i') {
    // Types that begin with i come only with 1, 2, 4 or 8 bytes, so the width is at least 8 and
    // the shift by width - 1 is valid.
    const unsigned width = static_cast<unsigned>(p.bytes.size() * 8);
    int64_t s = static_cast<int64_t>(u);
    // Fills the bits above the value with its sign: the byte FE gives u = 254, its top bit is set,
    // and OR with the ones above bit 7 makes -2. Width 64 is left out because a shift by 64 is
    // undefined and the cast has already given the sign.
    if (width < 64 && (u >> (width - 1)) != 0) s = static_cast<int64_t>(u | (~uint64_t{0} << width));
    return py::int_(s);
  }
  if (t == "f64") {
    double d;
    // Copies the bit pattern, not the number; ValueType gives "f64" to 8 bytes only, so d is
    // filled whole.
    std::memcpy(&d, &u, sizeof d);
    return py::float_(d);
  }
  return py::bytes(p.bytes);
}

const char* KindName(zud::decode::Item::Kind k) {
  switch (k) {
    case zud::decode::Item::Root: return "root";
    case zud::decode::Item::Node: return "node";
    case zud::decode::Item::Field: return "field";
    case zud::decode::Item::LevelEnd: return "end";
  }
  return "end";
}

// What Python holds of a document. Copies share one DocumentCore through the pointer, which also
// keeps it at a fixed address, as its tree points into it.
class Core {
 public:
  explicit Core(std::shared_ptr<DocumentCore> d) : d_(std::move(d)) {}

  const zud::py::Outcome& outcome() const { return d_->outcome(); }
  const DocumentTree& tree() const { return d_->Tree(); }
  // The tree does not check item numbers, so each binding that takes a single one calls this
  // first. The first call may build the tree. Python sees an IndexError.
  void Check(uint32_t i) const {
    if (i >= tree().size()) throw py::index_error("no such item");
  }

  std::shared_ptr<DocumentCore> d_;
};

// Both branches are made py::object because the conditional needs one common type.
py::object OptionalNumber(bool has, uint64_t n) { return has ? py::object(py::int_(n)) : py::object(py::none()); }

}  // namespace

// The name must agree with the one Python imports, since the interpreter finds the module's entry
// function by it.
PYBIND11_MODULE(_native, m) {
  m.doc() = "The analysis core and zudhost's views, bound for the zudkx3 package.";

  // No constructor is bound, so Python gets a Core from analyze alone. A run that ended with
  // well-formed data is ok and shown; one that ended with data that does not decode is malformed;
  // a failed run is neither, yet is shown when it left a partial tree.
  py::class_<Core>(m, "Core")
      .def_property_readonly("file", [](const Core& c) { return Str(c.outcome().file); })
      .def_property_readonly("unreadable", [](const Core& c) { return Str(c.outcome().unreadable); })
      .def_property_readonly("refused", [](const Core& c) { return !c.outcome().refused.empty(); })
      .def_property_readonly("support", [](const Core& c) { return c.outcome().support; })
      .def_property_readonly("ok", [](const Core& c) { return c.outcome().analysis.ok && c.outcome().shown; })
      .def_property_readonly("shown", [](const Core& c) { return c.outcome().shown; })
      .def_property_readonly("malformed",
                             [](const Core& c) { return c.outcome().analysis.ok && !c.outcome().shown; })
      .def_property_readonly("message", [](const Core& c) { return Str(c.outcome().message); })
      .def_property_readonly("kept_message", [](const Core& c) { return Str(c.outcome().keptMessage); })
      .def_property_readonly("stop_offset",
                             [](const Core& c) {
                               const auto& a = c.outcome().analysis;
                               // The cast of a negative offset does no harm, as the number is then
                               // dropped for None.
                               return OptionalNumber(!a.ok && a.stopOffset >= 0, static_cast<uint64_t>(a.stopOffset));
                             })
      .def_property_readonly("language", [](const Core& c) { return c.d_->language(); })
      .def("raw", [](const Core& c) { return py::bytes(c.outcome().analysis.data); })
      .def("report",
           [](const Core& c) -> py::object {
             const auto& a = c.outcome().analysis;
             if (!a.hasReport) return py::none();
             bool exact = true;
             std::string text;
             // Carriage returns are left out, so a CR LF pair reaches Python as one line feed;
             // report_bytes gives the report unchanged.
             for (char ch : zud::host::Utf8Text(a.report, &exact))
               if (ch != '\r') text += ch;
             return py::object(Str(text));
           })
      .def("report_bytes",
           [](const Core& c) -> py::object {
             const auto& a = c.outcome().analysis;
             return a.hasReport ? py::object(py::bytes(a.report)) : py::object(py::none());
           })
      .def("warnings",
           [](const Core& c) {
             py::list out;
             for (const std::string& w : c.outcome().analysis.warnings) out.append(Str(w));
             return out;
           })
      .def("json",
           [](const Core& c) {
             std::string text;
             {
               // Writing the document touches no Python object, so other threads may run
               // meanwhile. Str needs the interpreter lock and must stay after this block, whose
               // end takes the lock back.
               py::gil_scoped_release released;
               text = c.d_->Json();
             }
             return Str(text);
           })
      .def("count", [](const Core& c) { return c.tree().size(); })
      .def("rollbacks",
           [](const Core& c) {
             const DocumentTree& t = c.tree();
             size_t n = 0;
             for (uint32_t i = 0; i < t.size(); ++i)
               t[i].ForEachPart([&](const zud::decode::PartView& p) {
                 // The comparison adds 1 for a rollback note and 0 for other parts, so an item
                 // with two such notes counts twice.
                 n += p.kind == zud::decode::Part::Note && zud::host::IsRollbackNote(p.bytes);
               });
             return n;
           })
      .def("items",
           [](const Core& c, uint32_t begin, uint32_t end) {
             // The items of [begin, end), in tree order.
             const DocumentTree& t = c.tree();
             py::list out;
             // Gives item numbers, not items. An end past the tree is cut to its size, so no check
             // is needed.
             for (uint32_t i = begin; i < std::min(end, t.size()); ++i) out.append(i);
             return out;
           })
      .def("head",
           [](const Core& c, uint32_t i) {
             // kind, level, label, offset, size, parent
             c.Check(i);
             const DocumentTree& t = c.tree();
             const auto& v = t[i];
             const uint32_t parent = t.Parent(i);
             // An offset or size the item does not have becomes None, which keeps it apart from a
             // real 0. The root has no parent and gives None as well.
             return py::make_tuple(KindName(v.kind), v.level, Str(t.Label(i)), OptionalNumber(v.hasOffset, v.offset),
                                   OptionalNumber(v.hasSize, v.size),
                                   parent == zud::py::kNoItem ? py::object(py::none()) : py::object(py::int_(parent)));
           })
      .def("end",
           [](const Core& c, uint32_t i) {
             c.Check(i);
             // The number is one past the subtree: an item 7 with nothing below it gives 8.
             return c.tree().End(i);
           })
      .def("matching",
           [](const Core& c, const std::string& label, uint32_t begin, uint32_t end, size_t limit) {
             // The label as the plug-in writes labels: Shift-JIS (ASCII as it is).
             std::string sjis;
             // A label with no Shift-JIS form cannot match one the plug-in wrote, so the answer is
             // an empty list, not an error.
             if (!platform::Utf8ToSjis(label, sjis)) return py::list();
             py::list out;
             for (uint32_t i : c.tree().Matching(sjis, begin, end, limit)) out.append(i);
             return out;
           })
      .def("children",
           [](const Core& c, uint32_t i) {
             c.Check(i);
             py::list out;
             for (uint32_t k : c.tree().Children(i)) out.append(k);
             return out;
           })
      .def("parts",
           [](const Core& c, uint32_t i) {
             // (kind, type, value, encoding, record bytes) each
             c.Check(i);
             py::list out;
             for (const zud::py::PartText& p : c.tree().Parts(i)) {
               // Both kinds of tuple have five places, so Python can unpack them alike. A value
               // carries its record bytes beside the converted object, while texts and notes have
               // None for type, encoding and bytes.
               if (p.kind == zud::decode::Part::Value)
                 out.append(py::make_tuple("value", p.type, ValueObject(p),
                                           p.encoding.empty() ? py::object(py::none()) : py::object(Str(p.encoding)),
                                           py::bytes(p.bytes)));
               else
                 out.append(py::make_tuple(p.kind == zud::decode::Part::Text ? "text" : "note", py::none(),
                                           Str(p.text), py::none(), py::none()));
             }
             return out;
           })
      .def("host_text",
           [](const Core& c, uint32_t i) -> py::object {
             c.Check(i);
             std::string text;
             // None says that the host reads no text here, which differs from an empty string.
             if (!c.tree().HostText(i, text)) return py::none();
             return Str(text);
           })
      .def("host_note",
           [](const Core& c, uint32_t i) -> py::object {
             // (kind, text): "name" or "value"
             c.Check(i);
             zud::host::HostNote note;
             if (!c.tree().HostNote(i, note)) return py::none();
             return py::make_tuple(note.kind == zud::host::HostNote::Name ? "name" : "value", Str(note.text));
           })
      .def("file_bytes",
           [](const Core& c, uint64_t offset, uint64_t size) {
             // Takes a place in the file, not an item number. The bytes are copied, so the result
             // does not depend on the mapping.
             return py::bytes(std::string(c.d_->file().At(offset, size)));
           })
      .def("layers",
           [](const Core& c) {
             py::list out;
             // The layers are searched anew on each call; nothing is kept between calls.
             for (const zud::py::LayerRecord& l : zud::py::FindLayers(c.tree(), c.d_->file())) {
               // The order changes here: the record has top, left, bottom, right, and Python gets
               // left, top, right, bottom.
               py::object rect = l.hasRect ? py::object(py::make_tuple(l.left, l.top, l.right, l.bottom))
                                           : py::object(py::none());
               // The blend mode goes out as bytes because it is taken from the file unchecked and
               // need not be valid text.
               out.append(py::make_tuple(l.record, l.index, Str(l.name), rect, l.visible,
                                         l.opacity < 0 ? py::object(py::none()) : py::object(py::int_(l.opacity)),
                                         py::bytes(l.blendMode), l.section, l.kind));
             }
             return out;
           });

  m.def(
      "analyze",
      [](const py::bytes& name, int language) {
        // The path's bytes, as the system names the file.
        const std::string path = name;
        // Declared outside the block so that it outlives the release of the interpreter lock.
        std::shared_ptr<DocumentCore> d;
        {
          // The path is already copied out of the Python object. The interpreter lock must go
          // before Analyze waits for AnalysisLock, or one waiting thread would hold up all the
          // others for a whole analysis.
          py::gil_scoped_release released;
          zud::py::Outcome o = zud::py::Analyze(path, language);
          d = std::make_shared<DocumentCore>(std::move(o), language);
        }
        // A file that is unreadable or refused also gives a Core, and its message tells why; no
        // exception is raised for it.
        return Core(d);
      },
      py::arg("path"), py::arg("language"));

  m.def(
      "diff_json",
      [](const Core& a, const Core& b, bool japanese) {
        std::string text;
        {
          // The caller's arguments keep both documents alive while the lock is released.
          py::gil_scoped_release released;
          text = zud::py::DiffJson(*a.d_, *b.d_, japanese);
        }
        return Str(text);
      },
      py::arg("a"), py::arg("b"), py::arg("japanese"));

  m.def(
      "summary",
      [](const py::bytes& name, int language, bool named) {
        const std::string path = name;
        zud::host::SummaryRow row;
        {
          // Summarize takes AnalysisLock too, so the order is the same as in analyze. The row
          // holds no Python objects and may be filled here.
          py::gil_scoped_release released;
          row = zud::py::Summarize(path, language, named);
        }
        // Indexed by the value of the result, so the names must stay in the order of its
        // enumerators: value 2 gives "failed".
        static const char* const kResults[] = {"ok", "warning", "failed", "skipped"};
        py::dict d;
        d["file"] = Str(row.file);
        d["kind"] = Str(row.kind);
        d["result"] = kResults[static_cast<int>(row.result)];
        d["message"] = Str(row.message);
        // A negative time means there is none to show and becomes None; 0 stays a time.
        d["ms"] = row.milliseconds < 0 ? py::object(py::none()) : py::object(py::float_(row.milliseconds));
        return d;
      },
      py::arg("path"), py::arg("language"), py::arg("named"));
}
