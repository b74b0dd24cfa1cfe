# The page: skybus.js + skybus.wasm + skybus.data (the assets and the font, preloaded so the
# game reads them as files) and the page's own files, all in SKYBUS_WEB_SITE.
set(SKYBUS_WEB_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH "Where the web page is written")
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/src/*.cpp)
add_executable(skybus_web ${web_srcs})
target_link_libraries(skybus_web PRIVATE skybus_app skybus_window)
target_compile_options(skybus_web PRIVATE ${SKYBUS_WARNINGS})
# Not our code: built as it comes.
set_source_files_properties(${CMAKE_SOURCE_DIR}/web/src/stb_truetype_impl.cpp ${CMAKE_SOURCE_DIR}/web/src/stb_image_impl.cpp
    ${CMAKE_SOURCE_DIR}/web/src/stb_vorbis_impl.cpp
    PROPERTIES COMPILE_OPTIONS "-w")
target_link_libraries(skybus_web PRIVATE PkgConfig::STB)
set_target_properties(skybus_web PROPERTIES OUTPUT_NAME skybus SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY "${SKYBUS_WEB_SITE}")
set(font "/usr/share/fonts/truetype/lato/Lato-Bold.ttf")
# The page ships the font cut down to the characters the game's texts use (printable ASCII)
# and without hinting, kerning or layout tables, which the
# rasteriser never reads: about 8 kB compressed.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(font_subset "${CMAKE_BINARY_DIR}/font/Lato-Bold.ttf")
add_custom_command(OUTPUT "${font_subset}" DEPENDS "${font}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/font"
    COMMAND ${PYFTSUBSET} "${font}" --unicodes=U+0020-007E --no-hinting --layout-features=
            --name-IDs= --drop-tables+=GDEF,GPOS,GSUB,kern,DSIG,FFTM
            --output-file="${font_subset}")
add_custom_target(skybus_font DEPENDS "${font_subset}")
add_dependencies(skybus_web skybus_font)
target_link_options(skybus_web PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    # SDL2's audio code calls these from its JavaScript (a file: the names start with '$').
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/cmake/sdl_js_funcs.json"
    "-sEXPORTED_FUNCTIONS=[_main,_skybus_web_back,_skybus_web_ask,_skybus_web_focus]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall,UTF8ToString,addRunDependency,removeRunDependency]"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/scenes@/assets/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/templates@/assets/templates"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/sound@/assets/sound"
    "SHELL:--preload-file ${font_subset}@${font}")
# Relink when an asset changes: the data file is written by the link step.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/scenes/*
     ${CMAKE_SOURCE_DIR}/assets/templates/* ${CMAKE_SOURCE_DIR}/assets/sound/*)
set_property(TARGET skybus_web APPEND PROPERTY LINK_DEPENDS ${web_assets} "${font_subset}")
# The page's own files are copied whenever one of them changes, relinked or not.
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set(page_copies)
foreach(f ${page_files})
  get_filename_component(n ${f} NAME)
  add_custom_command(OUTPUT "${SKYBUS_WEB_SITE}/${n}" DEPENDS ${f}
      COMMAND ${CMAKE_COMMAND} -E copy ${f} "${SKYBUS_WEB_SITE}/${n}")
  list(APPEND page_copies "${SKYBUS_WEB_SITE}/${n}")
endforeach()
add_custom_target(skybus_page DEPENDS ${page_copies})
add_dependencies(skybus_web skybus_page)
# The engine layer runs every frame for every object (scene tree, physics glue, the renderer):
# built for speed, while the rest stays at SKYBUS_WEB_OPT. At -Os throughout, the game's own
# work in a frame took a third longer than at -O3 in the browser tests; this way about a sixth
# longer, for 2 kB more, and the frames per second are the same.
set(SKYBUS_WEB_ENGINE_OPT "-O2" CACHE STRING "Optimisation level of the web build's engine layer")
target_compile_options(skybus_platform PRIVATE ${SKYBUS_WEB_ENGINE_OPT})
target_compile_options(skybus_window PRIVATE ${SKYBUS_WEB_ENGINE_OPT})
