# The browser page: pagoda.html with its .js, .wasm and .data. The .data preloads the host build's
# share/pagoda at /usr/share/pagoda (where the game looks, as an installed game would) and the
# fonts the text renderer opens, at their Debian paths.
set_target_properties(pagoda PROPERTIES SUFFIX ".html")
# SDL's audio needs these two JavaScript helpers; given through a file, since "$" does not survive
# the build tool's quoting.
file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]")
set(web_fonts /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
# "SHELL:" keeps each --preload-file with its folder (CMake folds repeated options otherwise).
set(web_preload)
foreach(dir StreamingAssets Resources config)
  list(APPEND web_preload "SHELL:--preload-file ${PAGODA_WEB_STAGE}/${dir}@/usr/share/pagoda/${dir}")
endforeach()
foreach(font ${web_fonts})
  list(APPEND web_preload "SHELL:--preload-file ${font}@${font}")
endforeach()
# Where the sounds come as Ogg Vorbis they replace the WAVs (the game takes either).
if(PAGODA_WEB_SOUNDS)
  list(APPEND web_preload "SHELL:--exclude-file *.wav"
       "SHELL:--preload-file ${PAGODA_WEB_SOUNDS}@/usr/share/pagoda/Resources/Sound")
endif()
target_link_options(pagoda PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS"
  -sMINIFY_HTML=0 "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/src/engine/web/shell.html" ${web_preload})
set_property(TARGET pagoda APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/web/shell.html)
