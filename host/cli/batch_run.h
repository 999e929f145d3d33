// Many command lines of the stand-in host in one process, for a platform
// where starting a process is slow:  zudhost --batch LIST
//
// Each line of LIST is  OUTPUT<TAB>ARG<TAB>ARG...  and runs as
// `zudhost ARG ARG...` with its standard output written to OUTPUT.out, its
// standard error to OUTPUT.err and its exit status, in decimal and a line
// feed, to OUTPUT.status. Empty lines are skipped.
//
// A batch never waits for the user. Where the plug-in shows real windows
// (Windows), every dialog box that opens during a batch, such as the image
// data warning, is written to standard error as "[TITLE] TEXT" and a line
// feed in UTF-8, as the stand-in's warning box does elsewhere, and closed
// with OK.
#pragma once

namespace zud {
namespace host {

typedef int (*CommandFn)(int argc, char** argv);

// Runs every line of the list through `command` (argv[0] is `program`).
// Returns 0 when every line ran, 1 when the list or an output file could not
// be opened or written (the reason is on standard error).
int RunBatch(const char* program, const char* listPath, CommandFn command);

}  // namespace host
}  // namespace zud
