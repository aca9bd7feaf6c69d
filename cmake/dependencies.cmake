# SQLite from the pinned amalgamation on both targets; PCRE2 and utf8proc
# from Debian's packages on Linux and from the static libraries that
# scripts/deps.sh cross-builds from the same upstream versions for Windows;
# nlohmann::json (header only) and GoogleTest from Debian's packages.
if(NOT EXISTS "${VIMLO_SQLITE_DIR}/sqlite3.c")
  message(FATAL_ERROR "SQLite amalgamation not found in ${VIMLO_SQLITE_DIR}; run scripts/deps.sh")
endif()
add_library(vimlo_sqlite STATIC "${VIMLO_SQLITE_DIR}/sqlite3.c")
target_include_directories(vimlo_sqlite SYSTEM PUBLIC "${VIMLO_SQLITE_DIR}")
# HAVE_USLEEP: without it a reader that meets a write lock sleeps in whole
# seconds on POSIX instead of the busy handler's short steps.
target_compile_definitions(vimlo_sqlite PRIVATE SQLITE_THREADSAFE=2 SQLITE_DEFAULT_FOREIGN_KEYS=0 HAVE_USLEEP=1
                           SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(vimlo_sqlite PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
endif()

add_library(vimlo_deps INTERFACE)
target_include_directories(vimlo_deps SYSTEM INTERFACE "${VIMLO_DEPS_DIR}/nlohmann/include")
if(WIN32)
  set(VIMLO_WIN_PREFIX "${VIMLO_DEPS_DIR}/win64")
  target_include_directories(vimlo_deps SYSTEM INTERFACE "${VIMLO_WIN_PREFIX}/include")
  target_compile_definitions(vimlo_deps INTERFACE PCRE2_STATIC UTF8PROC_STATIC PCRE2_CODE_UNIT_WIDTH=8)
  target_link_libraries(vimlo_deps INTERFACE vimlo_sqlite "${VIMLO_WIN_PREFIX}/lib/libpcre2-8.a"
                        "${VIMLO_WIN_PREFIX}/lib/libutf8proc.a")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
  pkg_check_modules(UTF8PROC REQUIRED IMPORTED_TARGET libutf8proc)
  target_compile_definitions(vimlo_deps INTERFACE PCRE2_CODE_UNIT_WIDTH=8)
  target_link_libraries(vimlo_deps INTERFACE vimlo_sqlite PkgConfig::PCRE2 PkgConfig::UTF8PROC)
endif()
