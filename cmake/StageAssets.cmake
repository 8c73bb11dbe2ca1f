# Copies assets/ into the build's share/pagoda, where the generated art and sounds are written too
# (tools/media). Re-copied whenever a file under assets/ changes.
file(GLOB_RECURSE pagoda_asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set(pagoda_assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(
  OUTPUT ${pagoda_assets_stamp}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/assets ${PAGODA_STAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${pagoda_assets_stamp}
  DEPENDS ${pagoda_asset_files}
  COMMENT "Copying the game's assets beside the generated art"
  VERBATIM)
add_custom_target(pagoda_assets ALL DEPENDS ${pagoda_assets_stamp})
add_dependencies(pagoda pagoda_assets pagoda_media_files)
