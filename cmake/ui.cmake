# Builds the web interface with Vite into this build tree's ui-dist folder, so
# several build trees (normal, sanitizer, a second checkout's) never overwrite
# each other's assets. The host's asset embedder turns that folder into the
# compressed asset table at build time.
set(VANTELO_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
# Sanitizer builds skip the interface build and point this at the normal
# build tree's folder instead.
set(VANTELO_UI_DIST ${CMAKE_BINARY_DIR}/ui-dist CACHE PATH "Folder holding the built interface")

if(VANTELO_BUILD_UI)
  # The Node that scripts/install-deps fetched on a machine whose own is too
  # old goes first, also when the build is started without the scripts.
  set(VANTELO_LOCAL_NODE ${PROJECT_SOURCE_DIR}/.tools/node/bin)
  if(EXISTS ${VANTELO_LOCAL_NODE}/node)
    set(VANTELO_NPM ${CMAKE_COMMAND} -E env "PATH=${VANTELO_LOCAL_NODE}:$ENV{PATH}" npm)
  else()
    set(VANTELO_NPM npm)
  endif()
  file(GLOB_RECURSE VANTELO_UI_SOURCES CONFIGURE_DEPENDS
       ${VANTELO_UI_DIR}/src/*.ts ${VANTELO_UI_DIR}/src/*.tsx ${VANTELO_UI_DIR}/src/*.css
       ${VANTELO_UI_DIR}/src/*.json ${VANTELO_UI_DIR}/public/*)
  set(VANTELO_UI_STAMP ${CMAKE_BINARY_DIR}/ui-dist.stamp)
  add_custom_command(
    OUTPUT ${VANTELO_UI_STAMP}
    COMMAND ${VANTELO_NPM} run build --silent -- --outDir ${VANTELO_UI_DIST} --emptyOutDir
    COMMAND ${CMAKE_COMMAND} -E touch ${VANTELO_UI_STAMP}
    WORKING_DIRECTORY ${VANTELO_UI_DIR}
    DEPENDS ${VANTELO_UI_SOURCES} ${VANTELO_UI_DIR}/index.html ${VANTELO_UI_DIR}/package-lock.json
            ${VANTELO_UI_DIR}/vite.config.ts ${VANTELO_UI_DIR}/tailwind.config.ts
    COMMENT "Building the web interface (Vite)"
    VERBATIM)
  add_custom_target(ui_dist DEPENDS ${VANTELO_UI_STAMP})
else()
  add_custom_target(ui_dist)
endif()
