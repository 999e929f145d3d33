# The Windows build: ZUD_KX3.zud as a 32-bit DLL with its resources and its
# six plain-named exports, and the stand-in host as zudhost.exe. Both link the
# compiler's run-time libraries statically, so they need nothing beyond the
# system's own DLLs.
enable_language(RC)

set(ZUD_RESOURCE_DIR ${CMAKE_SOURCE_DIR}/plugin/resources)
set(ZUD_GENERATED_DIR ${CMAKE_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${ZUD_GENERATED_DIR})

# The icon is written by a program of ours that runs on the build machine.
if(CMAKE_CROSSCOMPILING)
  find_program(ZUD_BUILD_CXX NAMES c++ g++ clang++)
  if(NOT ZUD_BUILD_CXX)
    message(FATAL_ERROR "A C++ compiler for the build machine is needed to write the icon")
  endif()
  set(ZUD_ICON_WRITER ${ZUD_GENERATED_DIR}/icon_writer)
  add_custom_command(OUTPUT ${ZUD_ICON_WRITER}
    COMMAND ${ZUD_BUILD_CXX} -std=c++17 -O1 -o ${ZUD_ICON_WRITER} ${ZUD_RESOURCE_DIR}/icon_writer.cpp
    DEPENDS ${ZUD_RESOURCE_DIR}/icon_writer.cpp
    COMMENT "Building the icon writer for the build machine")
else()
  add_executable(icon_writer ${ZUD_RESOURCE_DIR}/icon_writer.cpp)
  set(ZUD_ICON_WRITER $<TARGET_FILE:icon_writer>)
endif()
add_custom_command(OUTPUT ${ZUD_GENERATED_DIR}/zud_kx3.ico
  COMMAND ${ZUD_ICON_WRITER} ${ZUD_RESOURCE_DIR}/zud_kx3_icon.txt ${ZUD_GENERATED_DIR}/zud_kx3.ico
  DEPENDS ${ZUD_ICON_WRITER} ${ZUD_RESOURCE_DIR}/zud_kx3_icon.txt
  COMMENT "Writing the icon")

# The resource script is kept in UTF-8; the resource compiler reads it in
# Shift-JIS, the code page it names.
find_program(ZUD_ICONV iconv)
if(NOT ZUD_ICONV)
  message(FATAL_ERROR "iconv is needed to convert the resource script to Shift-JIS")
endif()
add_custom_command(OUTPUT ${ZUD_GENERATED_DIR}/ZUD_KX3.rc
  COMMAND ${ZUD_ICONV} -f UTF-8 -t CP932 -o ${ZUD_GENERATED_DIR}/ZUD_KX3.rc ${ZUD_RESOURCE_DIR}/ZUD_KX3.utf8.rc
  DEPENDS ${ZUD_RESOURCE_DIR}/ZUD_KX3.utf8.rc
  COMMENT "Converting the resource script to Shift-JIS")
set_source_files_properties(${ZUD_GENERATED_DIR}/ZUD_KX3.rc PROPERTIES
  OBJECT_DEPENDS ${ZUD_GENERATED_DIR}/zud_kx3.ico)

target_sources(ZUD_KX3 PRIVATE ${ZUD_GENERATED_DIR}/ZUD_KX3.rc ${ZUD_RESOURCE_DIR}/ZUD_KX3.def)
set_target_properties(ZUD_KX3 PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
if(MINGW)
  target_link_options(ZUD_KX3 PRIVATE -Wl,--no-undefined -Wl,--subsystem,windows)
  # Every program and library of this build carries its own copy of the C++
  # run-time. Set as flags, so that targets defined later get them too.
  string(APPEND CMAKE_EXE_LINKER_FLAGS " -static -static-libgcc -static-libstdc++")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -static -static-libgcc -static-libstdc++")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_RELEASE " -s")
  string(APPEND CMAKE_SHARED_LINKER_FLAGS_RELEASE " -s")
endif()

# The unit tests run on the build machine; a cross build does not build them
# (tests/wine runs the Windows build against the native one instead).
if(CMAKE_CROSSCOMPILING)
  set(ZUD_TESTS OFF)
endif()

# Runs the about dialog of the built DLL and reads its resources, for the
# checks under Wine (tests/wine).
add_executable(zud_ui_check ${CMAKE_SOURCE_DIR}/tests/wine/ui_check.cpp)
target_link_libraries(zud_ui_check PRIVATE zud_core)
set_target_properties(zud_ui_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(zud_ui_check ZUD_KX3)
