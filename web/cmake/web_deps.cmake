# The libraries of the web build, under the names the desktop build gets from pkg-config and
# find_package, so the rest of the build reads the same. scripts/web compiles Bullet and SDL2
# from Debian's source packages into SKYBUS_WEB_PREFIX; the header-only libraries are
# Debian's own headers, reached through links so that no host system folder is on the
# include path.
set(SKYBUS_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build-web/prefix" CACHE PATH "Web libraries built by scripts/web")
if(NOT EXISTS "${SKYBUS_WEB_PREFIX}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no web libraries in ${SKYBUS_WEB_PREFIX}: build with scripts/web")
endif()

# <coroutine> for a libc++ that has only the experimental one.
include(CheckIncludeFileCXX)
set(CMAKE_REQUIRED_FLAGS "-std=c++20")
check_include_file_cxx(coroutine SKYBUS_HAS_STD_COROUTINE)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT SKYBUS_HAS_STD_COROUTINE)
  include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include/compat")
  add_compile_options(-Wno-deprecated-experimental-coroutine)
endif()

# clang 14 takes a coroutine's endless loop for endless recursion, and EM_ASM's arguments
# are named $0, $1. After -Wall, so these stay off.
list(APPEND SKYBUS_WARNINGS -Wno-infinite-recursion -Wno-dollar-in-identifier-extension)

# nlohmann/json throws on bad input and the loaders catch it. WebAssembly's own exceptions
# cost nothing until one is thrown; emscripten's JavaScript ones wrap every call that may
# throw in a trip through JavaScript, which makes the module bigger and every such call slower.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# A phone downloads the module before the first frame: optimise it for size (-Oz saves
# another 12 kB compressed, but made the game's own work in a frame a third longer). The
# engine layer is built for speed in web_page.cmake.
set(SKYBUS_WEB_OPT "-Os" CACHE STRING "Optimisation level of the web build's code and module")
set(CMAKE_CXX_FLAGS_RELEASE "${SKYBUS_WEB_OPT} -DNDEBUG")

set(web_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(pair "nlohmann=/usr/include/nlohmann" "glm=/usr/include/glm" "stb=/usr/include/stb" "CLI=/usr/include/CLI")
  string(REPLACE "=" ";" parts "${pair}")
  list(GET parts 0 link)
  list(GET parts 1 target)
  if(NOT EXISTS "${target}")
    message(FATAL_ERROR "missing ${target}: run scripts/deps")
  endif()
  if(NOT EXISTS "${web_headers}/${link}")
    file(CREATE_LINK "${target}" "${web_headers}/${link}" SYMBOLIC)
  endif()
endforeach()

function(skybus_web_import name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${A_LIBS}")
endfunction()

set(lib "${SKYBUS_WEB_PREFIX}/lib")
set(BULLET_INCLUDE_DIRS "${SKYBUS_WEB_PREFIX}/include/bullet")
skybus_web_import(PkgConfig::BULLET INCLUDES "${BULLET_INCLUDE_DIRS}"
    LIBS "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
skybus_web_import(nlohmann_json::nlohmann_json INCLUDES "${web_headers}")
skybus_web_import(glm::glm INCLUDES "${web_headers}")
skybus_web_import(CLI11::CLI11 INCLUDES "${web_headers}")
skybus_web_import(PkgConfig::STB INCLUDES "${web_headers}/stb")
skybus_web_import(PkgConfig::SDL2 INCLUDES "${SKYBUS_WEB_PREFIX}/include" LIBS "${lib}/libSDL2.a")
# WebGL2 through emscripten's GLES 3 headers (see web/include/epoxy/gl.h).
skybus_web_import(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include")
