# Joins the page's files into the one self-contained page zudhost writes:
#   cmake -DPAGE_DIR=host/views/page -DLABELS=host/views/structure_labels.h -DHEADER_IN=... -DOUT=page_template.h -P join.cmake
# shell.html gets page.css for @ZUD_STYLE@, the modules for @ZUD_SCRIPT@ and
# the structure labels of the host's table as one JSON object for @ZUD_LABELS@.
# Each module is an ES module of one-line imports (import { a, b } from
# './x.js';) and exported declarations (export function/const/class a); in
# the page it becomes a function whose result holds its exports, in the order
# of ZUD_PAGE_MODULES, which puts every module after those it imports.
set(ZUD_PAGE_MODULES texts tree data tree_view hex search layers pixels inspector page main)

set(script "'use strict';\n")
foreach(module ${ZUD_PAGE_MODULES})
  file(READ ${PAGE_DIR}/${module}.js body)
  string(REGEX MATCHALL "\nexport (async function|function|const|let|class) [A-Za-z0-9_$]+" exports "\n${body}")
  set(names "")
  foreach(e ${exports})
    string(REGEX REPLACE ".* ([A-Za-z0-9_$]+)$" "\\1" name "${e}")
    list(APPEND names ${name})
  endforeach()
  string(REPLACE ";" ", " names "${names}")
  string(REGEX REPLACE "(^|\n)export " "\\1" body "${body}")
  string(REGEX REPLACE "(^|\n)import {([^}]*)} from '\\./([a-z_]+)\\.js';" "\\1const {\\2} = zud_\\3;" body "${body}")
  if(body MATCHES "(^|\n)(import|export) ")
    message(FATAL_ERROR "${module}.js: an import or export the page's join does not take")
  endif()
  string(APPEND script "// ---- ${module}.js ----\nconst zud_${module} = (() => {\n${body}return { ${names} };\n})();\n")
endforeach()

file(READ ${LABELS} table)
# A bracket would hold list items together ("Layer records["): they stand in
# for themselves only once the labels are joined.
string(REPLACE "[" "@ZUD_OPEN@" table "${table}")
string(REPLACE "]" "@ZUD_CLOSE@" table "${table}")
string(REGEX MATCHALL "X\\([A-Za-z0-9]+, \"[^\"]*\"\\)" rows "${table}")
set(labels "")
foreach(row ${rows})
  string(REGEX REPLACE "X\\(([A-Za-z0-9]+), (\"[^\"]*\")\\)" "\"\\1\":\\2" pair "${row}")
  if(labels)
    string(APPEND labels ",")
  endif()
  string(APPEND labels "${pair}")
endforeach()
if(NOT labels)
  message(FATAL_ERROR "${LABELS} holds no labels")
endif()
string(REPLACE "@ZUD_OPEN@" "[" labels "${labels}")
string(REPLACE "@ZUD_CLOSE@" "]" labels "${labels}")

file(READ ${PAGE_DIR}/page.css style)
file(READ ${PAGE_DIR}/shell.html page)
string(REPLACE "@ZUD_STYLE@\n" "${style}" page "${page}")
string(REPLACE "@ZUD_SCRIPT@\n" "${script}" page "${page}")
string(REPLACE "@ZUD_LABELS@" "{${labels}}" page "${page}")
if(page MATCHES "\\)zudpage\"")
  message(FATAL_ERROR "the page holds the end of the raw string it is compiled in")
endif()
set(ZUD_PAGE_TEMPLATE "${page}")
configure_file(${HEADER_IN} ${OUT}.new @ONLY)
# The header is rewritten only when it changes, so that nothing rebuilds for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
