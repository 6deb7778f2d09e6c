# Builds the web interface into ui/dist with Vite. The host's asset embedder
# turns that folder into the compressed asset table at build time.
set(VANTELO_UI_DIR ${PROJECT_SOURCE_DIR}/ui)
set(VANTELO_UI_DIST ${VANTELO_UI_DIR}/dist)

if(VANTELO_BUILD_UI)
  file(GLOB_RECURSE VANTELO_UI_SOURCES CONFIGURE_DEPENDS
       ${VANTELO_UI_DIR}/src/*.ts ${VANTELO_UI_DIR}/src/*.tsx ${VANTELO_UI_DIR}/src/*.css
       ${VANTELO_UI_DIR}/src/*.json ${VANTELO_UI_DIR}/public/*)
  set(VANTELO_UI_STAMP ${CMAKE_BINARY_DIR}/ui-dist.stamp)
  add_custom_command(
    OUTPUT ${VANTELO_UI_STAMP}
    COMMAND npm run build --silent
    COMMAND ${CMAKE_COMMAND} -E touch ${VANTELO_UI_STAMP}
    WORKING_DIRECTORY ${VANTELO_UI_DIR}
    DEPENDS ${VANTELO_UI_SOURCES} ${VANTELO_UI_DIR}/index.html ${VANTELO_UI_DIR}/package-lock.json
            ${VANTELO_UI_DIR}/vite.config.ts ${VANTELO_UI_DIR}/tailwind.config.ts
    COMMENT "Building the web interface (Vite)"
    VERBATIM)
  add_custom_target(ui_dist DEPENDS ${VANTELO_UI_STAMP})
else()
  # Sanitizer builds reuse the interface that the normal build produced.
  add_custom_target(ui_dist)
endif()
