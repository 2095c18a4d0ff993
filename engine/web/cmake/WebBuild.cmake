# The web build's CMake set-up, included by the top-level CMakeLists.txt when the Emscripten
# toolchain is in use (the `web` preset). The game's own CMake files stay as they are: the libraries
# built by engine/web/deps/build are found through the find root and pkg-config, and header-only
# packages from the host (glm, nlohmann-json, CLI11, stb, tinygltf, fast_float) come in through
# config files of ours that point at their headers alone, never at the host's /usr/include.
if(NOT LL_WEB_DEPS OR NOT EXISTS "${LL_WEB_DEPS}/.complete")
  message(FATAL_ERROR "LL_WEB_DEPS must name a prefix made by engine/web/deps/build (tools/web build sets it)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${LL_WEB_DEPS}")

# Host headers, each in a folder of its own so no other host header can be reached.
set(ll_host_include "${CMAKE_BINARY_DIR}/host-include")
foreach(entry glm nlohmann CLI stb tiny_gltf.h fast_float tweeny)
  file(MAKE_DIRECTORY "${ll_host_include}/${entry}-root")
  file(CREATE_LINK "/usr/include/${entry}" "${ll_host_include}/${entry}-root/${entry}" SYMBOLIC)
endforeach()
function(ll_web_header_target target dir)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${target} SYSTEM INTERFACE "${ll_host_include}/${dir}-root" ${ARGN})
  endif()
endfunction()
ll_web_header_target(glm::glm glm)
ll_web_header_target(nlohmann_json::nlohmann_json nlohmann)
ll_web_header_target(CLI11::CLI11 CLI)
ll_web_header_target(tinygltf tiny_gltf.h)
# fast_float (engine/core/StdCompat.h) and tweeny (tweens) are read by engine/core sources.
include_directories(SYSTEM "${ll_host_include}/fast_float-root" "${ll_host_include}/tweeny-root")
# find_package() of these is answered by the targets above.
set(CMAKE_FIND_PACKAGE_REDIRECTS_DIR "${CMAKE_BINARY_DIR}/package-redirects")
foreach(pkg glm nlohmann_json CLI11)
  string(TOLOWER ${pkg} lower)
  file(WRITE "${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake" "# header-only, see WebBuild.cmake\n")
endforeach()

# pkg-config answers from the prefix and from the .pc files of engine/web/pkgconfig: epoxy, sndfile
# and openal are the web's own stand-ins, stb and imgui point at their headers and the prefix.
get_filename_component(LL_WEB_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(ll_pc_dir "${CMAKE_BINARY_DIR}/pkgconfig")
file(GLOB ll_pc_templates "${CMAKE_CURRENT_LIST_DIR}/../pkgconfig/*.pc.in")
foreach(template ${ll_pc_templates})
  get_filename_component(name "${template}" NAME_WLE)
  configure_file("${template}" "${ll_pc_dir}/${name}" @ONLY)
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} "${ll_pc_dir}:${LL_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Threads everywhere (the clip decoder's and word media's workers); see engine/web/README.md.
add_compile_options(-pthread)
add_link_options(-pthread)

# The assets are packed from the source tree; the program reads them at LL_ASSET_DIR (/assets).
set(LL_ASSET_SOURCE_DIR "${PROJECT_SOURCE_DIR}/assets")
# C++ exceptions are caught (the engine reports a component's exception and carries on).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has coroutines only as <experimental/coroutine> (engine/core/StdCompat.h).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
