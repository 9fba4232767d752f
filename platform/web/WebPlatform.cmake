# Settings of the browser build (Emscripten, the `web` preset), read before any target exists.
# The libraries come from the prefix that platform/web/build-deps.sh fills from Debian's sources.
set(TW_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "WebAssembly libraries (build-deps.sh)")
if(NOT EXISTS "${TW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${TW_WEB_DEPS}: run platform/web/build-deps.sh (scripts/web.sh does)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${TW_WEB_DEPS}")
list(PREPEND CMAKE_PREFIX_PATH "${TW_WEB_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${TW_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(SQLite3_INCLUDE_DIR "${TW_WEB_DEPS}/include" CACHE PATH "")
set(SQLite3_LIBRARY "${TW_WEB_DEPS}/lib/libsqlite3.a" CACHE FILEPATH "")

# The C++ library of Debian's emscripten lacks <coroutine>: platform/web/include has it. Exceptions are
# on (the engine reports bad content with them); emcc turns them off by default.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/include")
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
