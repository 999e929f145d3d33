# The browser build, configured by scripts/build_web.sh with emscripten:
# zudhost with the plug-in linked in, compiled to one JavaScript file with
# its WebAssembly inlined, then the page build-web/zudhost.html that runs it
# in a worker.
if(NOT ZUD_CP932_TABLE_DIR)
  message(FATAL_ERROR "the browser build needs ZUD_CP932_TABLE_DIR: the folder of cp932_table.h (scripts/build_web.sh makes it)")
endif()
add_compile_definitions(ZUD_CP932_TABLE)
include_directories(${ZUD_CP932_TABLE_DIR})
set(ZUD_TESTS OFF)

function(ZudWebPage target)
  target_link_options(${target} PRIVATE
    -sMODULARIZE=1 -sEXPORT_NAME=createZudhost -sSINGLE_FILE=1 -sENVIRONMENT=web,worker,node
    -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1
    -sTOTAL_STACK=8MB -lworkerfs.js -lnodefs.js
    "-sEXPORTED_FUNCTIONS=_zudhost_run,_malloc,_free"
    "-sEXPORTED_RUNTIME_METHODS=FS,ENV,allocateUTF8")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  find_program(ZUD_NODE node REQUIRED)
  set(page ${CMAKE_BINARY_DIR}/zudhost.html)
  file(GLOB app CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/app/*)
  add_custom_command(OUTPUT ${page}
    COMMAND ${ZUD_NODE} ${CMAKE_SOURCE_DIR}/web/assemble.mjs $<TARGET_FILE:${target}> ${page}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/web/assemble.mjs ${app}
    COMMENT "Writing the page zudhost.html")
  add_custom_target(zudhost_page ALL DEPENDS ${page})
endfunction()
