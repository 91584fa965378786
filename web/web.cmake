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

set(QM_SITE_DIR ${CMAKE_BINARY_DIR}/site)

file(GLOB QM_WEB_SRC CONFIGURE_DEPENDS platform/web/*.cpp platform/moments/*.cpp platform/headless/*.cpp)
add_executable(quantamirage_web apps/quantamirage_web.cpp ${QM_WEB_SRC})
target_link_libraries(quantamirage_web PRIVATE qm_program)
target_link_options(quantamirage_web PRIVATE
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=262144
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sALLOW_MEMORY_GROWTH=1
  -sINCOMING_MODULE_JS_API=[print,printErr,onAbort,onRuntimeInitialized,locateFile])
set_target_properties(quantamirage_web PROPERTIES
  OUTPUT_NAME quantamirage
  RUNTIME_OUTPUT_DIRECTORY ${QM_SITE_DIR})

# The page's own files, copied next to quantamirage.js and .wasm.
file(GLOB QM_WEB_PAGE CONFIGURE_DEPENDS web/*.html web/*.js web/*.css)
set(QM_WEB_PAGE_OUT)
foreach(file ${QM_WEB_PAGE})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${QM_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${QM_SITE_DIR}/${name}
    DEPENDS ${file})
  list(APPEND QM_WEB_PAGE_OUT ${QM_SITE_DIR}/${name})
endforeach()
add_custom_target(qm_web_page ALL DEPENDS ${QM_WEB_PAGE_OUT})
add_dependencies(quantamirage_web qm_web_page)
