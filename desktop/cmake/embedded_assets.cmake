# Packs every file of a site folder into one Brotli-compressed asset table and
# assembles it into the program's read-only data. The table is rebuilt when a
# file of the site changes, appears or disappears.
function(morvantile_embed_site name site_dir out_object)
  set(table "${CMAKE_BINARY_DIR}/assets/${name}.table")
  set(assembly "${CMAKE_BINARY_DIR}/assets/${name}_table.S")
  file(GLOB_RECURSE site_files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${site_dir}/*")
  add_custom_command(
    OUTPUT "${table}"
    COMMAND morvantile-asset-table "${site_dir}" "${table}" ${MORVANTILE_ASSET_QUALITY}
    DEPENDS morvantile-asset-table ${site_files}
    COMMENT "Packing the web assets of ${name}"
    VERBATIM)
  set(MORVANTILE_TABLE_PATH "${table}")
  configure_file("${CMAKE_CURRENT_SOURCE_DIR}/cmake/embedded_table.S.in" "${assembly}" @ONLY)
  set_source_files_properties("${assembly}" PROPERTIES OBJECT_DEPENDS "${table}")
  add_custom_target(${name}_assets DEPENDS "${table}")
  set(${out_object} "${assembly}" PARENT_SCOPE)
endfunction()
