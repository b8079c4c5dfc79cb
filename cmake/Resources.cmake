# Builds the Resources folder beside bin/: every file of resources/ is copied
# (modes kept), and each resources/*.sql becomes an SQLite database of the same
# base name, built with the sqlite3 shell.
file(GLOB_RECURSE TOLVANE_RESOURCE_FILES CONFIGURE_DEPENDS
  RELATIVE ${CMAKE_SOURCE_DIR}/resources ${CMAKE_SOURCE_DIR}/resources/*)
find_program(SQLITE3_EXECUTABLE sqlite3 REQUIRED)

set(TOLVANE_RESOURCE_OUTPUTS)
foreach(rel IN LISTS TOLVANE_RESOURCE_FILES)
  set(src ${CMAKE_SOURCE_DIR}/resources/${rel})
  if(rel MATCHES "\\.sql$")
    string(REGEX REPLACE "\\.sql$" "" dbrel ${rel})
    set(out ${TOLVANE_RESOURCES_DIR}/${dbrel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVANE_RESOURCES_DIR}
      COMMAND ${CMAKE_COMMAND} -E rm -f ${out}
      COMMAND ${SQLITE3_EXECUTABLE} -bail ${out} ".read ${src}"
      DEPENDS ${src} VERBATIM)
  else()
    set(out ${TOLVANE_RESOURCES_DIR}/${rel})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVANE_RESOURCES_DIR}
      COMMAND cp -p ${src} ${out}
      DEPENDS ${src} VERBATIM)
    get_filename_component(outdir ${out} DIRECTORY)
    file(MAKE_DIRECTORY ${outdir})
  endif()
  list(APPEND TOLVANE_RESOURCE_OUTPUTS ${out})
endforeach()
add_custom_target(tolvane_resources ALL DEPENDS ${TOLVANE_RESOURCE_OUTPUTS})
add_dependencies(TolvaneUtility tolvane_resources)
