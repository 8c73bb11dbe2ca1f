# The browser build (emcmake cmake … -DPAGODA_WEB_DEPS=PREFIX): Debian's emscripten, the SDL
# libraries that scripts/build-web-deps builds for wasm32 into PREFIX, and the host's header-only
# libraries. Only the game is built; its art and sounds come from a host build (make web).
if(NOT PAGODA_WEB_DEPS OR NOT EXISTS ${PAGODA_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "PAGODA_WEB_DEPS must name the prefix scripts/build-web-deps prints")
endif()
set(PAGODA_WEB_STAGE "" CACHE PATH "The host build's share/pagoda folder: the game's files to preload")
if(NOT EXISTS ${PAGODA_WEB_STAGE}/StreamingAssets/levels.dat)
  message(FATAL_ERROR "PAGODA_WEB_STAGE must name a host build's share/pagoda (with the generated art)")
endif()
set(PAGODA_WEB_SOUNDS "" CACHE PATH "The host build's sounds as Ogg Vorbis (its share/web-sound); empty ships the WAVs")
if(PAGODA_WEB_SOUNDS AND NOT EXISTS ${PAGODA_WEB_SOUNDS}/bgm.ogg)
  message(FATAL_ERROR "PAGODA_WEB_SOUNDS must name a host build's share/web-sound (make web builds it)")
endif()

# Header-only libraries from the host: a folder of links to them, so nothing else of /usr/include
# leaks into the browser build.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann fmt tweeny CLI)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(pagoda_web_headers INTERFACE)
target_include_directories(pagoda_web_headers SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web-include ${web_include})
add_library(nlohmann_json::nlohmann_json ALIAS pagoda_web_headers)
add_library(CLI11::CLI11 ALIAS pagoda_web_headers)
add_library(pagoda_web_fmt INTERFACE)
target_link_libraries(pagoda_web_fmt INTERFACE pagoda_web_headers)
target_compile_definitions(pagoda_web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS pagoda_web_fmt)
add_library(Threads::Threads ALIAS pagoda_web_headers)  # no threads in the page: see PAGODA_SINGLE_THREAD

add_library(pagoda_web_sdl INTERFACE)
target_include_directories(pagoda_web_sdl SYSTEM INTERFACE ${PAGODA_WEB_DEPS}/include ${PAGODA_WEB_DEPS}/include/SDL2)
# By file path: emcc reads -lSDL2_mixer as a request for its own port.
target_link_libraries(pagoda_web_sdl INTERFACE
  ${PAGODA_WEB_DEPS}/lib/libSDL2_ttf.a ${PAGODA_WEB_DEPS}/lib/libfreetype.a
  ${PAGODA_WEB_DEPS}/lib/libSDL2_image.a ${PAGODA_WEB_DEPS}/lib/libSDL2_mixer.a ${PAGODA_WEB_DEPS}/lib/libSDL2.a)
add_library(PkgConfig::SDL2 ALIAS pagoda_web_sdl)

# The file loader reads in the frame loop instead of on a worker (threads would need a
# cross-origin isolated page); MD5 comes from our own code (no OpenSSL in the browser).
add_compile_definitions(PAGODA_WEB=1 PAGODA_SINGLE_THREAD=1 PAGODA_PORTABLE_MD5=1)
# Coroutines hand control on with tail calls (symmetric transfer); browsers have them (Chromium
# 112, Safari 18.2, Firefox 121).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The art and sounds have no generator here: the host build made them.
add_library(pagoda_media INTERFACE)
