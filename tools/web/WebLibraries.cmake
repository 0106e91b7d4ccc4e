# Imported targets for the browser build, under the names the native build
# gets from pkg-config and CMake's find modules, so the rest of the build is
# the same. The libraries come from tools/web/build-libs.sh, into
# PELMORA_WEB_PREFIX.
set(PELMORA_WEB_PREFIX "" CACHE PATH "Folder of the WebAssembly libraries (tools/web/build-libs.sh)")
if(NOT EXISTS "${PELMORA_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "PELMORA_WEB_PREFIX (${PELMORA_WEB_PREFIX}) holds no WebAssembly libraries; build them with tools/web/build-libs.sh")
endif()

function(pelmora_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${PELMORA_WEB_PREFIX}/lib/${name}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${PELMORA_WEB_PREFIX}/include;${PELMORA_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

# Order matters for static archives: users before what they use.
pelmora_web_library(PkgConfig::SDL2
  libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a
  libSDL2_ttf.a libharfbuzz.a libfreetype.a
  libSDL2_image.a libpng16.a libz.a
  libSDL2.a)
pelmora_web_library(PkgConfig::PNG libpng16.a libz.a)
pelmora_web_library(pugixml::static libpugixml.a)
pelmora_web_library(SQLite::SQLite3 libsqlite3.a)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The page's program: pelmora.js and pelmora.wasm. Its assets are packed
# apart (tools/web/build-site.sh), so the program can be rebuilt alone.
function(pelmora_web_executable target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    # The page's probe, back key and save flush (called before the page
    # stores /data on being hidden) live in library objects the page calls.
    "-sEXPORTED_FUNCTIONS=['_main','_pelmora_node_box','_pelmora_is_animating','_pelmora_back_key','_pelmora_flush_saves']"
    -sMAX_WEBGL_VERSION=2
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
    "--pre-js=${CMAKE_SOURCE_DIR}/tools/web/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/tools/web/pre.js")
endfunction()

# The page's generator worker: pelmora-generator.js and its .wasm, the
# level generator alone (GeneratedLevels hands it the levels to make).
function(pelmora_web_generator_worker target)
  add_executable(${target} "${CMAKE_SOURCE_DIR}/tools/web/GeneratorWorker.cpp")
  target_link_libraries(${target} PRIVATE pelmora_game)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sBUILD_AS_WORKER=1 -sALLOW_MEMORY_GROWTH=1 --no-entry
    "-sEXPORTED_FUNCTIONS=['_pelmora_generate']")
endfunction()

# The page's proof worker: pelmora-proof.js and its .wasm, the editor's
# level proof alone (ProofWorker hands it the edited level).
function(pelmora_web_proof_worker target)
  add_executable(${target} "${CMAKE_SOURCE_DIR}/tools/web/ProofPageWorker.cpp")
  target_link_libraries(${target} PRIVATE pelmora_game)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE -sBUILD_AS_WORKER=1 -sALLOW_MEMORY_GROWTH=1 --no-entry
    "-sEXPORTED_FUNCTIONS=['_pelmora_prove']")
endfunction()
