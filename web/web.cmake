# SPDX-License-Identifier: GPL-3.0-or-later
# The web page: the program compiled to WebAssembly with the web back end.
# Included by the top-level CMakeLists.txt when QM_WEB is on; it builds only
# qm_platform, qm_program and the page, into <build>/site.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "QM_WEB needs the emscripten toolchain: emcmake cmake -S . -B build-web -DQM_WEB=ON")
endif()

# The program ends through exceptions (Halt, a back end's Stop), which must
# unwind through the Asyncify sleeps: emscripten's JavaScript-based
# exceptions work with Asyncify, wasm exceptions do not.
target_compile_options(qm_platform PUBLIC -fexceptions)
target_link_options(qm_platform PUBLIC -fexceptions)
# Nothing in the web module asks a type at run time (no typeid or
# dynamic_cast), so the names of every std::function target's type go; a
# thrown type still carries what its catch needs.
target_compile_options(qm_platform PUBLIC -fno-rtti)

# The page is downloaded: optimise the program for size, at link time too
# (Asyncify's instrumentation is the larger part of the module). It is far
# faster than it needs to be either way.
if(CMAKE_BUILD_TYPE STREQUAL "Release" OR CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
  target_compile_options(qm_platform PUBLIC -Oz -flto)
  target_link_options(qm_platform PUBLIC -Oz -flto)
endif()

set(QM_SITE_DIR ${CMAKE_BINARY_DIR}/site)
find_program(QM_HOST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QM_HOST_PYTHON NAMES python3 REQUIRED)
find_program(QM_WASM_DIS NAMES wasm-dis REQUIRED)

file(GLOB QM_WEB_SRC CONFIGURE_DEPENDS platform/web/*.cpp platform/live/*.cpp platform/moments/*.cpp platform/headless/*.cpp)
add_library(qm_web_objects OBJECT apps/quantamirage_web.cpp ${QM_WEB_SRC})
target_link_libraries(qm_web_objects PUBLIC qm_program)
set(QM_WEB_LINK
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=262144
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc
  -sINCOMING_MODULE_JS_API=[print,printErr,onAbort,onRuntimeInitialized,locateFile])

# Asyncify instruments every function that might reach a sleep. Left to
# itself it takes every indirect call for one that may, and with the
# exceptions' invoke imports most calls are. So the program is first linked
# with nothing instrumented and its names kept, tools/asyncify_remove.py
# follows its calls (an invoke names its function by a constant) and lists
# every function that reaches no sleep (the sleeps: emscripten_sleep and the
# sources' EM_ASYNC_JS), after web/asyncify_remove.json: the library's
# strings, allocation, casts and terminate, which never call back into the
# program. (The module has no stream or locale code: platform/line_sink.h.)
set(QM_ASYNCIFY_DIR ${CMAKE_BINARY_DIR}/asyncify)
file(WRITE ${QM_ASYNCIFY_DIR}/nothing.json "[\"*\"]\n")
add_executable(quantamirage_uninstrumented $<TARGET_OBJECTS:qm_web_objects>)
target_link_libraries(quantamirage_uninstrumented PRIVATE qm_program)
target_link_options(quantamirage_uninstrumented PRIVATE ${QM_WEB_LINK}
  -sASYNCIFY_REMOVE=@${QM_ASYNCIFY_DIR}/nothing.json --profiling-funcs)
set_target_properties(quantamirage_uninstrumented PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QM_ASYNCIFY_DIR})
set(QM_WEB_ASYNC_SRC ${CMAKE_CURRENT_SOURCE_DIR}/apps/quantamirage_web.cpp ${QM_WEB_SRC})
add_custom_command(OUTPUT ${QM_ASYNCIFY_DIR}/remove.json
  COMMAND ${QM_HOST_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/asyncify_remove.py ${QM_WASM_DIS}
    ${QM_ASYNCIFY_DIR}/quantamirage_uninstrumented.wasm ${CMAKE_CURRENT_SOURCE_DIR}/web/asyncify_remove.json
    ${QM_ASYNCIFY_DIR}/remove.json ${QM_WEB_ASYNC_SRC}
  DEPENDS quantamirage_uninstrumented ${CMAKE_CURRENT_SOURCE_DIR}/tools/asyncify_remove.py
    ${CMAKE_CURRENT_SOURCE_DIR}/web/asyncify_remove.json ${QM_WEB_ASYNC_SRC})
add_custom_target(qm_asyncify_remove DEPENDS ${QM_ASYNCIFY_DIR}/remove.json)

add_executable(quantamirage_web $<TARGET_OBJECTS:qm_web_objects>)
target_link_libraries(quantamirage_web PRIVATE qm_program)
target_link_options(quantamirage_web PRIVATE ${QM_WEB_LINK} -sASYNCIFY_REMOVE=@${QM_ASYNCIFY_DIR}/remove.json)
add_dependencies(quantamirage_web qm_asyncify_remove)
set_target_properties(quantamirage_web PROPERTIES
  LINK_DEPENDS ${QM_ASYNCIFY_DIR}/remove.json
  OUTPUT_NAME quantamirage
  RUNTIME_OUTPUT_DIRECTORY ${QM_SITE_DIR})

# The scripts and styles are published minified (Debian's esbuild): their
# comments and long names are nearly half of the page's own download. The
# sources in web/ stay as they are read, and emcc's script, which has only its
# whitespace taken out, is minified too. Top-level names are kept, so the page's
# scripts still meet in Module and in each other's globals.
find_program(QM_ESBUILD NAMES esbuild REQUIRED)
# emcc optimises the module before Asyncify instruments it, not after:
# binaryen's size passes run again on the finished module until it shrinks
# no more (about 1 % less to download).
find_program(QM_WASM_OPT NAMES wasm-opt REQUIRED)
add_custom_command(TARGET quantamirage_web POST_BUILD
  COMMAND ${QM_ESBUILD} --minify --log-level=warning --allow-overwrite
    ${QM_SITE_DIR}/quantamirage.js --outfile=${QM_SITE_DIR}/quantamirage.js
  COMMAND ${QM_WASM_OPT} --mvp-features -Oz --converge ${QM_SITE_DIR}/quantamirage.wasm
    -o ${QM_SITE_DIR}/quantamirage.wasm
  VERBATIM)

# The page's own files, next to quantamirage.js and .wasm.
file(GLOB QM_WEB_PAGE CONFIGURE_DEPENDS web/*.html web/*.js web/*.css)
set(QM_WEB_PAGE_OUT)
foreach(file ${QM_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  if(name MATCHES "\\.(js|css)$")
    add_custom_command(OUTPUT ${QM_SITE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_SITE_DIR}
      COMMAND ${QM_ESBUILD} --minify --log-level=warning ${file} --outfile=${QM_SITE_DIR}/${name}
      DEPENDS ${file} VERBATIM)
  else()
    add_custom_command(OUTPUT ${QM_SITE_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${QM_SITE_DIR}/${name}
      DEPENDS ${file})
  endif()
  list(APPEND QM_WEB_PAGE_OUT ${QM_SITE_DIR}/${name})
endforeach()
# Each language's texts, the page's own and the program's, laid out as for
# the native programs and loaded only when the language is chosen.
foreach(lang de fr es)
  add_custom_command(OUTPUT ${QM_SITE_DIR}/lang-${lang}.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QM_SITE_DIR}
    COMMAND ${QM_HOST_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tools/texts.py web
      ${CMAKE_CURRENT_SOURCE_DIR} ${lang} ${QM_SITE_DIR}/lang-${lang}.json
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/${lang}.po ${CMAKE_CURRENT_SOURCE_DIR}/po/quantamirage.pot
      ${CMAKE_CURRENT_SOURCE_DIR}/tools/texts.py)
  list(APPEND QM_WEB_PAGE_OUT ${QM_SITE_DIR}/lang-${lang}.json)
endforeach()
add_custom_target(qm_web_page ALL DEPENDS ${QM_WEB_PAGE_OUT})
add_dependencies(quantamirage_web qm_web_page)

# The page as an offline app: its manifest and icons, and a service worker
# that caches every file of the site under a name that changes with them.
set(QM_WEB_APP_FILES manifest.webmanifest icons/quantamirage-192.png icons/quantamirage-512.png
  icons/quantamirage-maskable-512.png icons/quantamirage.svg)
set(QM_WEB_APP_OUT)
foreach(name ${QM_WEB_APP_FILES})
  if(name MATCHES "^icons/(.*)")
    set(from ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/${CMAKE_MATCH_1})
  else()
    set(from ${CMAKE_CURRENT_SOURCE_DIR}/web/${name})
  endif()
  add_custom_command(OUTPUT ${QM_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from} ${QM_SITE_DIR}/${name}
    DEPENDS ${from})
  list(APPEND QM_WEB_APP_OUT ${QM_SITE_DIR}/${name})
endforeach()
# The screenshots the AppStream metadata names, published with the page.
foreach(name interference.png menu.png)
  add_custom_command(OUTPUT ${QM_SITE_DIR}/screenshots/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/docs/${name} ${QM_SITE_DIR}/screenshots/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/docs/${name})
  list(APPEND QM_WEB_APP_OUT ${QM_SITE_DIR}/screenshots/${name})
endforeach()
set(QM_WEB_CACHED index.html quantamirage.js quantamirage.wasm ${QM_WEB_APP_FILES})
foreach(file ${QM_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  list(APPEND QM_WEB_CACHED ${name})
endforeach()
list(REMOVE_DUPLICATES QM_WEB_CACHED)
string(REPLACE ";" "\\;" QM_WEB_CACHED_ARG "${QM_WEB_CACHED}")
add_custom_command(OUTPUT ${QM_SITE_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${QM_SITE_DIR} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in
    "-DFILES=${QM_WEB_CACHED_ARG}" -P ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
  COMMAND ${QM_ESBUILD} --minify --log-level=warning --allow-overwrite ${QM_SITE_DIR}/sw.js --outfile=${QM_SITE_DIR}/sw.js
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js.in ${CMAKE_CURRENT_SOURCE_DIR}/web/service_worker.cmake
    ${QM_WEB_PAGE_OUT} ${QM_WEB_APP_OUT} $<TARGET_FILE:quantamirage_web>)
add_custom_target(qm_web_app ALL DEPENDS ${QM_SITE_DIR}/sw.js)
add_dependencies(qm_web_app quantamirage_web)
