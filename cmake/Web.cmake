# The browser build, configured by scripts/web.sh with emcmake and RUBBLEDROP_WEB_DEPS, the
# library cache scripts/web-deps.sh filled (SDL2, Bullet, SQLite, Dear ImGui, GoogleTest, and
# Debian's glm, nlohmann-json and stb headers). One compile of the layers makes
#   index.html   the page: the assets preloaded, the saves on IndexedDB
#   node/rubbledrop.js, node/rubbledrop_tests.js   the program and the suite for node, on the real
#                file system
# It stands in for the native build's find_package calls with targets of the same names, so the
# rest of CMakeLists.txt is shared.

set(RUBBLEDROP_WEB_DEPS "" CACHE PATH "The web library cache (scripts/web-deps.sh)")
if(NOT EXISTS "${RUBBLEDROP_WEB_DEPS}/.complete")
    message(FATAL_ERROR "RUBBLEDROP_WEB_DEPS (\"${RUBBLEDROP_WEB_DEPS}\") is not a finished library cache; "
                        "build with scripts/web.sh")
endif()
set(web_include ${RUBBLEDROP_WEB_DEPS}/include)
set(web_lib ${RUBBLEDROP_WEB_DEPS}/lib)

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED) # WebGL comes with the link flags below
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_include})
add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${web_lib}/libsqlite3.a
                                                 INTERFACE_INCLUDE_DIRECTORIES ${web_include})
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${web_lib}/libSDL2.a
                                            INTERFACE_INCLUDE_DIRECTORIES ${web_include}/SDL2)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE ${web_include}/bullet)
target_link_libraries(PkgConfig::BULLET INTERFACE ${web_lib}/libBulletDynamics.a
                      ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
# Dear ImGui with its SDL2 and OpenGL ES 3 backends, as one archive.
add_library(rd_imgui INTERFACE)
target_include_directories(rd_imgui SYSTEM INTERFACE ${web_include} ${web_include}/imgui
                                                     ${web_include}/imgui/backends)
target_link_libraries(rd_imgui INTERFACE ${web_lib}/libimgui.a SDL2::SDL2)
set(GTest_DIR ${web_lib}/cmake/GTest CACHE PATH "" FORCE)

# JavaScript exceptions: wasm exceptions unwind main's locals under the browser's frame loop.
add_compile_options(-fexceptions -msimd128)
# As in the fuzz build: Clang alone asks for "override" on Bullet callback overloads.
add_compile_options(-Wno-inconsistent-missing-override)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=1MB)
# The test programs run their tests without a browser; they would not need GL, but link the same.
add_link_options(-sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFULL_ES3=1
                 # SDL's audio calls these; the names start with '$', which make would eat.
                 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json)
# gtest_discover_tests lists the tests through node; its built-in fetch breaks the loader.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
set(RUBBLEDROP_BENCH OFF CACHE BOOL "" FORCE)

# Runs once the whole project is read: the page from the program's target, node's program and
# the suite beside it.
function(rd_web_programs)
    set(node_options -sNODERAWFS=1 -sEXIT_RUNTIME=1)
    get_target_property(app_sources rubbledrop SOURCES)
    add_executable(rubbledrop_node ${app_sources})
    target_link_libraries(rubbledrop_node PRIVATE rd_game SDL2::SDL2)
    target_link_options(rubbledrop_node PRIVATE ${node_options})
    set_target_properties(rubbledrop_node PROPERTIES OUTPUT_NAME rubbledrop SUFFIX .js
                                                     RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
    if(TARGET rubbledrop_tests)
        target_link_options(rubbledrop_tests PRIVATE ${node_options})
        set_target_properties(rubbledrop_tests PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/node)
    endif()

    set(font_dir /usr/share/fonts/truetype/dejavu)
    set_target_properties(rubbledrop PROPERTIES OUTPUT_NAME index SUFFIX .html)
    target_link_options(rubbledrop PRIVATE
        -flto -lidbfs.js -sMINIFY_HTML=0 "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
        "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ENV\",\"IDBFS\",\"addRunDependency\",\"removeRunDependency\"]"
        # The game reads its assets and its UI font at the paths the native program uses.
        # (SHELL: keeps CMake from folding the repeated option into one.)
        "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
        "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@${font_dir}/DejaVuSans.ttf"
        "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@${font_dir}/DejaVuSans-Bold.ttf")
    set_property(TARGET rubbledrop APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/shell.html)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL rd_web_programs)
